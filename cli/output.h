// SPDX-License-Identifier: MIT
#pragma once
// kvur-cli's output: a text sink that writes to a file descriptor in large
// blocks, every write checked.
//   Output out(STDOUT_FILENO); out.Append("D=1\n"); out.Flush();
//     → written, or OutputError (errno's error) when the write fails
// The block is written when the next text would not fit, and a text longer
// than a block goes to the descriptor as it is, not copied. A descriptor
// that is not ready (EAGAIN, a non-blocking pipe whose reader is slow) is
// waited for with poll; a signal (EINTR) just retries.
#include <string_view>
#include <system_error>

#include "answer/text_sink.h"

namespace kvur::cli {

class OutputError : public std::system_error {
public:
    using std::system_error::system_error;
};

class Output : public answer::TextSink {
public:
    explicit Output(int fd);

    // Writes what is held; throws OutputError.
    void Flush();

private:
    static constexpr std::size_t kBlock = 1 << 16;

    void AppendPastEnd(std::string_view text) override;
    bool MakeRoom(std::size_t size) override;

    int fd_;
};

}  // namespace kvur::cli
