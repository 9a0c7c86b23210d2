// SPDX-License-Identifier: MIT
// kvur-cli run as a process, both modes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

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
        {{"abc", "1", "1"}, {1, "", "'abc' is not a valid floating point value.\n"}},
        {{"", "1", "1"}, {1, "", "'' is not a valid floating point value.\n"}},
        {{"1", "1,5", "1"}, {1, "", "'1,5' is not a valid floating point value.\n"}},
        {{"--separator", ",", "1", "1.5", "1"}, {1, "", "'1.5' is not a valid floating point value.\n"}},
        {{"1", "1e200", "1"}, {1, "", "Floating point overflow.\n"}},
        // what the message quotes reaches a terminal as text only
        {{"\x1b[2J", "1", "1"}, {1, "", "'\\x1b[2J' is not a valid floating point value.\n"}},
        {{"\xff\xd0", "1", "1"}, {1, "", "'\\xff\\xd0' is not a valid floating point value.\n"}},
        {{"й\n", "1", "1"}, {1, "", "'й\\x0a' is not a valid floating point value.\n"}},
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
    EXPECT_EQ(shortHelp.out, help.out);

    Outcome version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "kvur-cli " KVUR_VERSION "\n");
    EXPECT_EQ(version.err, "");

    const std::vector<std::string> usageErrors[] = {
        {}, {"1", "2"}, {"1", "2", "3", "4"}, {"--separator"}, {"--separator", "ab", "1", "2", "3"},
        {"--batch", "1"}, {"--frobnicate", "1", "2", "3"}, {"--separator", "e", "1", "1e1", "0"},
        {"--separator", "1", "1", "1", "1"}, {"--max-request", "0", "--batch"},
    };
    for (const auto& args : usageErrors) {
        SCOPED_TRACE(testing::PrintToString(args));
        Outcome outcome = RunCli(args);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_TRUE(outcome.err.starts_with("kvur-cli: ")) << outcome.err;
        EXPECT_NE(outcome.err.find(help.out), std::string::npos) << outcome.err;
    }
    Outcome misspelt = RunCli({"--fro\x1b[2J", "1", "2", "3"});
    EXPECT_EQ(misspelt.exitCode, 2);
    EXPECT_TRUE(misspelt.err.starts_with("kvur-cli: unknown option '--fro\\x1b[2J'\n")) << misspelt.err;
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
        ordered_json example = ordered_json::parse(line);
        examples.push_back({example.at("request").dump(), example.at("answer").dump()});
    }
    return examples;
}

TEST(CliProcess, BatchFilterAnswersEveryExample) {
    std::vector<Example> examples = Examples();
    ASSERT_GT(examples.size(), 100u);
    std::string requests = testing::TempDir() + "kvur-cli-requests.jsonl";
    {
        std::ofstream file(requests, std::ios::binary);
        for (const Example& example : examples) {
            file << example.request << '\n';
        }
        file << R"({"parse":"1.5"})";  // a last line without '\n'
    }
    Outcome outcome = RunCli({"--batch"}, requests);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, "");
    std::istringstream answers(outcome.out);
    std::string answer;
    for (const Example& example : examples) {
        ASSERT_TRUE(std::getline(answers, answer)) << "no answer to " << example.request;
        EXPECT_EQ(answer, example.answer) << example.request;
    }
    ASSERT_TRUE(std::getline(answers, answer));
    EXPECT_EQ(answer, R"({"value":"3fff:c000000000000000"})");
    EXPECT_FALSE(std::getline(answers, answer)) << "more answers than requests";
}

TEST(CliProcess, BatchAnswersOverlongLinesWithoutKeepingThem) {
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
    Outcome outcome = RunCli({"--max-request", "20", "--batch"}, requests);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, value + "\n" + value + "\n" + tooLong + "\n" + value + "\n" + tooLong + "\n" +
                               value + "\n" + tooLong + "\n");
}

TEST(CliProcess, BatchAnswersEachLineBeforeTheNextArrives) {
    CliSession cli({"--separator", ",", "--batch"});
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
        cli.Send(exchange.request);
        std::optional<std::string> answer = cli.Receive();
        ASSERT_TRUE(answer) << "no answer to " << exchange.request;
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
    const std::string lines = R"({"format":"3ff8000000000000"})" "\n" R"({"parse":"1,5","separator":","})" "\n";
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
            GTEST_SKIP() << c.locale << " was not built (localedef missing)";
        }
        const Outcome batch = RunCli({"--batch"}, requests.Path(), {}, c.locale);
        EXPECT_EQ(batch.out, R"({"text":")" + std::string(c.text) + "\"}\n" R"({"value":"3fff:c000000000000000"})" "\n");
        EXPECT_EQ(batch.exitCode, 0);
    }
    for (const char* refused : {"xx_NEWLINE.UTF-8", "xx_DIGIT.UTF-8", "xx_E.UTF-8", "xx_MINUS.UTF-8", "xx_ESC.UTF-8"}) {
        SCOPED_TRACE(refused);
        const Outcome once = RunCli({"1", "1", "0.1"}, "/dev/null", {}, refused);
        EXPECT_EQ(once.out, "D=1*1-4*1*0.1=0.6\nУравнение имеет два корня\n");
        const Outcome given = RunCli({"--separator", ";", "1", "1", "0;1"}, "/dev/null", {}, refused);
        EXPECT_EQ(given.out, "D=1*1-4*1*0;1=0;6\nУравнение имеет два корня\n");
    }
}

}  // namespace
}  // namespace kvur::cli::test
