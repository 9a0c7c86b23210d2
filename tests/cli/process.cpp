// SPDX-License-Identifier: MIT
#include "tests/cli/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

extern char** environ;

namespace kvur::cli::test {
namespace {

// Takes the reason from errno, so call it directly after the failed call, before anything else can
// change errno.
[[noreturn]] void Fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The caller's environment with the locale fixed, and added in place of
// what it names; a test locale is looked for among those the build compiled.
std::vector<std::string> Environment(std::string_view locale, const std::vector<std::string>& added) {
    // Names are compared with their '=' included, so an addition "A=1" replaces "A=0" but leaves
    // "AB=0" alone.
    const auto replaced = [&](std::string_view entry) {
        return std::any_of(added.begin(), added.end(), [&](const std::string& addition) {
            return entry.substr(0, entry.find('=') + 1) == addition.substr(0, addition.find('=') + 1);
        });
    };
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text = *entry;
        // The "LANG" prefix covers LANGUAGE as well. The caller's own locale variables are dropped
        // here, so the LC_ALL added below is what decides.
        if (!text.starts_with("LC_") && !text.starts_with("LANG") && !replaced(text)) {
            entries.emplace_back(text);
        }
    }
    entries.push_back("LC_ALL=" + std::string(locale));
    if (locale != kFixedLocale) {
        entries.emplace_back("LOCPATH=" KVUR_TEST_LOCALES);
    }
    entries.insert(entries.end(), added.begin(), added.end());
    return entries;
}

// The pointers lead into texts, which must outlive them and stay unchanged meanwhile. posix_spawn
// finds the end of both its arrays by the closing null pointer.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts kvur-cli with the file actions' redirections, SIGINT, SIGTERM and
// SIGHUP as a filter in the foreground meets them, even when the tests run in the
// background (a shell's "&" starts them with SIGINT ignored).
pid_t Spawn(std::vector<std::string> args, const posix_spawn_file_actions_t& actions,
            std::string_view locale = kFixedLocale, const std::vector<std::string>& added = {}) {
    // By convention the program's own path comes first, as argv[0]; the caller's args start at
    // argv[1].
    args.insert(args.begin(), KVUR_CLI_PATH);
    std::vector<std::string> environment = Environment(locale, added);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGHUP);
    // An ignored signal stays ignored across exec, so these three are set back to their default
    // action in the child. Other ignored signals, SIGPIPE for one, are passed on as they are. The
    // set counts only with POSIX_SPAWN_SETSIGDEF among the flags.
    posix_spawnattr_setsigdefault(&attributes, &stops);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid;
    // posix_spawn returns its error number instead of setting errno, which is why Fail is not used
    // below. The two temporary pointer arrays last until the end of this statement, long enough
    // for the call.
    int error = posix_spawn(&pid, KVUR_CLI_PATH, &actions, &attributes, Pointers(args).data(),
                            Pointers(environment).data());
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "starting kvur-cli");
    }
    return pid;
}

int AwaitExit(pid_t pid) {
    int status;
    // A signal handled in the test process can interrupt waitpid with EINTR; the child is then
    // still to be waited for.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            Fail("waiting for kvur-cli");
        }
    }
    // An exit status is 0 to 255, so -1 cannot be mistaken for one: it stands for a child that a
    // signal ended.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TemporaryFile::TemporaryFile() {
    // mkstemp writes the chosen name over the X's in path_, so path_ names the real file from here
    // on.
    fd_ = mkstemp(path_.data());
    if (fd_ < 0) {
        Fail("creating a temporary file");
    }
}

TemporaryFile::~TemporaryFile() {
    close(fd_);
    unlink(path_.c_str());
}

std::string TemporaryFile::Contents() const {
    // Opens the file anew by its name, which gives a read position of its own at the start.
    // Reading through fd_ would share, and move, the position at which the child writes.
    std::ifstream file(path_, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

namespace {

// kvur-cli to its end, its standard input set up by giveInput.
Outcome RunWith(const std::vector<std::string>& args,
                const std::function<void(posix_spawn_file_actions_t&)>& giveInput, const OutputTo& output,
                std::string_view locale, const std::vector<std::string>& added) {
    // Files take the output here, not pipes: a child that writes a lot cannot block on a full pipe
    // while this process waits for its exit. With output other than Captured, out simply stays
    // empty.
    TemporaryFile out;
    TemporaryFile err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    giveInput(actions);
    switch (output.kind) {
        case OutputTo::Kind::Captured:
            posix_spawn_file_actions_adddup2(&actions, out.Fd(), STDOUT_FILENO);
            break;
        case OutputTo::Kind::Path:
            // No O_CREAT, so the path must already exist.
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.path.c_str(), O_WRONLY, 0);
            break;
        case OutputTo::Kind::Closed:
            posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
            break;
    }
    posix_spawn_file_actions_adddup2(&actions, err.Fd(), STDERR_FILENO);
    pid_t pid = Spawn(args, actions, locale, added);
    posix_spawn_file_actions_destroy(&actions);
    int exitCode = AwaitExit(pid);
    return {exitCode, out.Contents(), err.Contents()};
}

}  // namespace

Outcome RunCli(const std::vector<std::string>& args, const std::string& inputPath,
               const OutputTo& output, std::string_view locale, const std::vector<std::string>& added) {
    // Captures by reference, which is enough: RunWith calls it before it returns.
    const auto open = [&](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
    };
    return RunWith(args, open, output, locale, added);
}

Outcome RunCliReading(int input, const std::vector<std::string>& args) {
    const auto give = [&](posix_spawn_file_actions_t& actions) {
        // The child gets a copy; the caller keeps input and closes it itself.
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    };
    return RunWith(args, give, {}, kFixedLocale, {});
}

CliSession::CliSession(const std::vector<std::string>& args, const std::string& inputPath,
                       bool nonBlockingOutput, const std::string& outputPath) {
    // Stays -1 when input comes from a file, and so does input_, which CloseInput then leaves
    // alone.
    int toChild[2] = {-1, -1};
    int fromChild[2];
    // Without O_CLOEXEC the child would also inherit the write end of its own input pipe and never
    // see that input end. The copies made by dup2 below do not carry the flag, so they survive
    // exec.
    if ((inputPath.empty() && pipe2(toChild, O_CLOEXEC) != 0) || pipe2(fromChild, O_CLOEXEC) != 0) {
        Fail("creating pipes");
    }
    // The mode belongs to the open pipe end, so the child's dup2 copy has it too. The read end is
    // separate and still blocks.
    if (nonBlockingOutput && fcntl(fromChild[1], F_SETFL, O_NONBLOCK) != 0) {
        Fail("making the output pipe non-blocking");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inputPath.empty()) {
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputPath.c_str(), O_RDONLY, 0);
    }
    if (outputPath.empty()) {
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, errors_.Fd(), STDERR_FILENO);
    pid_ = Spawn(args, actions);
    posix_spawn_file_actions_destroy(&actions);
    if (inputPath.empty()) {
        // The child's ends are closed here once it has its copies. If this process kept the write
        // end of the output, reading would not come to an end of file when the child exits.
        close(toChild[0]);
    }
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
}

