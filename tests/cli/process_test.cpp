// SPDX-License-Identifier: MIT
// kvur-cli run as a process, both modes.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "tests/cli/process.h"

namespace kvur::cli::test {
namespace {

using nlohmann::ordered_json;

TEST(CliProcess, EvaluatesOnce) {
    struct Case {
        std::vector<std::string> args;
        Outcome expected;
    };
    const std::string usageStart = "Usage: kvur-cli";
    // Each expected Outcome is exit code, standard output, standard error. "-1" counts as a
    // coefficient though it begins like an option, and "--" may stand before the coefficients. The
    // report repeats them as typed, and the two spaces in the verdict without roots are part of
    // the text. In the escaped cases "й" stays readable while the line feed after it becomes the
    // four characters \x0a.
    const Case cases[] = {
        {{"1", "5", "6"}, {0, "D=5*5-4*1*6=1\nУравнение имеет два корня\n", ""}},
        {{"-1", "0", "1"}, {0, "D=0*0-4*-1*1=4\nУравнение имеет два корня\n", ""}},
        {{"--", "1", "-3", "2"}, {0, "D=-3*-3-4*1*2=1\nУравнение имеет два корня\n", ""}},
        {{"--separator", ",", "1", "2,5", "1"}, {0, "D=2,5*2,5-4*1*1=2,25\nУравнение имеет два корня\n", ""}},
        {{"2", "1", "3"}, {0, "D=1*1-4*2*3=-23\nУравнение не имеет  корней\n", ""}},
        {{"1", "2", "1"}, {0, "D=2*2-4*1*1=0\nУравнение имеет один корень\n", ""}},
        // (x + 0.1)² in binary fractions, and (x + 0.25)², exact in them, as the
        // manual pages explain them
        {{"1", "0.2", "0.01"}, {0, "D=0.2*0.2-4*1*0.01=3.60836035530332E-18\nУравнение имеет два корня\n", ""}},
        {{"1", "0.5", "0.0625"}, {0, "D=0.5*0.5-4*1*0.0625=0\nУравнение имеет один корень\n", ""}},
        {{"abc", "1", "1"}, {1, "", "kvur-cli: 'abc' is not a valid floating point value.\n"}},
        {{"", "1", "1"}, {1, "", "kvur-cli: '' is not a valid floating point value.\n"}},
        {{"1", "1,5", "1"}, {1, "", "kvur-cli: '1,5' is not a valid floating point value.\n"}},
        {{"--separator", ",", "1", "1.5", "1"}, {1, "", "kvur-cli: '1.5' is not a valid floating point value.\n"}},
        {{"1", "1e200", "1"}, {1, "", "kvur-cli: Floating point overflow.\n"}},
        // what the message quotes reaches a terminal as text only
        {{"\x1b[2J", "1", "1"}, {1, "", "kvur-cli: '\\x1b[2J' is not a valid floating point value.\n"}},
        {{"\xff\xd0", "1", "1"}, {1, "", "kvur-cli: '\\xff\\xd0' is not a valid floating point value.\n"}},
        {{"й\n", "1", "1"}, {1, "", "kvur-cli: 'й\\x0a' is not a valid floating point value.\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Outcome outcome = RunCli(c.args);
        EXPECT_EQ(outcome.exitCode, c.expected.exitCode);
        EXPECT_EQ(outcome.out, c.expected.out);
        EXPECT_EQ(outcome.err, c.expected.err);
    }
}

TEST(CliProcess, HelpVersionAndUsageErrors) {
    Outcome help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: kvur-cli")) << help.out;
    EXPECT_EQ(help.err, "");
    Outcome shortHelp = RunCli({"-h"});
    EXPECT_EQ(shortHelp.exitCode, 0);
    // The short option is held to the same text as the long one, so the checks on the long one
    // cover both.
    EXPECT_EQ(shortHelp.out, help.out);

    Outcome version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "kvur-cli " KVUR_VERSION "\n");
    EXPECT_EQ(version.err, "");

    // one line of what is wrong, one of where to look
    struct UsageCase {
        std::vector<std::string> args;
        std::string message;
    };
    // A value is refused with the option named as typed ("-j needs"), while the messages on
    // repetition and on a missing --batch say "--jobs" even for -j. A repeated option is an error
    // even when both values agree, as with the two commas.
    const UsageCase usageErrors[] = {
        {{}, "expected three coefficients A B C, got 0"},
        {{"1", "2"}, "expected three coefficients A B C, got 2"},
        {{"1", "2", "3", "4"}, "expected three coefficients A B C, got 4"},
        {{"--separator"}, "--separator needs a character"},
        {{"--separator", "ab", "1", "2", "3"}, "the separator must be one ASCII character, not 'ab'"},
        {{"--batch", "1"}, "--batch takes no coefficients"},
        {{"--frobnicate", "1", "2", "3"}, "unknown option '--frobnicate'"},
        {{"--fro\x1b[2J", "1", "2", "3"}, "unknown option '--fro\\x1b[2J'"},
        {{"--separator", "e", "1", "1e1", "0"},
         "the separator cannot be a digit, 'e', 'E', '+', '-', a blank or a control character, not 'e'"},
        {{"--separator", "1", "1", "1", "1"},
         "the separator cannot be a digit, 'e', 'E', '+', '-', a blank or a control character, not '1'"},
        {{"--separator", ",", "--separator", ",", "1", "2", "3"}, "--separator given twice"},
        {{"--max-request", "0", "--batch"}, "--max-request needs a number of bytes from 1 up, not '0'"},
        {{"--max-request", "100", "--max-request", "200", "--batch"}, "--max-request given twice"},
        {{"--max-request", "100", "1", "5", "6"}, "--max-request goes with --batch only"},
        {{"--jobs", "0", "--batch"}, "--jobs needs a number of threads from 1 to 1024, not '0'"},
        {{"-j", "-2", "--batch"}, "-j needs a number of threads from 1 to 1024, not '-2'"},
        {{"--jobs", "two", "--batch"}, "--jobs needs a number of threads from 1 to 1024, not 'two'"},
        {{"--jobs", "1025", "--batch"}, "--jobs needs a number of threads from 1 to 1024, not '1025'"},
        {{"--batch", "--jobs"}, "--jobs needs a number of threads from 1 to 1024"},
        {{"--jobs", "2", "-j", "2", "--batch"}, "--jobs given twice"},
        {{"-j", "2", "1", "5", "6"}, "--jobs goes with --batch only"},
    };
    for (const UsageCase& c : usageErrors) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Outcome outcome = RunCli(c.args);
        // Status 2 marks a wrong command line, apart from the 1 given for coefficients that cannot
        // be evaluated.
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "kvur-cli: " + c.message + "\nTry 'kvur-cli --help' for more information.\n");
    }
}

// examples.jsonl: one {"request":…,"answer":…} a line.
struct Example {
    std::string request;
    std::string answer;
};

std::vector<Example> Examples() {
    std::ifstream file(KVUR_CLI_EXAMPLES);
    std::vector<Example> examples;
    for (std::string line; std::getline(file, line);) {
        // ordered_json keeps the keys in the order of the file, which plain json would sort. The
        // answers are later compared as text, so the order matters, and dump without arguments
        // writes no spaces, as kvur-cli does.
        ordered_json example = ordered_json::parse(line);
        examples.push_back({example.at("request").dump(), example.at("answer").dump()});
    }
    return examples;
}

TEST(CliProcess, BatchFilterAnswersEveryExample) {
    std::vector<Example> examples = Examples();
    // A file that cannot be opened yields an empty list, and the comparisons below would then pass
    // without comparing anything but the last line.
    ASSERT_GT(examples.size(), 100u);
    std::string requests = testing::TempDir() + "kvur-cli-requests.jsonl";
    {
        // The block closes the stream, and so flushes it, before kvur-cli opens the file.
        std::ofstream file(requests, std::ios::binary);
        for (const Example& example : examples) {
            file << example.request << '\n';
        }
        file << R"({"parse":"1.5"})";  // a last line without '\n'
    }
    // one job, the CPUs', and more threads than lines
    for (const std::vector<std::string>& jobs : {std::vector<std::string>{"-j", "1"}, {}, {"--jobs", "300"}}) {
        // The empty list in the loop's values leaves --batch alone, which runs with the default
        // number of threads.
        std::vector<std::string> args = jobs;
        args.push_back("--batch");
        SCOPED_TRACE(testing::PrintToString(args));
        Outcome outcome = RunCli(args, requests);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "");
        std::istringstream answers(outcome.out);
        std::string answer;
        for (const Example& example : examples) {
            // ASSERT stops at the first missing answer; going on would compare the old text again
            // and again.
            ASSERT_TRUE(std::getline(answers, answer)) << "no answer to " << example.request;
            EXPECT_EQ(answer, example.answer) << example.request;
        }
        ASSERT_TRUE(std::getline(answers, answer));
        EXPECT_EQ(answer, R"({"value":"3fff:c000000000000000"})");
        // Reading once more must fail: a surplus answer at the end would otherwise go unnoticed.
        EXPECT_FALSE(std::getline(answers, answer)) << "more answers than requests";
    }
}

