#pragma once
// kvur-cli as a child process, with LC_ALL=C.UTF-8 so that the locale's
// decimal separator is '.' whatever the machine's settings.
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

// Runs kvur-cli with args to its end, standard input read from inputPath.
Outcome RunCli(const std::vector<std::string>& args, const std::string& inputPath = "/dev/null");

// kvur-cli with pipes on its standard input and output, to drive it a line
// at a time.
class CliSession {
public:
    explicit CliSession(const std::vector<std::string>& args);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    void Send(std::string_view line);  // writes line and '\n'
    // The next output line without '\n', or nothing when none came within
    // ten seconds.
    std::optional<std::string> Receive();
    // Closes its input and waits: the exit code, -1 for a signal.
    int Finish();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string received_;
};

}  // namespace kvur::cli::test
