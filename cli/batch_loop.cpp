// SPDX-License-Identifier: MIT
#include "cli/batch_loop.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "answer/answer.h"

namespace kvur::cli {
namespace {

// Lines read straight from a file descriptor, so that whether more input
// is ready can be asked without blocking.
class InputLines {
public:
    enum class Got { Line, TooLong, End };

    InputLines(int fd, std::size_t maxLength) : fd_(fd), maxLength_(maxLength) {}

    // The next line without its '\n', valid until the next call; TooLong
    // for a line past the limit, whose bytes are gone. Blocks only when no
    // whole line is buffered.
    Got Next(std::string_view& line) {
        for (;;) {
            const char* start = data_.get() + begin_;  // null before the first read
            const std::size_t buffered = end_ - begin_;
            if (const char* newline = FindNewline(begin_ + scanned_)) {
                const auto length = static_cast<std::size_t>(newline - start);
                begin_ += length + 1;
                scanned_ = 0;
                if (skipping_ || length > maxLength_) {
                    skipping_ = false;
                    return Got::TooLong;
                }
                line = {start, length};
                return Got::Line;
            }
            scanned_ = buffered;
            if (skipping_ || buffered > maxLength_) {
                skipping_ = true;
                begin_ = end_;
                scanned_ = 0;
            }
            if (ended_) {
                return LastLine(line);
            }
            Fill();
        }
    }

    // Whether Next would answer without waiting for the writer.
    bool Ready() const {
        if (ended_ || FindNewline(begin_) != nullptr) {
            return true;
        }
        pollfd request{fd_, POLLIN, 0};
        int ready;
        do {
            ready = poll(&request, 1, 0);
        } while (ready < 0 && errno == EINTR);
        return ready != 0;  // an error is for the next read to report
    }

private:
    static constexpr std::size_t kChunk = 1 << 17;

    const char* FindNewline(std::size_t from) const {
        return from == end_ ? nullptr : static_cast<const char*>(std::memchr(data_.get() + from, '\n', end_ - from));
    }

    // The line that the end of the input closes, if any.
    Got LastLine(std::string_view& line) {
        if (skipping_) {
            skipping_ = false;
            return Got::TooLong;
        }
        if (begin_ == end_) {
            return Got::End;
        }
        line = {data_.get() + begin_, end_ - begin_};
        begin_ = end_;
        scanned_ = 0;
        return Got::Line;
    }

    // Reads one chunk behind what is buffered, moving the unfinished line
    // to the front first; the buffer grows only for a line longer than it,
    // by realloc, which moves large blocks by remapping, not copying.
    void Fill() {
        const std::size_t kept = end_ - begin_;
        if (begin_ != 0) {
            std::memmove(data_.get(), data_.get() + begin_, kept);
        }
        begin_ = 0;
        end_ = kept;
        if (capacity_ - kept < kChunk) {
            Grow(std::max(2 * capacity_, kept + kChunk));
        }
        ssize_t count;
        for (;;) {
            count = read(fd_, data_.get() + end_, capacity_ - end_);
            if (count >= 0) {
                break;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                AwaitReadable();
            } else if (errno != EINTR) {
                throw InputError(errno, std::generic_category());
            }
        }
        ended_ = count == 0;
        end_ += static_cast<std::size_t>(count);
    }

    void Grow(std::size_t capacity) {
        void* larger = std::realloc(data_.get(), capacity);
        if (larger == nullptr) {
            throw std::bad_alloc();
        }
        static_cast<void>(data_.release());
        data_.reset(static_cast<char*>(larger));
        capacity_ = capacity;
    }

    void AwaitReadable() const {
        pollfd ready{fd_, POLLIN, 0};
        while (poll(&ready, 1, -1) < 0) {
            if (errno != EINTR) {
                throw InputError(errno, std::generic_category());
            }
        }
    }

    int fd_;
    std::size_t maxLength_;
    struct Free {
        void operator()(char* data) const { std::free(data); }
    };
    std::unique_ptr<char, Free> data_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;    // where the next line starts in data_
    std::size_t end_ = 0;      // the end of what was read
    std::size_t scanned_ = 0;  // bytes after begin_ known to hold no '\n'
    bool skipping_ = false;    // inside a line past the limit
    bool ended_ = false;
};

}  // namespace

void ServeBatch(int input, Output& out, std::size_t maxRequest, char separator) {
    InputLines lines(input, maxRequest);
    std::string_view line;
    for (InputLines::Got got; (got = lines.Next(line)) != InputLines::Got::End;) {
        if (got == InputLines::Got::TooLong) {
            answer::AppendTooLongAnswer(maxRequest, out);
        } else {
            answer::AppendAnswer(line, separator, out);
        }
        out.Append('\n');
        if (!lines.Ready()) {
            out.Flush();
        }
    }
    out.Flush();
}

}  // namespace kvur::cli