TEST(CliProcess, BatchAnswersOverlongLinesWithoutKeepingThem) {
    // The shortest request here has 15 bytes. Six more digits or none decide the case: "1.500000"
    // makes 20 bytes and is answered, "1.5000000" makes 21 and is refused.
    const std::string tooLong = R"({"error":"BadRequest","message":"the request is longer than 20 bytes"})";
    const std::string value = R"({"value":"3fff:c000000000000000"})";
    std::string requests = testing::TempDir() + "kvur-cli-long.jsonl";
    {
        std::ofstream file(requests, std::ios::binary);
        file << R"({"parse":"1.5"})" << '\n'
             << R"({"parse":"1.500000"})" << '\n'  // 20 bytes: the limit itself
             << R"({"parse":"1.5000000"})" << '\n'
             << R"({"parse":"1.5"})" << '\n'
             << std::string(1 << 20, ' ') << R"({"parse":"1.5"})" << '\n'
             << R"({"parse":"1.5"})" << '\n'
             << std::string(1 << 20, '[');  // and no line end
    }
    for (const char* jobs : {"1", "3"}) {
        Outcome outcome = RunCli({"--max-request", "20", "--jobs", jobs, "--batch"}, requests);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "");
        // Seven lines, seven answers in the order of the requests. The refused lines hold their
        // places, and the last one is answered though it has no line end.
        EXPECT_EQ(outcome.out, value + "\n" + value + "\n" + tooLong + "\n" + value + "\n" + tooLong + "\n" +
                                   value + "\n" + tooLong + "\n")
            << jobs << " jobs";
    }
}