CliSession::~CliSession() {
    // pid_ is above 0 only until the child has been waited for. Finish blocks until the child
    // ends, and the output pipe is closed after that, so the child does not meet a closed reader
    // on its way out.
    if (pid_ > 0) {
        Finish();
    }
    CloseOutput();
}

void CliSession::CloseOutput() {
    if (output_ >= 0) {
        close(output_);
        // The -1 makes a second call, such as the destructor's, do nothing.
        output_ = -1;
    }
}

void CliSession::Send(std::string_view line) { SendBytes(std::string(line) + '\n'); }

void CliSession::SendBytes(std::string_view text) {
    for (std::size_t sent = 0; sent < text.size();) {
        // A write may take part of the text, so the loop goes on from where it stopped. It blocks
        // while the pipe is full; with much text, the output has to be read at the same time or
        // both processes may wait for each other.
        ssize_t count = write(input_, text.data() + sent, text.size() - sent);
        if (count < 0) {
            Fail("writing to kvur-cli");
        }
        sent += static_cast<std::size_t>(count);
    }
}

std::optional<std::string> CliSession::Receive() {
    for (;;) {
        // One read can bring several lines. Those behind the first stay in received_ and are
        // handed out by later calls without reading again.
        if (std::size_t end = received_.find('\n'); end != std::string::npos) {
            std::string line = received_.substr(0, end);
            received_.erase(0, end + 1);
            return line;
        }
        // A 0 also means end of output. An unfinished last line is then left in received_, where
        // ReceiveRest finds it.
        if (ReadOutput(10'000) == 0) {
            return std::nullopt;
        }
    }
}

std::size_t CliSession::ReadOutput(int milliseconds) {
    // Returns 0 alike for a timeout, the end of output and an error. After CloseOutput the
    // descriptor is -1, which poll passes over, so the call just waits out its time.
    pollfd ready{output_, POLLIN, 0};
    if (poll(&ready, 1, milliseconds) <= 0) {
        return 0;
    }
    char chunk[4096];
    ssize_t count = read(output_, chunk, sizeof chunk);
    if (count <= 0) {
        return 0;
    }
    received_.append(chunk, static_cast<std::size_t>(count));
    return static_cast<std::size_t>(count);
}

bool CliSession::ReceiveBytes(std::size_t count) {
    // The ten seconds run anew for each read, so a slow but steady child is not given up. The
    // bytes stay in received_ for the calls that follow.
    while (received_.size() < count) {
        if (ReadOutput(10'000) == 0) {
            return false;
        }
    }
    return true;
}

std::string CliSession::ReceiveRest() {
    while (ReadOutput(10'000) > 0) {
    }
    return std::exchange(received_, {});
}

void CliSession::Signal(int signal) {
    // Needs a child not yet waited for: afterwards pid_ is -1, which kill takes to mean every
    // process it may signal.
    if (kill(pid_, signal) != 0) {
        Fail("signalling kvur-cli");
    }
}

int CliSession::Finish() {
    // The end of input is what lets a batch finish by itself, so it has to come before the wait.
    CloseInput();
    return Wait();
}

void CliSession::CloseInput() {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
}

int CliSession::Wait() {
    int exitCode = AwaitExit(pid_);
    // The system may reuse the number once the child has been waited for; -1 also keeps the
    // destructor from waiting again.
    pid_ = -1;
    return exitCode;
}

std::optional<int> CliSession::WaitAtMost(int seconds) {
    // Looks a hundred times a second: 10 seconds make 1000 rounds of 10 ms. waitpid with WNOHANG
    // gives 0 while the child still runs.
    for (int waited = 0; waited < seconds * 100; ++waited) {
        int status;
        const pid_t ended = waitpid(pid_, &status, WNOHANG);
        if (ended < 0 && errno != EINTR) {
            Fail("waiting for kvur-cli");
        }
        if (ended == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // Used as a sleep of 10 ms: there are no descriptors to watch.
        poll(nullptr, 0, 10);
    }
    kill(pid_, SIGKILL);
    // A killed child still has to be waited for, or it would remain as a zombie with pid_ set.
    Wait();
    return std::nullopt;
}

}  // namespace kvur::cli::test
