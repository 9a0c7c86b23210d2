// SPDX-License-Identifier: MIT
#include "cli/output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace kvur::cli {
namespace {

[[noreturn]] void Fail(int error) { throw OutputError(error, std::generic_category()); }

void AwaitWritable(int fd) {
    pollfd ready{fd, POLLOUT, 0};
    while (poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) {
            Fail(errno);
        }
    }
}

void WriteAll(int fd, std::string_view text) {
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count >= 0) {
            written += static_cast<std::size_t>(count);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            AwaitWritable(fd);
        } else if (errno != EINTR) {
            Fail(errno);
        }
    }
}

}  // namespace

Output::Output(int fd) : TextSink(kBlock), fd_(fd) {}

void Output::Flush() {
    WriteAll(fd_, Held());
    Empty();
}

void Output::AppendPastEnd(std::string_view text) {
    Flush();
    if (text.size() >= Capacity()) {
        WriteAll(fd_, text);
    } else {
        Append(text);
    }
}

bool Output::MakeRoom(std::size_t size) {
    Flush();
    return size <= Capacity();
}

}  // namespace kvur::cli