// Blocks of short lines with overlong ones among them, refused whole (100
// bytes) or dropped as they come (90 KB or more, which a read of 128 KiB
// rarely holds whole): one block then holds several dropped lines, several
// KB apart. Every thread count answers each where one job does.
TEST(CliProcess, BatchOnThreadsRefusesOverlongLinesWhereOneJobDoes) {
    // The ordinary requests have at most 17 bytes, far below this limit, so just the lines made
    // overlong on purpose are refused.
    const std::string tooLong = R"({"error":"BadRequest","message":"the request is longer than 64 bytes"})";
    std::string requests;
    std::size_t overlong = 0;
    for (std::size_t round = 0; round < 40; ++round) {
        for (std::size_t line = 0; line < 600; ++line) {
            // Neighbouring lines hold different numbers, so answers that change places or go
            // missing change the output.
            requests += R"({"parse":")" + std::to_string(line * 37 + round) + "\"}\n";
            if (line % 250 == 249) {
                requests += R"({"parse":")" + std::string(100 + line % 7, '1') + "\"}\n";
                ++overlong;
            }
        }
        // The length grows by 1009 each round, from 90000 to 129351 blanks, so that the line ends
        // fall at shifting places within the reads.
        requests += std::string(90000 + 1009 * round, ' ') + "\n";
        ++overlong;
    }
    const TemporaryFile file;
    // The unnamed stream is destroyed at the end of the statement, which writes the file out
    // before the first run.
    std::ofstream(file.Path(), std::ios::binary) << requests;
    const auto batch = [](const char* jobs) {
        return std::vector<std::string>{"--max-request", "64", "--jobs", jobs, "--batch"};
    };
    const Outcome one = RunCli(batch("1"), file.Path());
    ASSERT_EQ(one.exitCode, 0);
    std::size_t refused = 0;
    // Counts the refusals in the output of one job. That output is the measure for the other runs,
    // so its count is checked first; a comparison alone would accept the same mistake on both
    // sides.
    for (std::size_t at = one.out.find(tooLong); at != std::string::npos; at = one.out.find(tooLong, at + 1)) {
        ++refused;
    }
    EXPECT_EQ(refused, overlong);
    for (const char* jobs : {"2", "4", "15"}) {
        const Outcome many = RunCli(batch(jobs), file.Path());
        EXPECT_EQ(many.exitCode, 0);
        // Compared with == inside EXPECT_TRUE, so that a failure prints the short message and not
        // two outputs of many KB.
        EXPECT_TRUE(many.out == one.out) << jobs << " jobs differ from one";
    }
}

