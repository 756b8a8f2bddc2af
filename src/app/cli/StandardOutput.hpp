#pragma once
// What the command line prints, for std::cout: written to descriptor 1
// through a buffer of its own (sent at each line on a terminal), keeping the
// error of the first write that failed. The C library's own stream keeps only
// a flag, and errno is long overwritten when the output is checked at the end,
// so a full disk would be told as an input/output error.
//
//   StandardOutput output;
//   auto* previous = std::cout.rdbuf(&output);
//   ...; std::cout.flush();
//   if (output.firstError() != 0) ...;

#include <mutex>
#include <streambuf>
#include <string>

namespace zentrel::cli {

class StandardOutput final : public std::streambuf {
public:
    explicit StandardOutput(int descriptor = 1);
    ~StandardOutput() override;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // The errno of the first write that failed; 0 while none has.
    [[nodiscard]] int firstError() const;

protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Sends the buffer; after a failure what is printed is dropped.
    bool send();

    const int descriptor_;
    const bool byLine_;
    mutable std::mutex mutex_;  // warnings may print from other threads
    std::string pending_;
    int error_ = 0;
};

}  // namespace zentrel::cli
