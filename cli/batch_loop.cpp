#include "cli/batch_loop.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "cli/batch.h"

namespace kvur::cli {
namespace {

// Lines read straight from a file descriptor, so that whether more input
// is ready can be asked without blocking.
class InputLines {
public:
    explicit InputLines(int fd) : fd_(fd) {}

    // The next line without its '\n'; false at the end of the input. Blocks
    // only when no whole line is buffered.
    bool Next(std::string& line) {
        for (;;) {
            if (std::size_t end = buffer_.find('\n', scanned_); end != std::string::npos) {
                line.assign(buffer_, start_, end - start_);
                start_ = scanned_ = end + 1;
                return true;
            }
            scanned_ = buffer_.size();
            if (ended_) {
                line.assign(buffer_, start_);
                bool partialLine = start_ < buffer_.size();
                start_ = buffer_.size();
                return partialLine;
            }
            Fill();
        }
    }

    // Whether Next would answer without waiting for the writer.
    bool Ready() const {
        if (ended_ || buffer_.find('\n', scanned_) != std::string::npos) {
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
    void Fill() {
        buffer_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
        char chunk[1 << 16];
        ssize_t count;
        do {
            count = read(fd_, chunk, sizeof chunk);
        } while (count < 0 && errno == EINTR);
        if (count < 0) {
            throw std::system_error(errno, std::generic_category(), "reading the requests");
        }
        ended_ = count == 0;
        buffer_.append(chunk, static_cast<std::size_t>(count));
    }

    int fd_;
    std::string buffer_;
    std::size_t start_ = 0;    // where the next line begins
    std::size_t scanned_ = 0;  // buffer_ before this holds no '\n' after start_
    bool ended_ = false;
};

}  // namespace

void ServeBatch(int input, std::ostream& out) {
    InputLines lines(input);
    std::string line;
    while (lines.Next(line)) {
        out << AnswerRequest(line) << '\n';
        if (!lines.Ready()) {
            out.flush();
        }
    }
    out.flush();
}

}  // namespace kvur::cli