// The parameter is the thread count as text, or "default" for no --jobs at all. Tests of this
// class build their command line through Batch, so each of them runs once for every value listed
// below.
class BatchJobs : public testing::TestWithParam<const char*> {
protected:
    // args, then --jobs and the count (none for the default: a thread for
    // each CPU, each staying on its own), then --batch.
    static std::vector<std::string> Batch(std::vector<std::string> args = {}) {
        if (std::string_view(GetParam()) != "default") {
            args.insert(args.end(), {"--jobs", GetParam()});
        }
        args.emplace_back("--batch");
        return args;
    }
};

INSTANTIATE_TEST_SUITE_P(OneAndMany, BatchJobs, testing::Values("1", "4", "default"));

// The signals that stop a batch, and its exit status for each.
struct Stop {
    int signal;
    int exitCode;
};
// The shell's convention, 128 plus the signal's number: SIGTERM is 15 and gives 143. These are
// real exit codes: a process killed by the signal itself would be reported as -1 by the helpers,
// so the program has to catch the signal and exit on its own.
constexpr Stop kStops[] = {{SIGTERM, 143}, {SIGINT, 130}, {SIGHUP, 129}};

TEST_P(BatchJobs, AnswersEachLineBeforeTheNextArrives) {
    // This separator is the default for requests that bring none. Among the exchanges, the one
    // with its own '.' stands before one that relies on ',' again, so a separator kept too long
    // would show.
    CliSession cli(Batch({"--separator", ","}));
    const Example exchanges[] = {
        {R"({"a":"1","b":"2,5","c":"1"})",
         R"({"a":"3ff0000000000000","b":"4004000000000000","c":"3ff0000000000000",)"
         R"("d":"4002000000000000","report":"D=2,5*2,5-4*1*1=2,25","verdict":"Уравнение имеет два корня"})"},
        {R"({"format":"4028800000000000"})", R"({"text":"12,25"})"},
        {R"({"format":"4028800000000000","separator":"."})", R"({"text":"12.25"})"},
        {R"({"parse":"x"})", R"({"error":"EConvertError","message":"'x' is not a valid floating point value"})"},
        {R"({"parse":)", ""},  // BadRequest, then it goes on
        {R"({"parse":"1,5"})", R"({"value":"3fff:c000000000000000"})"},
    };
    for (const Example& exchange : exchanges) {
        // The next request is sent only after the answer to the last one came. A batch that held
        // answers back until a block was full would leave Receive empty after ten seconds.
        cli.Send(exchange.request);
        std::optional<std::string> answer = cli.Receive();
        ASSERT_TRUE(answer) << "no answer to " << exchange.request;
        // An empty expected answer stands for a BadRequest whose message is not pinned down; its
        // first part alone is checked.
        if (exchange.answer.empty()) {
            EXPECT_TRUE(answer->starts_with(R"({"error":"BadRequest","message":")")) << *answer;
        } else {
            EXPECT_EQ(*answer, exchange.answer);
        }
    }
    EXPECT_EQ(cli.Finish(), 0);
}

// A locale whose point the separator rule refuses is read as one whose
// point is '.', for the coefficients and for the batch; --separator and a
// request's own still win. A point that fits, '"', is escaped in JSON.
TEST(CliProcess, LocaleSeparatorFollowsTheSeparatorRule) {
    TemporaryFile requests;
    // The first request shows the separator in use, the second brings its own and must give 1.5
    // under each of the locales.
    const std::string lines = R"({"format":"3ff8000000000000"})" "\n" R"({"parse":"1,5","separator":","})" "\n";
    // Written through the descriptor, with no stream to flush. kvur-cli opens the file by its path
    // and so reads from the start, wherever this descriptor stands.
    ASSERT_EQ(write(requests.Fd(), lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    struct Case {
        const char* locale;
        std::string_view text;  // of 1.5
    };
    for (const Case& c : {Case{"xx_NEWLINE.UTF-8", "1.5"}, Case{"xx_DIGIT.UTF-8", "1.5"}, Case{"xx_E.UTF-8", "1.5"},
                          Case{"xx_MINUS.UTF-8", "1.5"}, Case{"xx_ESC.UTF-8", "1.5"},
                          Case{"xx_QUOTE.UTF-8", R"(1\"5)"}, Case{"xx_BACKSLASH.UTF-8", R"(1\\5)"}}) {
        SCOPED_TRACE(c.locale);
        if (!std::filesystem::exists(std::filesystem::path(KVUR_TEST_LOCALES) / c.locale)) {
            // GTEST_SKIP leaves the whole test, so the locales after this one and the runs without
            // --batch are not tried either.
            GTEST_SKIP() << c.locale << " was not built (localedef missing)";
        }
        const Outcome batch = RunCli({"--batch"}, requests.Path(), {}, c.locale);
        // The text is the raw JSON: with the quote as the point, 1.5 is written as 1\"5. Here too
        // the second request must be answered as usual.
        EXPECT_EQ(batch.out, R"({"text":")" + std::string(c.text) + "\"}\n" R"({"value":"3fff:c000000000000000"})" "\n");
        EXPECT_EQ(batch.exitCode, 0);
    }
    for (const char* refused : {"xx_NEWLINE.UTF-8", "xx_DIGIT.UTF-8", "xx_E.UTF-8", "xx_MINUS.UTF-8", "xx_ESC.UTF-8"}) {
        SCOPED_TRACE(refused);
        // "0.1" is readable only if '.' took the place of the refused point: 1*1 - 4*1*0.1 = 0.6.
        // The next run gives ';' on the command line, which must win over that fallback.
        const Outcome once = RunCli({"1", "1", "0.1"}, "/dev/null", {}, refused);
        EXPECT_EQ(once.out, "D=1*1-4*1*0.1=0.6\nУравнение имеет два корня\n");
        const Outcome given = RunCli({"--separator", ";", "1", "1", "0;1"}, "/dev/null", {}, refused);
        EXPECT_EQ(given.out, "D=1*1-4*1*0;1=0;6\nУравнение имеет два корня\n");
    }
}

// Many blocks' worth of every kind of line: the examples, blank and broken
// lines, lines past the limit of 2 MiB, one long enough to be answered
// apart from the blocks, and a last line without '\n'.
std::string MixedRequests() {
    const std::vector<Example> examples = Examples();
    std::string text;
    for (int round = 0; round < 300; ++round) {
        for (const Example& example : examples) {
            text += example.request + '\n';
        }
        // Three lines: an empty one, one with just a carriage return, and JSON that breaks off.
        // Each has to get an answer of its own.
        text += "\n\r\n{\"parse\":\n";
        // Rounds 0, 100 and 200 add a line of over 3 MiB, which the tests that use this text must
        // refuse. They pass 2 MiB as --max-request; change one and the other has to follow.
        if (round % 100 == 0) {
            text += R"({"parse":"x)" + std::string(std::size_t{3} << 20, 'y') + "\"}\n";
        }
    }
    // About 1.5 MiB, so long but within the limit: it is answered in full, with the text quoted in
    // a conversion error.
    text += R"({"parse":"x)" + std::string(std::size_t{3} << 19, '7') + "\"}\n";
    return text + R"({"format":"3ff8000000000000"})";
}

