// SPDX-License-Identifier: MIT
#pragma once
// kvur-cli as a child process, with LC_ALL=C.UTF-8 so that the locale's
// decimal separator is '.' whatever the machine's settings, or with one of
// the test locales (tests/locales.cmake).
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvur::cli::test {

struct Outcome {
    int exitCode = -1;  // -1: ended by a signal
    std::string out;
    std::string err;
};

// A temporary file, removed when it goes.
class TemporaryFile {
public:
    TemporaryFile();
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    std::string Contents() const;

private:
    std::string path_ = "/tmp/kvur-cli-test.XXXXXX";
    int fd_;
};

// Where kvur-cli's standard output goes: captured into Outcome::out (the
// default), opened from a path (/dev/full), or closed.
struct OutputTo {
    enum class Kind { Captured, Path, Closed } kind = Kind::Captured;
    std::string path;
};

// The locale kvur-cli runs in unless a test names another.
inline constexpr std::string_view kFixedLocale = "C.UTF-8";

// Runs kvur-cli with args to its end, standard input read from inputPath,
// in the locale `locale`: C.UTF-8 or one of the test locales; added:
// entries for its environment ("NAME=value"), in place of those it has.
Outcome RunCli(const std::vector<std::string>& args, const std::string& inputPath = "/dev/null",
               const OutputTo& output = {}, std::string_view locale = kFixedLocale,
               const std::vector<std::string>& added = {});

// The same with input (a descriptor, a socket say) as its standard input.
Outcome RunCliReading(int input, const std::vector<std::string>& args);

// kvur-cli with pipes on its standard input and output, to drive it a line
// at a time.
class CliSession {
public:
    // inputPath: standard input from that file instead of a pipe (Send
    // cannot be used then). nonBlockingOutput: its end of the output pipe
    // in O_NONBLOCK mode. outputPath: standard output opened from that path
    // (a FIFO, say) instead of the pipe (Receive finds nothing then).
    explicit CliSession(const std::vector<std::string>& args, const std::string& inputPath = "",
                        bool nonBlockingOutput = false, const std::string& outputPath = "");
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    void Send(std::string_view line);  // writes line and '\n'
    void SendBytes(std::string_view bytes);
    // The next output line without '\n', or nothing when none came within
    // ten seconds.
    std::optional<std::string> Receive();
    // Reads its output until that many bytes came, unread; false when it
    // fell silent for ten seconds first.
    bool ReceiveBytes(std::size_t count);
    // What is left of its output to its end, or to ten seconds of silence.
    std::string ReceiveRest();
    void Signal(int signal);
    // Closes its input and waits: the exit code, -1 for a signal.
    int Finish();
    void CloseInput();
    // Waits for it to end, its input left as it is: the exit code.
    int Wait();
    // The same, or nothing when it has not ended within seconds: then it
    // is killed.
    std::optional<int> WaitAtMost(int seconds);

    int InputFd() const { return input_; }    // the pipe to its standard input, -1 for a file
    void CloseOutput();  // as a reader that went away
    std::string Errors() const { return errors_.Contents(); }  // its standard error so far

private:
    // Reads what came within milliseconds: the count of bytes.
    std::size_t ReadOutput(int milliseconds);

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string received_;
    TemporaryFile errors_;
};

}  // namespace kvur::cli::test
