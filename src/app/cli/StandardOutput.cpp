/*
 * Collects everything printed through the stream in one pending string under a mutex and hands it
 * to write(2) when it reaches 64 KiB, at a newline when the descriptor is a terminal, on sync, and
 * when the object is destroyed. The errno of the first failed write is kept in error_. From then
 * on each send drops what is pending, and xsputn takes no more text, so the stream sets its
 * badbit.
 */
#include "app/cli/StandardOutput.hpp"

#include <cerrno>
#include <string_view>
#include <unistd.h>

namespace zentrel::cli {

namespace {

// A full buffer is sent whatever the line state is, so a pipe or file receives the output in
// chunks of about this size between flushes.
constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

// Line mode is fixed here, once: a descriptor that is a terminal at construction is sent at every
// newline.
StandardOutput::StandardOutput(int descriptor) : descriptor_(descriptor), byLine_(::isatty(descriptor) == 1) {}

StandardOutput::~StandardOutput() {
    std::lock_guard lock(mutex_);
    send();
}

int StandardOutput::firstError() const {
    std::lock_guard lock(mutex_);
    return error_;
}

StandardOutput::int_type StandardOutput::overflow(int_type character) {
    // An eof character is the stream's flush probe, not text; not_eof tells it the call succeeded.
    if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
    const char text = traits_type::to_char_type(character);
    // No put area is ever set, so every single character the stream writes arrives here and goes
    // through xsputn.
    return xsputn(&text, 1) == 1 ? character : traits_type::eof();
}

std::streamsize StandardOutput::xsputn(const char* text, std::streamsize count) {
    std::lock_guard lock(mutex_);
    if (error_ != 0) return 0;
    pending_.append(text, static_cast<std::size_t>(count));
    // Only the new text is searched, and the whole buffer goes out: on a terminal, writing "a\nb"
    // sends "a\nb" at once, not just "a\n".
    const bool lineEnded = byLine_ && std::string_view(text, static_cast<std::size_t>(count)).find('\n') != std::string_view::npos;
    if ((pending_.size() >= kBufferBytes || lineEnded) && !send()) return 0;
    return count;
}

int StandardOutput::sync() {
    std::lock_guard lock(mutex_);
    return send() ? 0 : -1;
}

bool StandardOutput::send() {
    if (error_ != 0) {
        pending_.clear();
        return false;
    }
    std::size_t sent = 0;
    while (sent < pending_.size()) {
        const auto written = ::write(descriptor_, pending_.data() + sent, pending_.size() - sent);
        // A write interrupted by a signal is retried with the same remaining bytes.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write that returns 0 makes no progress and sets no errno, so it is recorded as EIO
            // to stop the loop.
            error_ = written < 0 ? errno : EIO;
            pending_.clear();
            return false;
        }
        sent += static_cast<std::size_t>(written);
    }
    pending_.clear();
    return true;
}

}  // namespace zentrel::cli