TEST(CliProcess, BatchOnThreadsWritesWhatOneJobWrites) {
    const std::string requests = MixedRequests();
    const TemporaryFile file;
    const std::string& path = file.Path();
    std::ofstream(path, std::ios::binary) << requests;
    // Must stay between the 1.5 MiB and the 3 MiB lines of MixedRequests, so that one is answered
    // and the others are refused.
    const std::vector<std::string> limit = {"--max-request", std::to_string(std::size_t{2} << 20)};
    const auto batch = [&](const char* jobs) {
        std::vector<std::string> args = limit;
        args.insert(args.end(), {"--jobs", jobs, "--batch"});
        return args;
    };
    const Outcome one = RunCli(batch("1"), path);
    ASSERT_EQ(one.exitCode, 0);
    // One answer a line, blank lines included; the 1 is for the last request, which has no '\n' to
    // count. This checks the reference before the threaded runs are held against it.
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'),
              std::count(requests.begin(), requests.end(), '\n') + 1);
    for (const char* jobs : {"2", "4"}) {
        const Outcome many = RunCli(batch(jobs), path);
        EXPECT_EQ(many.exitCode, 0);
        EXPECT_TRUE(many.out == one.out) << jobs << " jobs differ from one";
    }
    // through a pipe in pieces of every size, lines cut anywhere
    CliSession cli(batch("3"));
    // Sending needs a thread of its own. The text is far larger than a pipe holds, so if one
    // thread sent it all before reading, kvur-cli would block on its full output and the sender on
    // its full input.
    std::thread sender([&] {
        // Pieces go 1, 7, 49, 343, 2401, 16807, then 117649 % 100003 = 17646 and so on. As 100003
        // is prime and no factor of 7 or of the first piece, the size never becomes 0 and the loop
        // moves on.
        std::size_t piece = 1;
        for (std::size_t sent = 0; sent < requests.size(); sent += piece, piece = piece * 7 % 100003) {
            cli.SendBytes(std::string_view(requests).substr(sent, piece));
        }
        // Without the end of input the batch would not finish, and ReceiveRest would stop only
        // after ten seconds of silence.
        cli.CloseInput();
    });
    const std::string piped = cli.ReceiveRest();
    // Joined before Wait, so that the session is again used by one thread alone. Wait and not
    // Finish, as the input is closed already.
    sender.join();
    EXPECT_EQ(cli.Wait(), 0);
    EXPECT_TRUE(piped == one.out) << "through a pipe on 3 jobs differs from one job";
}

