/*
 * Keeps one process-wide listener behind a mutex: setReadFailureListener swaps it in, and
 * noteReadFailure passes on only four errno values.
 */
#include "platform/files/ReadFailures.hpp"

#include <cerrno>
#include <mutex>

namespace zentrel::platform {

namespace {

std::mutex& listenerMutex() {
    static std::mutex mutex;
    return mutex;
}

ReadFailureListener& currentListener() {
    static ReadFailureListener listener;
    return listener;
}

}  // namespace

ReadFailureListener setReadFailureListener(ReadFailureListener listener) {
    std::lock_guard lock(listenerMutex());
    std::swap(currentListener(), listener);
    return listener;
}

void noteReadFailure(const std::string& path, int error) {
    if (error != EACCES && error != EPERM && error != EIO && error != ENAMETOOLONG) return;
    std::lock_guard lock(listenerMutex());
    // The listener runs under the lock, so calls are serialized, and it must not set a listener or
    // note a failure itself, since std::mutex is not recursive.
    if (currentListener()) currentListener()(path, std::error_code(error, std::system_category()));
}

}  // namespace zentrel::platform
