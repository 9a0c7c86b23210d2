// SPDX-License-Identifier: MIT
#pragma once
// Text gathered in one buffer and written to a file descriptor in large
// blocks, every write checked; or, without a descriptor, kept in memory.
//   Output out(STDOUT_FILENO); out.Append("D=1\n"); out.Flush();
//     → written, or OutputError (errno's error) when the write fails
// A descriptor that is not ready (EAGAIN, a non-blocking pipe whose reader
// is slow) is waited for with poll; a signal (EINTR) just retries.
#include <cstddef>
#include <cstring>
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
    // fd < 0: kept in memory, Take() gives it.
    explicit Output(int fd = -1);
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // The common case, text that fits, is a copy and nothing else.
    void Append(std::string_view text) {
        if (text.size() <= buffer_.size() - used_) {
            std::memcpy(buffer_.data() + used_, text.data(), text.size());
            used_ += text.size();
        } else {
            AppendPastEnd(text);
        }
    }
    void Append(char c) { Append(std::string_view(&c, 1)); }

    // Writes what is buffered; throws OutputError. Nothing for memory.
    void Flush();

    // What was appended, for memory; taking it leaves the output empty.
    std::string Take();
    // What was appended and not written: for memory, all of it.
    std::string_view Text() const { return {buffer_.data(), used_}; }
    // Memory only: empty again, its capacity kept.
    void Clear() { used_ = 0; }

private:
    static constexpr std::size_t kBlock = 1 << 16;
    static constexpr std::size_t kMemoryStart = 256;  // one answer, mostly

    // Text that does not fit: the block written out first, or the memory
    // grown; a long text goes to the descriptor as it is, not copied.
    void AppendPastEnd(std::string_view text);

    int fd_;
    std::string buffer_;  // its size is the capacity; used_ bytes hold text
    std::size_t used_ = 0;
};

}  // namespace kvur::cli
