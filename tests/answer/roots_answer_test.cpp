// SPDX-License-Identifier: MIT
// The batch's "roots": true: the members it adds, byte for byte, and that
// without it, with false, and on every failure the answer is the one
// without the key.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "answer/answer.h"
#include "answer/roots_answer.h"
#include "answer/solve_equation.h"
#include "answer/text_sink.h"

namespace kvur::answer {
namespace {

// The request line with "roots" added before its closing '}'.
std::string WithRoots(std::string_view line, std::string_view truth) {
    std::string with(line.substr(0, line.rfind('}')));
    return with + R"(,"roots":)" + std::string(truth) + "}";
}

TEST(RootsAnswer, AddsTheRootsAndTheExactSign) {
    struct Case {
        std::string_view line;
        std::string_view members;  // what follows the answer without the key
    };
    const Case cases[] = {
        {R"({"a":"1","b":"5","c":"6"})",
         R"(,"roots":{"kind":"two","x":["-3","-2"],"bits":["c008000000000000","c000000000000000"]},)"
         R"("exact":{"sign":"+","d":"1"})"},
        // two binary roots, exactly one
        {R"({"a":"1","b":"0.2","c":"0.01"})",
         R"(,"roots":{"kind":"two","x":["-0.100000000949784","-0.0999999990502158"],)"
         R"("bits":["bfb999999dade619","bfb9999995854d1b"]},"exact":{"sign":"0","d":"0"})"},
        {R"({"a":"1","b":"2","c":"1"})",
         R"(,"roots":{"kind":"one","x":["-1"],"bits":["bff0000000000000"]},"exact":{"sign":"0","d":"0"})"},
        {R"({"a":"1","b":"2","c":"5"})",
         R"(,"roots":{"kind":"complex","x":["-1","2"],"bits":["bff0000000000000","4000000000000000"]},)"
         R"("exact":{"sign":"-","d":"-16"})"},
        {R"({"a":"0","b":"2","c":"6"})",
         R"(,"roots":{"kind":"linear","x":["-3"],"bits":["c008000000000000"]},"exact":{"sign":"+","d":"4"})"},
        {R"({"a":"0","b":"0","c":"1"})", R"(,"roots":{"kind":"none","x":[],"bits":[]},"exact":{"sign":"0","d":"0"})"},
        {R"({"a":"0","b":"0","c":"0"})", R"(,"roots":{"kind":"all","x":[],"bits":[]},"exact":{"sign":"0","d":"0"})"},
        // a root beyond the doubles; an exact D of 320 digits, given without "d"
        {R"({"a":"1e-300","b":"1e10","c":"1"})",
         R"(,"roots":{"kind":"two","x":[],"bits":[],"overflow":true},"exact":{"sign":"+"})"},
        // the request's separator in the roots and in the exact D, escaped where JSON needs it
        {R"({"a":"1","b":"2,5","c":"1,5","separator":","})",
         R"(,"roots":{"kind":"two","x":["-1,5","-1"],"bits":["bff8000000000000","bff0000000000000"]},)"
         R"("exact":{"sign":"+","d":"0,25"})"},
        {R"({"a":"4","b":"0","c":"-1","separator":"\""})",
         R"(,"roots":{"kind":"two","x":["-0\"5","0\"5"],"bits":["bfe0000000000000","3fe0000000000000"]},)"
         R"("exact":{"sign":"+","d":"16"})"},
        {R"({"a":"1","b":"0\"1","c":"1","separator":"\""})",
         R"(,"roots":{"kind":"complex","x":["-0\"05","0\"998749217771909"],)"
         R"("bits":["bfa999999999999a","3feff5c0eb678cbf"]},"exact":{"sign":"-","d":"-3\"99"})"},
    };
    for (const Case& c : cases) {
        const std::string plain = AnswerRequest(c.line, '.');
        ASSERT_EQ(plain.back(), '}') << c.line;
        const std::string expected = plain.substr(0, plain.size() - 1) + std::string(c.members) + "}";
        const std::string answer = AnswerRequest(WithRoots(c.line, "true"), '.');
        EXPECT_EQ(answer, expected) << c.line;
        EXPECT_TRUE(nlohmann::json::accept(answer)) << answer;
    }
}

