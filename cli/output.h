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
// What is written ends at a line end wherever the reader may stop:
// - a full block is written up to its last line end, the line begun
//   kept for the next write (unless it is longer than PIPE_BUF bytes);
// - into a pipe, a write never waits inside a line: an empty pipe takes
//   its capacity at once, one that has room (poll) PIPE_BUF bytes whole,
//   so each write is cut at its last line end within that; only a line
//   longer than that can be cut where the reader stops;
// - into a regular file, a write that fails part way (a full disk, a file
//   size limit) is taken back to the line end before it (the file is cut
//   there) where the output is the file's end.
#include <cstddef>
#include <string_view>
#include <system_error>

#include "answer/text_sink.h"
#include "cli/batch_stop.h"

namespace kvur::cli {

class OutputError : public std::system_error {
public:
    using std::system_error::system_error;
};

class Output : public answer::TextSink {
public:
    explicit Output(int fd);

    // Once stop is requested, a write that would wait for the reader gives
    // up, and the output drops what it is given from then on. Within a
    // line it waits for the reader up to a second first, unless a second
    // signal came.
    //   a FIFO nobody reads, SIGTERM → Flush returns, every line written whole
    void GiveUpOnStop(const BatchStop& stop);

    // Writes what is held; throws OutputError.
    void Flush();

    // Whole lines, appended as Append does, but for a text of a quarter
    // block or more behind whole lines held: that is written after them as
    // it is, not copied.
    //   AppendLines(40 KB of answers) → what is held written, then the 40 KB
    void AppendLines(std::string_view lines);

private:
    enum class Kind { Pipe, Socket, Other };
    static constexpr std::size_t kBlock = 1 << 16;

    void AppendPastEnd(std::string_view text) override;
    bool MakeRoom(std::size_t size) override;

    void WriteLines();
    void WriteAll(std::string_view text);
    std::size_t Room(std::size_t wanted) const;
    void Wrote(std::string_view text);
    bool AwaitWritable();
    bool AwaitReaderWithinLine() const;
    [[noreturn]] void Fail(int error);

    int fd_;
    Kind kind_ = Kind::Other;
    std::size_t pipeCapacity_ = 0;
    const BatchStop* stop_ = nullptr;
    std::size_t lineWritten_ = 0;  // bytes of the line under way already written; 0 at a line end
    bool gaveUp_ = false;
};

}  // namespace kvur::cli
