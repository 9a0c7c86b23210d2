// SPDX-License-Identifier: MIT
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/usage.h"

namespace kvur::cli {
namespace {

// Checks how a list of command-line words becomes a mode, a separator, coefficients and batch
// limits, and which lists end in UsageError. The word lists stand in tables and go through Parse,
// with no program name in front, to ParseArguments. The number of threads is checked apart from
// parsing: BatchJobs takes the CPU count as an argument, so its expected results are the same on
// every machine.
Arguments Parse(std::vector<const char*> args) { return ParseArguments(args); }

// After "--" even "--help" is a coefficient, and a single dash starts one unless the word is -h or
// -j. Help and version win over a broken rest: "--help --separator" is Mode::Help although the
// separator's value is missing.
TEST(Arguments, OnlyExactOptionWordsAreOptions) {
    struct Case {
        std::vector<const char*> args;
        Mode mode;
        std::optional<char> separator;
        // Expected empty outside Mode::Evaluate, even where words such as "1" and "x" came before
        // "--help".
        std::array<std::string_view, 3> coefficients;
        // Rows are filled by position, so one that sets jobs must spell out this limit first.
        std::size_t maxRequest = kDefaultMaxRequest;
        // Without --jobs the parsed value stays empty; the count is settled later, from the CPUs.
        std::optional<unsigned> jobs = std::nullopt;
    };
    const Case cases[] = {
        {{"1", "5", "6"}, Mode::Evaluate, std::nullopt, {"1", "5", "6"}},
        {{"-1", "0", "-1e5"}, Mode::Evaluate, std::nullopt, {"-1", "0", "-1e5"}},
        {{"--separator", ",", "1", "2,5", "1"}, Mode::Evaluate, ',', {"1", "2,5", "1"}},
        {{"1", "2,5", "--separator", ",", "1"}, Mode::Evaluate, ',', {"1", "2,5", "1"}},
        {{"--", "--help", "--batch", "-"}, Mode::Evaluate, std::nullopt, {"--help", "--batch", "-"}},
        {{"-", "-sep", "-help"}, Mode::Evaluate, std::nullopt, {"-", "-sep", "-help"}},
        {{"--separator", "'", "1", "2'5", "1"}, Mode::Evaluate, '\'', {"1", "2'5", "1"}},
        {{"", " ", "x"}, Mode::Evaluate, std::nullopt, {"", " ", "x"}},
        {{"--batch"}, Mode::Batch, std::nullopt, {}},
        {{"--separator", ";", "--batch"}, Mode::Batch, ';', {}},
        {{"--max-request", "100", "--batch"}, Mode::Batch, std::nullopt, {}, 100},
        {{"--batch", "--max-request", "1"}, Mode::Batch, std::nullopt, {}, 1},
        {{"--jobs", "4", "--batch"}, Mode::Batch, std::nullopt, {}, kDefaultMaxRequest, 4},
        {{"--batch", "-j", "1024"}, Mode::Batch, std::nullopt, {}, kDefaultMaxRequest, 1024},
        {{"-j", "1", "--max-request", "9", "--batch"}, Mode::Batch, std::nullopt, {}, 9, 1},
        {{"--help"}, Mode::Help, std::nullopt, {}},
        {{"-h"}, Mode::Help, std::nullopt, {}},
        {{"1", "x", "--help", "--separator"}, Mode::Help, std::nullopt, {}},
        {{"--version"}, Mode::Version, std::nullopt, {}},
        {{"1", "2", "--version", "--frobnicate"}, Mode::Version, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // Parse takes its list by value, so the list is gone once the result is read. The result
        // may refer to the words, which are string literals here, but not into the list.
        Arguments parsed = Parse(c.args);
        EXPECT_EQ(parsed.mode, c.mode);
        EXPECT_EQ(parsed.separator, c.separator);
        EXPECT_EQ(parsed.coefficients, c.coefficients);
        EXPECT_EQ(parsed.maxRequest, c.maxRequest);
        EXPECT_EQ(parsed.jobs, c.jobs);
    }
}

TEST(Arguments, UsageErrors) {
    // A separator is one ASCII byte: both the multi-byte "٫" and the lone byte e9 are refused.
    // Repeating an option is an error even with the same value, and "--" does not let a
    // coefficient in beside --batch. The job count 1025 is one past the largest accepted above,
    // and the twenty nines overflow 64 bits, which must be refused, not wrapped.
    const std::vector<const char*> cases[] = {
        {},
        {"1", "2"},
        {"1", "2", "3", "4"},
        {"--", "1", "2"},
        {"--separator"},
        {"1", "2", "3", "--separator"},
        {"--separator", "", "1", "2", "3"},
        {"--separator", "ab", "1", "2", "3"},
        {"--separator", "٫", "1", "2", "3"},
        {"--separator", "\xe9", "1", "2", "3"},
        {"--separator", ",", "--separator", ",", "1", "2", "3"},
        {"--batch", "1"},
        {"--batch", "--", "1"},
        // no number starts with "--", so these are options misspelt
        {"--frobnicate", "1", "2", "3"},
        {"1", "2", "--sep", ","},
        {"--batch", "--Batch"},
        // a separator that a number's own text could hold
        {"--separator", "0", "1", "2", "3"},
        {"--separator", "e", "1", "2", "3"},
        {"--separator", "E", "1", "2", "3"},
        {"--separator", "+", "1", "2", "3"},
        {"--separator", "-", "1", "2", "3"},
        {"--separator", " ", "1", "2", "3"},
        {"--separator", "\t", "1", "2", "3"},
        {"--separator", "\x7f", "1", "2", "3"},
        {"--max-request", "--batch"},
        {"--max-request", "0", "--batch"},
        {"--max-request", "-1", "--batch"},
        {"--max-request", "12k", "--batch"},
        {"--max-request"},
        // each option once; the batch's with --batch only
        {"--max-request", "10", "--max-request", "10", "--batch"},
        {"--max-request", "10", "1", "2", "3"},
        {"--jobs", "2", "--jobs", "2", "--batch"},
        {"-j", "2", "--jobs", "3", "--batch"},
        {"--jobs", "2", "1", "2", "3"},
        {"-j", "2", "1", "2", "3"},
        {"--jobs", "0", "--batch"},
        {"--jobs", "-1", "--batch"},
        {"--jobs", "+1", "--batch"},
        {"--jobs", "1.5", "--batch"},
        {"--jobs", "", "--batch"},
        {"--jobs", "1025", "--batch"},
        {"--jobs", "99999999999999999999", "--batch"},
        {"--batch", "-j"},
    };
    for (const auto& args : cases) {
        // Another exception type fails too, so a number that cannot be converted has to surface as
        // UsageError.
        EXPECT_THROW(Parse(args), UsageError) << testing::PrintToString(args);
    }
}

// A batch runs on no more threads than it has CPUs: more would hold a
// block of memory each and only wait.
TEST(Arguments, BatchJobsAreCappedByTheCpus) {
    struct Case {
        std::optional<unsigned> jobs;
        unsigned cpus;
        unsigned threads;
    };
    // The result is the smaller of jobs and CPUs, kept within 1 to 1024: 16 jobs on 15 CPUs give
    // 15, no jobs on 2048 CPUs give 1024, and 3 jobs on 0 CPUs still give 1.
    const Case cases[] = {
        {4, 15, 4},   {1, 15, 1},     {15, 15, 15},  {16, 15, 15},  {1024, 15, 15},
        {std::nullopt, 15, 15},       {std::nullopt, 1, 1},          {1024, 2048, 1024},
        {std::nullopt, 2048, 1024},   {3, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BatchJobs(c.jobs, c.cpus), c.threads) << c.jobs.value_or(0) << " jobs on " << c.cpus << " CPUs";
    }
    // The real count differs between machines, so only its lower bound can be checked.
    EXPECT_GE(AvailableCpus(), 1u);
}

TEST(Arguments, HelpGivesTheDefaultLongestRequest) {
    // The parentheses are part of the search, so the default cannot match inside a longer number.
    EXPECT_NE(kUsage.find(std::string("(").append(std::to_string(kDefaultMaxRequest)).append(")")), std::string_view::npos);
}

}  // namespace
}  // namespace kvur::cli
