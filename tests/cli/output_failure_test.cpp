// SPDX-License-Identifier: MIT
// kvur-cli as a process whose standard output fails or is slow: no answer
// lost unseen, no failure reported as success.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "tests/cli/process.h"

namespace kvur::cli::test {
namespace {

// A file of count copies of line, each with its '\n'.
std::string RequestFile(const std::string& name, std::string_view line, int count) {
    std::string path = testing::TempDir() + name;
    std::ofstream file(path, std::ios::binary);
    for (int i = 0; i < count; ++i) {
        file << line << '\n';
    }
    return path;
}

TEST(CliOutputFailure, EveryModeReportsAFailedWrite) {
    const std::string requests = RequestFile("kvur-cli-few.jsonl", R"({"parse":"1.5"})", 3);
    const std::vector<std::string> modes[] = {
        {"1", "5", "6"}, {"--batch", "-j", "1"}, {"--batch", "-j", "4"}, {"--help"}, {"--version"}};
    struct Target {
        OutputTo output;
        std::string message;
    };
    const Target targets[] = {
        {{OutputTo::Kind::Path, "/dev/full"}, "kvur-cli: standard output: No space left on device\n"},
        {{OutputTo::Kind::Closed, ""}, "kvur-cli: standard output: Bad file descriptor\n"},
    };
    for (const Target& target : targets) {
        for (const auto& args : modes) {
            SCOPED_TRACE(testing::PrintToString(args) + " " + target.message);
            Outcome outcome = RunCli(args, requests, target.output);
            EXPECT_EQ(outcome.exitCode, 1);
            EXPECT_EQ(outcome.err, target.message);
        }
    }
}

TEST(CliOutputFailure, AReadFailureIsReported) {
    for (const char* jobs : {"1", "4"}) {
        Outcome outcome = RunCli({"--batch", "-j", jobs}, "/");  // a folder: read fails with EISDIR
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "kvur-cli: standard input: Is a directory\n");
    }
}

// A connection over loopback whose peer sent text and then reset it: read
// gives the text, then fails with ECONNRESET.
class ResetConnection {
public:
    explicit ResetConnection(std::string_view text) {
        const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const auto* generic = reinterpret_cast<sockaddr*>(&address);
        EXPECT_EQ(bind(listener, generic, length), 0);
        EXPECT_EQ(listen(listener, 1), 0);
        EXPECT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(connect(fd_, generic, length), 0);
        const int peer = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        close(listener);
        for (std::size_t sent = 0; sent < text.size();) {
            const ssize_t count = write(peer, text.data() + sent, text.size() - sent);
            EXPECT_GT(count, 0);
            sent += count > 0 ? static_cast<std::size_t>(count) : text.size();
        }
        const linger reset{1, 0};
        setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        close(peer);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the reset arrived
    }
    ~ResetConnection() { close(fd_); }
    ResetConnection(const ResetConnection&) = delete;
    ResetConnection& operator=(const ResetConnection&) = delete;

    int Fd() const { return fd_; }

private:
    int fd_ = -1;
};

TEST(CliOutputFailure, TheLinesBeforeAFailedReadAreAnswered) {
    std::string requests;
    for (int i = 0; i < 1000; ++i) {
        requests += R"({"parse":"1.5"})" "\n";
    }
    requests += R"({"parse":)";  // and the line under way when the read fails
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        ResetConnection input(requests);
        Outcome outcome = RunCliReading(input.Fd(), {"--batch", "--jobs", jobs});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1000);
        EXPECT_EQ(outcome.err, "kvur-cli: standard input: Connection reset by peer\n");
    }
}

// The test ignores SIGPIPE, and kvur-cli inherits that.
class IgnoringSigpipe : public testing::Test {
protected:
    void SetUp() override { saved_ = signal(SIGPIPE, SIG_IGN); }
    void TearDown() override { signal(SIGPIPE, saved_); }

private:
    sighandler_t saved_ = SIG_DFL;
};

