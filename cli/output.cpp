// SPDX-License-Identifier: MIT
#include "cli/output.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kvur::cli {
namespace {

// How long a stopped batch waits for a reader to take the rest of a line
// it began, in slices that look for a second signal between them.
constexpr int kLineGraceMs = 1000;
constexpr int kGraceSliceMs = 50;

}  // namespace

Output::Output(int fd) : TextSink(kBlock), fd_(fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        return;  // the first write says what is wrong
    }
    if (S_ISFIFO(status.st_mode)) {
        const int capacity = fcntl(fd, F_GETPIPE_SZ);
        kind_ = Kind::Pipe;
        pipeCapacity_ = capacity >= PIPE_BUF ? static_cast<std::size_t>(capacity) : PIPE_BUF;
    } else if (S_ISSOCK(status.st_mode)) {
        kind_ = Kind::Socket;
    }
}

void Output::GiveUpOnStop(const BatchStop& stop) { stop_ = &stop; }

void Output::Flush() {
    WriteAll(Held());
    Empty();
}

void Output::AppendLines(std::string_view lines) {
    const std::string_view held = Held();
    if (lines.size() < kBlock / 4 || (!held.empty() && held.back() != '\n')) {
        Append(lines);
        return;
    }
    WriteAll(held);
    Empty();
    WriteAll(lines);
}

// The start of an answer that the block ended within stays held for the
// next write, so that no write ends within a line, unless it is longer
// than PIPE_BUF bytes.
void Output::WriteLines() {
    const std::string_view held = Held();
    const std::size_t end = held.rfind('\n');
    const std::size_t begun = end == std::string_view::npos ? held.size() : held.size() - end - 1;
    const std::size_t kept = begun <= PIPE_BUF ? begun : 0;
    WriteAll(held.substr(0, held.size() - kept));
    char line[PIPE_BUF];
    std::memcpy(line, held.data() + held.size() - kept, kept);
    Empty();
    Append(std::string_view(line, kept));
}

void Output::AppendPastEnd(std::string_view text) {
    WriteLines();
    if (text.size() <= Capacity() - Held().size()) {
        Append(text);
        return;
    }
    WriteAll(Held());
    Empty();
    if (text.size() < Capacity()) {
        Append(text);
    } else {
        WriteAll(text);
    }
}

bool Output::MakeRoom(std::size_t size) {
    WriteLines();
    if (size <= Capacity() - Held().size()) {
        return true;
    }
    WriteAll(Held());
    Empty();
    return size <= Capacity();
}

void Output::WriteAll(std::string_view text) {
    while (!text.empty() && !gaveUp_) {
        std::string_view piece = text.substr(0, Room(text.size()));
        if (piece.empty()) {
            gaveUp_ = !AwaitWritable();
            continue;
        }
        if (piece.size() < text.size()) {
            if (const std::size_t end = piece.rfind('\n'); end != std::string_view::npos) {
                piece = piece.substr(0, end + 1);
            }
        }
        // A socket's send that would wait returns, as a non-blocking pipe's
        // write does, so that the wait is in poll, where the stop is seen.
        const ssize_t count = kind_ == Kind::Socket ? send(fd_, piece.data(), piece.size(), MSG_DONTWAIT)
                                                    : write(fd_, piece.data(), piece.size());
        if (count >= 0) {
            Wrote(piece.substr(0, static_cast<std::size_t>(count)));
            text.remove_prefix(static_cast<std::size_t>(count));
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            gaveUp_ = !AwaitWritable();
        } else if (errno != EINTR) {
            Fail(errno);
        }
    }
}

// How much of wanted bytes one write takes without waiting inside it: a
// pipe with nothing unread takes its capacity, one with room for a write
// (POLLOUT: a free page) PIPE_BUF bytes, which it takes whole; 0 when the
// pipe is full. Anything else takes what it is given.
std::size_t Output::Room(std::size_t wanted) const {
    if (kind_ != Kind::Pipe) {
        return wanted;
    }
    int unread = 0;
    if (ioctl(fd_, FIONREAD, &unread) == 0 && unread == 0) {
        return pipeCapacity_;
    }
    pollfd ready{fd_, POLLOUT, 0};
    if (poll(&ready, 1, 0) <= 0) {
        return 0;
    }
    return (ready.revents & POLLOUT) != 0 ? PIPE_BUF : wanted;  // an error is for the write to report
}

void Output::Wrote(std::string_view text) {
    if (const void* end = memrchr(text.data(), '\n', text.size())) {
        lineWritten_ = text.size() - static_cast<std::size_t>(static_cast<const char*>(end) - text.data()) - 1;
    } else {
        lineWritten_ += text.size();
    }
}

// Waits until the descriptor takes more, or a stop comes; false: give up.
bool Output::AwaitWritable() {
    if (stop_ != nullptr && stop_->Requested()) {
        return lineWritten_ > 0 && AwaitReaderWithinLine();
    }
    pollfd ready[] = {{fd_, POLLOUT, 0}, {stop_ != nullptr ? stop_->WakeFd() : -1, POLLIN, 0}};
    while (poll(ready, 2, -1) < 0) {
        if (errno != EINTR) {
            Fail(errno);
        }
    }
    return true;  // writable or stopped: the caller looks again
}

bool Output::AwaitReaderWithinLine() const {
    for (int waited = 0; waited < kLineGraceMs && stop_->Signals() < 2; waited += kGraceSliceMs) {
        pollfd ready{fd_, POLLOUT, 0};
        if (poll(&ready, 1, kGraceSliceMs) > 0) {
            return true;
        }
    }
    return false;
}

// Where a write failed part way into a regular file whose end this output
// is, the line it cut is taken back, so that a reader finds whole lines.
void Output::Fail(int error) {
    struct stat status {};
    const off_t at = lseek(fd_, 0, SEEK_CUR);
    if (lineWritten_ > 0 && at >= 0 && fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) &&
        at == status.st_size && static_cast<std::size_t>(at) >= lineWritten_) {
        const off_t lineEnd = at - static_cast<off_t>(lineWritten_);
        if (ftruncate(fd_, lineEnd) == 0 && lseek(fd_, lineEnd, SEEK_SET) == lineEnd) {
            lineWritten_ = 0;
        }
    }
    throw OutputError(error, std::generic_category());
}

}  // namespace kvur::cli
