// SPDX-License-Identifier: MIT
// The core from several threads at once, each with its own decimal
// separator: every thread gets the answers it would get alone. A separator
// kept anywhere but in the arguments would leak from one thread into
// another's answers.
#include <gtest/gtest.h>

#include <barrier>
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "answer/answer.h"
#include "answer/solve_equation.h"

namespace kvur::answer {
namespace {

// Each answer depends on the separator: a number read with it, one written
// with it, and a report that holds both.
constexpr std::string_view kRequests[] = {
    R"({"a":"1","b":"1","c":"1e-1"})",
    R"({"format":"4028800000000000"})",
    R"({"format":"3fb999999999999a"})",
    R"({"parse":"1.5"})",
    R"({"parse":"1,5"})",
    R"({"parse":"1;5"})",
    R"({"a":"0,5","b":"2.5","c":"1;5"})",
    R"({"format":"4028800000000000","separator":"/"})",
};
constexpr char kSeparators[] = {'.', ',', ';', '\'', '_', '/', '"', '\\'};
constexpr int kRounds = 300;

std::string Report(const Solution& solution) {
    std::string report;
    solution.WriteReport([&report](std::string_view piece) { report += piece; });
    return report;
}

// "1,5" and the like, built by appending: g++ 12 at -O3 takes the
// concatenation for an overlapping copy (-Wrestrict), a false alarm.
std::string OneAndAHalf(char separator) {
    std::string text = "1";
    text += separator;
    text += '5';
    return text;
}

TEST(Threads, EachThreadGetsTheAnswersOfItsOwnSeparator) {
    struct Alone {
        std::vector<std::string> answers;
        std::string report;
    };
    std::vector<Alone> alone;
    for (char separator : kSeparators) {
        Alone expected;
        for (std::string_view request : kRequests) {
            expected.answers.push_back(AnswerRequest(request, separator));
        }
        expected.report = Report(SolveEquation("1", "0", OneAndAHalf(separator), separator));
        alone.push_back(std::move(expected));
    }
    // Answered alone, the separators give different texts, or the test
    // could not tell them apart.
    for (std::size_t i = 1; i < alone.size(); ++i) ASSERT_NE(alone[i].answers, alone[0].answers);

    std::vector<int> mismatches(std::size(kSeparators), 0);
    std::barrier start(static_cast<std::ptrdiff_t>(std::size(kSeparators)));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < std::size(kSeparators); ++t) {
        threads.emplace_back([&, t] {
            const char separator = kSeparators[t];
            const std::string c = OneAndAHalf(separator);
            start.arrive_and_wait();
            TextSink out;
            for (int round = 0; round < kRounds; ++round) {
                for (std::size_t i = 0; i < std::size(kRequests); ++i) {
                    AppendAnswer(kRequests[i], separator, out);
                    if (out.Take() != alone[t].answers[i]) ++mismatches[t];
                }
                if (Report(SolveEquation("1", "0", c, separator)) != alone[t].report) ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t t = 0; t < std::size(kSeparators); ++t) {
        EXPECT_EQ(mismatches[t], 0) << "separator " << kSeparators[t];
    }
}

}  // namespace
}  // namespace kvur::answer
