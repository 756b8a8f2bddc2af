/*
 * Sends prefixed warning lines to a replaceable sink or, while none is set, to standard output,
 * under one mutex shared by both sinks. Notices use their own sink and otherwise become warnings.
 * Sinks run with the mutex held, so a sink must not call warn or notice.
 */
#include "platform/text/Warnings.hpp"

#include <iostream>
#include <mutex>

namespace zentrel::platform {

namespace {
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}
WarningSink& currentSink() {
    static WarningSink sink;
    return sink;
}
WarningSink& noticeSink() {
    static WarningSink sink;
    return sink;
}
}  // namespace

void warn(std::string_view message) {
    std::string line(kWarningPrefix);
    line += message;
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
    } else {
        std::cout << line << std::endl;
    }
}

void notice(std::string_view message) {
    {
        std::lock_guard lock(sinkMutex());
        if (noticeSink()) {
            noticeSink()(std::string(kWarningPrefix) + std::string(message));
            return;
        }
    }
    warn(message);
}

WarningSink setNoticeSink(WarningSink sink) {
    std::lock_guard lock(sinkMutex());
    std::swap(noticeSink(), sink);
    return sink;
}

WarningSink setWarningSink(WarningSink sink) {
    std::lock_guard lock(sinkMutex());
    std::swap(currentSink(), sink);
    return sink;
}

}  // namespace zentrel::platform
