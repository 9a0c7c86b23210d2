// SPDX-License-Identifier: MIT
// The batch's "roots": true: the members it adds, byte for byte, and that
// without it, with false, and on every failure the answer is the one
// without the key.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "answer/answer.h"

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

}  // namespace
}  // namespace kvur::answer