// Threads that cannot start leave the work to those that do; threads
// that get no memory at all give their blocks back and leave. The ones
// left answer everything, byte for byte what one job writes.
TEST(CliProcess, BatchLeavesTheWorkOfThreadsThatFailToTheOthers) {
    const TemporaryFile file;
    const std::string& path = file.Path();
    std::ofstream(path, std::ios::binary) << MixedRequests();
    const std::vector<std::string> batch = {"--max-request", std::to_string(std::size_t{2} << 20), "--batch"};
    std::vector<std::string> oneJob = batch;
    oneJob.insert(oneJob.end(), {"--jobs", "1"});
    // The reference runs with one job and without a preloaded library.
    const Outcome one = RunCli(oneJob, path);
    ASSERT_EQ(one.exitCode, 0);
    std::vector<std::string> fourJobs = batch;
    fourJobs.insert(fourJobs.end(), {"--jobs", "4"});
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitizer brings its own malloc, so the cases that depend on glibc's are left out in such
    // a build.
    constexpr bool kOwnAllocator = true;  // the sanitizer's, which the starving library does not replace
#else
    constexpr bool kOwnAllocator = false;
#endif
    // One preloaded library with the variable that steers it. The variable's text ends in '=', so
    // a count is simply appended to make the environment entry.
    struct Failing {
        const char* library;
        const char* variable;
        std::vector<const char*> counts;
        bool needsGlibcAllocator;
    };
    // The first library lets that many calls of pthread_create through and fails the rest: with
    // "0" the first call already fails, with "2" the third does.
    const Failing failures[] = {
        // none; the main thread alone; it and one, two others
        {KVUR_FAILING_THREADS, "KVUR_THREADS_THAT_START=", {"0", "1", "2", "3"}, false},
        // one of the three others, two, all three
        {KVUR_STARVING_THREADS, "KVUR_THREADS_WITHOUT_MEMORY=", {"1", "2", "3"}, true},
    };
    for (const Failing& failing : failures) {
        if (failing.needsGlibcAllocator && kOwnAllocator) {
            continue;
        }
        for (const char* count : failing.counts) {
            SCOPED_TRACE(std::string(failing.variable) + count);
            // These entries replace variables of the same name that the caller has. The last one
            // matters to AddressSanitizer alone, which otherwise refuses to start when a preloaded
            // library comes before its runtime.
            const std::vector<std::string> environment = {std::string("LD_PRELOAD=") + failing.library,
                                                          std::string(failing.variable) + count,
                                                          "ASAN_OPTIONS=verify_asan_link_order=0"};
            const Outcome outcome = RunCli(fourJobs, path, {}, kFixedLocale, environment);
            EXPECT_EQ(outcome.exitCode, 0);
            // Fewer threads are no error to the user: nothing is reported and the status stays 0.
            EXPECT_EQ(outcome.err, "");
            EXPECT_TRUE(outcome.out == one.out) << "differs from one job";
        }
    }
}