// Without the key, with false and on every failure, the answer stays as
// it was; so it does with blanks around true.
TEST(RootsAnswer, LeavesEveryOtherAnswerAsItWas) {
    const std::string_view lines[] = {
        R"({"a":"1","b":"5","c":"6"})",
        R"({"a":"1","b":"2\"5","c":"1","separator":"\""})",
        R"({"a":"x","b":"5","c":"6"})",
        R"({"a":"1","b":"1e200","c":"1"})",
        R"({"a":"1","b":"5","c":"6","separator":"e"})",
        R"({"a":"1","b":"5"})",
    };
    for (const std::string_view line : lines) {
        const std::string plain = AnswerRequest(line, '.');
        EXPECT_EQ(AnswerRequest(WithRoots(line, "false"), '.'), plain) << line;
        if (plain.starts_with(R"({"error")")) {
            EXPECT_EQ(AnswerRequest(WithRoots(line, "true"), '.'), plain) << line;
        } else {
            EXPECT_EQ(AnswerRequest(WithRoots(line, " true "), '.'), AnswerRequest(WithRoots(line, "true"), '.'));
        }
    }
}

// The key as plain bytes is passed without decoding it; written with an
// escape it takes the general reading of a key, with the same answer, and
// what only begins like it is no such key.
TEST(RootsAnswer, ReadsTheKeyAsTheGeneralReadingDoes) {
    const std::string plain = AnswerRequest(R"({"a":"1","b":"5","c":"6","roots":true})", '.');
    ASSERT_NE(plain.find(R"("exact")"), std::string::npos);
    EXPECT_EQ(AnswerRequest(R"({"a":"1","b":"5","c":"6","\u0072oots":true})", '.'), plain);
    EXPECT_EQ(AnswerRequest(R"({"roots" : true,"a":"1","b":"5","c":"6"})", '.'), plain);
    struct Case {
        std::string_view line;
        std::string_view message;
    };
    const Case cases[] = {
        {R"({"a":"1","b":"5","c":"6","rootsx":true})", R"(column 26: unknown key "rootsx")"},
        {R"({"a":"1","b":"5","c":"6","root":true})", R"(column 26: unknown key "root")"},
        {R"({"a":"1","b":"5","c":"6","roots)", R"(column 26: the string is not closed)"},
        {R"({"a":"1","b":"5","c":"6","roots")", R"(column 33: the request ends before its closing '}')"},
        {R"({"a":"1","b":"5","c":"6","roots":true,"\u0072oots":false})", R"(column 39: "roots" is given twice)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nlohmann::json::parse(AnswerRequest(c.line, '.')).at("message"), c.message) << c.line;
    }
}

TEST(RootsAnswer, RefusesWhatIsNoTruthOrGoesWithoutCoefficients) {
    struct Case {
        std::string_view line;
        std::string_view message;
    };
    const Case cases[] = {
        {R"({"a":"1","b":"5","c":"6","roots":"true"})", R"(column 34: the value of "roots" must be true or false)"},
        {R"({"a":"1","b":"5","c":"6","roots":1})", R"(column 34: the value of "roots" must be true or false)"},
        {R"({"a":"1","b":"5","c":"6","roots":null})", R"(column 34: the value of "roots" must be true or false)"},
        {R"({"a":"1","b":"5","c":"6","roots":tru})", R"(column 34: the value of "roots" must be true or false)"},
        {R"({"a":"1","b":"5","c":"6","roots":truex})", R"(column 38: expected ',' or '}' after the value)"},
        {R"({"a":"1","b":"5","c":"6","roots":true,"roots":false})", R"(column 39: "roots" is given twice)"},
        {R"({"a":"1","b":true,"c":"6"})", R"(column 14: the value of "b" must be a string)"},
        {R"({"parse":"1","roots":true})", R"(column 22: "roots" does not go with "parse")"},
        {R"({"format":"3ff0000000000000","roots":false})", R"(column 38: "roots" does not go with "format")"},
        {R"({"roots":true})", R"(a request has "a", "b" and "c", or "parse", or "format")"},
        {R"({"a":"1","b":"5","c":"6","roots":)", R"(column 34: the request ends before its closing '}')"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nlohmann::json::parse(AnswerRequest(c.line, '.')).at("message"), c.message) << c.line;
    }
}

// A sink that holds nothing and never makes room: every text goes to it
// piece by piece, so the members take the general writer.
class PieceByPieceSink : public TextSink {
public:
    PieceByPieceSink() : TextSink(0) {}
    const std::string& Sent() const { return sent_; }

private:
    void AppendPastEnd(std::string_view text) override { sent_ += text; }
    bool MakeRoom(std::size_t) override { return false; }

    std::string sent_;
};

// The members written at once into room made for the largest, the exact
// D's text by the decision in place, against the general writer's pieces.
std::string MembersAtOnce(const Solution& solution, const ShortReadings& readings) {
    TextSink out;
    AppendRootsMembers(solution, readings, out);
    return out.Take();
}
std::string MembersPieceByPiece(const Solution& solution, const ShortReadings& readings) {
    PieceByPieceSink out;
    AppendRootsMembers(solution, readings, out);
    return out.Sent();
}

// A text of the batch benchmark's kinds, or an integer of up to 19 digits,
// signs now and then.
std::string RandomCoefficient(std::mt19937_64& random) {
    std::string text = random() % 4 == 0 ? "-" : "";
    const auto kind = random() % 12;
    text += std::to_string(random() % (kind < 4 ? 100000 : kind < 10 ? 10000 : 10'000'000'000'000'000'000u));
    if (kind >= 4 && kind < 10) text += "." + std::to_string(random() % 1000000);
    if (kind >= 8 && kind < 10) text += (random() % 2 ? "e" : "E") + std::to_string(static_cast<int>(random() % 81) - 40);
    return text;
}

TEST(RootsAnswer, WritesTheMembersAtOnceAsPieceByPiece) {
    struct Texts {
        std::string a, b, c;
    };
    std::vector<Texts> texts = {
        {"1", "5", "6"},            // two
        {"1", "2", "1"},            // one
        {"1", "2", "5"},            // complex, a negative D
        {"0", "2", "6"},            // linear
        {"0", "0", "1"},            // none
        {"0", "0", "0"},            // all
        {"1e-300", "1e10", "1"},    // overflow, a long exact D
        {"1", "0.2", "0.01"},       // exactly 0
        {"5", "3", "-2.5e-40"},     // 40 significant digits
        {"5", "3", "-2.5e-41"},     // 41: no "d"
        {"1e30", "1.5", "2"},       // -7.99…E30
        {"1", "0.00001", "0"},      // 1E-10
        {"1", "0.01", "0"},         // 0.0001
        {"1", "0", "0.0000251"},    // -0.0001004: fixed from 0.0001 on
        {"1", "1e20", "1"},         // past the words: 512-bit integers
        {"1", "1e30", "1.23456789"},  // a far shift: no "d"
        {"-1e-4000", "1e-4000", "1e-4000"},  // a 5-digit exponent
        {"1", "2." + std::string(300, '0') + "1", "1"},  // heap integers, no "d"
        {"1", "2", "1." + std::string(300, '0') + "1"},  // heap integers, -4E-301
    };
    std::mt19937_64 random(20270105);
    for (int i = 0; i < 20000; ++i) texts.push_back({RandomCoefficient(random), RandomCoefficient(random), RandomCoefficient(random)});
    int compared = 0;
    for (const char separator : {'.', ','}) {
        for (Texts t : texts) {
            if (separator == ',') {
                for (std::string* text : {&t.a, &t.b, &t.c}) std::replace(text->begin(), text->end(), '.', ',');
            }
            ShortReadings readings;
            const Outcome<Solution> solution = TrySolveEquation(t.a, t.b, t.c, separator, readings);
            if (solution.Failed()) continue;
            ++compared;
            const std::string members = MembersAtOnce(solution.Value(), readings);
            EXPECT_EQ(members, MembersPieceByPiece(solution.Value(), readings)) << t.a << " " << t.b << " " << t.c;
            EXPECT_TRUE(nlohmann::json::accept("{" + members.substr(1) + "}")) << members;
        }
    }
    EXPECT_GT(compared, 39000);
}

}  // namespace
}  // namespace kvur::answer
