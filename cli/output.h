#pragma once
// Text gathered in one buffer and written to a file descriptor in large
// blocks, every write checked; or, without a descriptor, kept in memory.
//   Output out(STDOUT_FILENO); out.Append("D=1\n"); out.Flush();
//     → written, or OutputError (errno's error) when the write fails
// A descriptor that is not ready (EAGAIN, a non-blocking pipe whose reader
// is slow) is waited for with poll; a signal (EINTR) just retries.
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace kvur::cli {

class OutputError : public std::system_error {
public:
    using std::system_error::system_error;
};

class Output {
public:
    // fd < 0: kept in memory, Text() gives it.
    explicit Output(int fd = -1) : fd_(fd) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void Append(std::string_view text) {
        if (fd_ >= 0 && buffer_.size() + text.size() >= kBlock) {
            AppendPastBlock(text);
        } else {
            buffer_.append(text);
        }
    }
    void Append(char c) {
        buffer_ += c;
        DrainWhenFull();
    }

    // Writes what is buffered; throws OutputError. Nothing for memory.
    void Flush();

    std::string& Text() { return buffer_; }

private:
    static constexpr std::size_t kBlock = 1 << 16;

    // A long text goes out as it is, not copied into the buffer first.
    void AppendPastBlock(std::string_view text);

    void DrainWhenFull() {
        if (buffer_.size() >= kBlock && fd_ >= 0) {
            Flush();
        }
    }

    int fd_;
    std::string buffer_;
};

}  // namespace kvur::cli