// A stop ends a batch whose reader stopped reading (its output a FIFO that
// nobody reads) at once, and what it wrote is whole answers; an answer
// longer than PIPE_BUF that the full FIFO cut is given up after a while.
TEST_P(BatchJobs, AStopEndsABatchWhoseReaderStoppedReading) {
    // With 40000 letters in it an answer is far above PIPE_BUF, which is 4096 on Linux. The system
    // may take a part of such a write, while shorter ones go into the FIFO whole or not at all.
    const std::string longText = std::string("x").append(40000, 'y');
    const struct {
        const char* name;
        std::string request;
        std::string answer;
        int count;  // the answers fill the FIFO many times over
        bool mayBeCut;
    } kinds[] = {
        {"short answers", R"({"parse":"1.5"})", R"({"value":"3fff:c000000000000000"})", 20000, false},
        {"answers of 40 KB", R"({"parse":")" + longText + "\"}",
         R"({"error":"EConvertError","message":"')" + longText + R"(' is not a valid floating point value"})", 50,
         true},
    };
    // The parameter is part of the name, so that runs for different thread counts do not meet in
    // one FIFO.
    const std::string fifo = testing::TempDir() + "kvur-cli-unread-" + GetParam();
    for (const auto& kind : kinds) {
        const TemporaryFile requests;
        {
            std::ofstream file(requests.Path(), std::ios::binary);
            for (int i = 0; i < kind.count; ++i) {
                file << kind.request << '\n';
            }
        }
        for (const Stop& stop : kStops) {
            SCOPED_TRACE(std::string(kind.name) + ", " + strsignal(stop.signal));
            // Each stop gets a fresh FIFO, as mkfifo fails when the name is taken. The first call
            // may find nothing to remove.
            unlink(fifo.c_str());
            ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
            // The reading end is opened first, and with O_NONBLOCK this returns without a writer.
            // Opened later, it would leave kvur-cli stuck in its own open, which waits for a
            // reader. It stays open during the run, so writes meet a full FIFO and not a broken
            // one.
            const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(reader, 0);
            CliSession cli(Batch(), requests.Path(), false, fifo);
            // until the FIFO is full, or ten seconds
            for (int unread = 0, last = -1, round = 0; round < 1000 && (unread != last || unread == 0); ++round) {
                // FIONREAD gives the bytes waiting in the FIFO. Two equal counts above 0, taken 10
                // ms apart, are taken to mean that it is full; 1000 rounds make the ten seconds.
                last = unread;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                ASSERT_EQ(ioctl(reader, FIONREAD, &unread), 0);
            }
            cli.Signal(stop.signal);
            // Nothing is read until the process has ended, so it cannot be the reader that sets it
            // free.
            EXPECT_EQ(cli.WaitAtMost(10), std::optional<int>(stop.exitCode)) << "still writing ten seconds on";
            std::string out;
            char chunk[4096];
            // With the writer gone, read returns 0 once the FIFO is empty, which ends the loop.
            for (ssize_t count; (count = read(reader, chunk, sizeof chunk)) > 0;) {
                out.append(chunk, static_cast<std::size_t>(count));
            }
            close(reader);
            ASSERT_FALSE(out.empty());
            std::string_view rest = out;
            int answers = 0;
            // Takes whole lines off the front; what stays in rest is the part after the last '\n',
            // empty if the output ends on a whole answer.
            for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1)) {
                ASSERT_TRUE(rest.substr(0, end) == kind.answer) << "answer " << answers;
                ++answers;
            }
            // If every request had been answered, the stop would have come too late to test
            // anything.
            EXPECT_LT(answers, kind.count);
            if (kind.mayBeCut) {
                // A cut answer has to be the beginning of the right one. An empty rest passes too,
                // for a cut need not happen.
                EXPECT_TRUE(std::string_view(kind.answer).starts_with(rest)) << "the cut answer";
            } else {
                EXPECT_EQ(rest, "") << "cut after " << out.size() << " bytes";
            }
        }
    }
    unlink(fifo.c_str());
}

