// SPDX-License-Identifier: MIT
#include "cli/output.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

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

Output::Output(int fd) : fd_(fd), buffer_(fd >= 0 ? kBlock : kMemoryStart, '\0') {}

void Output::Flush() {
    if (fd_ >= 0) {
        WriteAll(fd_, std::string_view(buffer_).substr(0, used_));
        used_ = 0;
    }
}

void Output::AppendPastEnd(std::string_view text) {
    if (fd_ < 0) {
        buffer_.resize(std::max(2 * buffer_.size(), used_ + text.size()));
    } else {
        Flush();
        if (text.size() >= kBlock) {
            WriteAll(fd_, text);
            return;
        }
    }
    Append(text);
}

std::string Output::Take() {
    buffer_.resize(used_);
    used_ = 0;
    return std::move(buffer_);
}

}  // namespace kvur::cli