TEST_F(IgnoringSigpipe, BatchStopsAtOnceWhenTheReaderIsGone) {
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        CliSession cli({"--batch", "--jobs", jobs});
        cli.CloseOutput();
        // Endless input, as far as kvur-cli can tell: it must leave on its own
        // after its first write fails, which ends the sending with EPIPE.
        const std::string line = std::string(R"({"parse":"1.5"})") + '\n';
        std::string block;
        while (block.size() < (1 << 16)) {
            block += line;
        }
        constexpr std::size_t kLimit = std::size_t{1} << 26;
        std::size_t sent = 0;
        while (sent < kLimit && write(cli.InputFd(), block.data(), block.size()) > 0) {
            sent += block.size();
        }
        EXPECT_EQ(errno, EPIPE) << sent << " bytes taken";
        EXPECT_LT(sent, kLimit);
        EXPECT_EQ(cli.Finish(), 1);
        EXPECT_EQ(cli.Errors(), "kvur-cli: standard output: Broken pipe\n");
    }
}

// kvur-cli started under a file size limit, SIGXFSZ ignored: a write past
// the limit writes up to it, and the next fails with EFBIG, as on a full
// disk.
class UnderAFileSizeLimit : public testing::Test {
protected:
    void SetUp() override {
        saved_ = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit_), 0);
    }
    void TearDown() override { signal(SIGXFSZ, saved_); }

    // kvur-cli args < input, its output limited to bytes; this process's
    // own limit is set only while it starts the program.
    Outcome RunLimited(const std::vector<std::string>& args, const std::string& input, rlim_t bytes) {
        rlimit limited = limit_;
        limited.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        Outcome outcome = RunCli(args, input);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit_), 0);
        return outcome;
    }

private:
    sighandler_t saved_ = SIG_DFL;
    rlimit limit_{};
};

TEST_F(UnderAFileSizeLimit, AWriteThatFailsPartWayLeavesWholeLines) {
    // answers of 35 to 250 bytes, many blocks of them
    std::string lines;
    for (int i = 0; i < 20000; ++i) {
        lines += i % 3 == 0 ? R"({"parse":"1.5"})" "\n"
                            : R"({"a":")" + std::to_string(i) + R"(","b":"-2.5e)" + std::to_string(i % 300) +
                                  R"(","c":"0.)" + std::to_string(i * 7919) + "\"}\n";
    }
    const std::string requests = RequestFile("kvur-cli-limited.jsonl", lines, 1);
    const Outcome whole = RunCli({"--batch", "--jobs", "1"}, requests);
    ASSERT_EQ(whole.exitCode, 0);
    for (const rlim_t limit : {rlim_t{1000}, rlim_t{65536 + 1000}, rlim_t{333333}}) {
        ASSERT_LT(limit, whole.out.size());
        ASSERT_NE(whole.out[limit - 1], '\n') << "the limit falls on a line end: it cuts nothing";
        const std::string expected = whole.out.substr(0, whole.out.rfind('\n', limit - 1) + 1);
        for (const char* jobs : {"1", "4"}) {
            SCOPED_TRACE(std::to_string(limit) + " bytes, " + jobs + " jobs");
            const Outcome outcome = RunLimited({"--batch", "--jobs", jobs}, requests, limit);
            EXPECT_EQ(outcome.exitCode, 1);
            EXPECT_EQ(outcome.err, "kvur-cli: standard output: File too large\n");
            EXPECT_EQ(outcome.out.size(), expected.size());
            EXPECT_TRUE(outcome.out == expected) << "not the answers up to the last whole one";
        }
    }
}

TEST(CliOutputFailure, NonBlockingOutputWaitsForASlowReader) {
    constexpr int kCount = 20000;  // answers of 35 bytes: ten pipe buffers and more
    const std::string requests = RequestFile("kvur-cli-many.jsonl", R"({"parse":"1.5"})", kCount);
    for (const char* jobs : {"1", "4"}) {
        SCOPED_TRACE(jobs);
        CliSession cli({"--batch", "--jobs", jobs}, requests, true);
        int answers = 0;
        for (std::optional<std::string> answer; (answer = cli.Receive());) {
            ASSERT_EQ(*answer, R"({"value":"3fff:c000000000000000"})") << "answer " << answers;
            if (++answers % 2000 == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the pipe fill
            }
        }
        EXPECT_EQ(answers, kCount);
        EXPECT_EQ(cli.Finish(), 0);
        EXPECT_EQ(cli.Errors(), "");
    }
}

}  // namespace
}  // namespace kvur::cli::test