// (head -n 1000 requests; cat /dev/zero) | kvur-cli --batch
TEST_P(BatchJobs, WritesTheAnswersBeforeAnEndlessLine) {
    CliSession cli(Batch());
    const std::string value = R"({"value":"3fff:c000000000000000"})";
    // A thousand of these answers take about 34 KB, less than the 64 KiB a Linux pipe holds by
    // default, so kvur-cli can write them while this test is still sending.
    std::string requests;
    for (int i = 0; i < 1000; ++i) {
        requests += R"({"parse":"1.5"})" "\n";
    }
    // in one write, so that the line that goes on is read with them
    cli.SendBytes(requests + std::string(std::size_t{1} << 20, '\0'));
    for (int i = 0; i < 1000; ++i) {
        std::optional<std::string> answer = cli.Receive();
        // The input stays open and its last line has no end, so neither can prompt the answers:
        // they must come while that line is still being read.
        ASSERT_TRUE(answer) << "answer " << i << " is held";
        ASSERT_EQ(*answer, value);
    }
    cli.Signal(SIGTERM);
    // With its input still open, the batch ends because of the signal and for no other reason.
    EXPECT_EQ(cli.Wait(), 143);
    // The unfinished line gets no answer, not even a BadRequest, when the batch is stopped.
    EXPECT_EQ(cli.ReceiveRest(), "");
}

TEST_P(BatchJobs, AStoppedBatchEndsOnAWholeAnswer) {
    // answers larger than a pipe's buffer, so that one is cut where the
    // reader has not read on
    const std::string text = std::string("x").append(40000, 'y');
    const std::string answer = R"({"error":"EConvertError","message":"')" + text +
                               R"(' is not a valid floating point value"})";
    const TemporaryFile file;
    const std::string& path = file.Path();
    // Together about 2 MB of answers, so the batch is still far from done when the signal comes.
    constexpr int kRequests = 50;
    {
        std::ofstream requests(path, std::ios::binary);
        for (int i = 0; i < kRequests; ++i) {
            requests << R"({"parse":")" << text << "\"}\n";
        }
    }
    for (const Stop& stop : kStops) {
        SCOPED_TRACE(strsignal(stop.signal));
        CliSession cli(Batch(), path);
        // One answered byte shows that the batch is at work. A read takes at most 4096 bytes, so
        // the rest of the first answer is still on its way and the pipe fills up again.
        ASSERT_TRUE(cli.ReceiveBytes(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the output pipe full again
        cli.Signal(stop.signal);
        // Unlike the test with the unread FIFO, this one reads on after the signal, so the answer
        // under way has to be completed. The result begins with the bytes that ReceiveBytes left
        // in the buffer.
        const std::string out = cli.ReceiveRest();
        EXPECT_EQ(cli.Wait(), stop.exitCode);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), '\n') << "cut after " << out.size() << " bytes";
        std::istringstream lines(out);
        int answers = 0;
        for (std::string line; std::getline(lines, line); ++answers) {
            // Checks each line in full, as a last '\n' alone would not show an answer damaged in
            // the middle. The message gives the size, not the 40 KB of text.
            ASSERT_TRUE(line == answer) << "answer " << answers << " of " << line.size() << " bytes";
        }
        // Fewer answers than requests prove that the signal, and not the end of the file, ended
        // the batch.
        EXPECT_LT(answers, kRequests);
    }
}

}  // namespace
}  // namespace kvur::cli::test
