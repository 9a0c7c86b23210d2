/*
 * Checks AnswerRequest, which turns one request line into one line of JSON, by comparing its
 * answers with literal text. Broken lines must give a parseable BadRequest, and well-formed ones
 * an exact result or a named conversion or overflow error. The decimal separator is state outside
 * the request: the tests set it before the calls, and read it back afterwards to see that a
 * request's own separator did not stay behind.
 */
#include "cli/batch.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "evaluation/decimal_separator.h"

namespace kvur::cli {
namespace {

using nlohmann::json;

class BatchRequest : public testing::Test {
protected:
    // The last test leaves ',' set, so the separator is put back before each test; otherwise
    // results would depend on the order in which tests run.
    void SetUp() override { SetDecimalSeparator('.'); }
};

TEST_F(BatchRequest, LinesThatAreNoRequestAnswerBadRequest) {
    // A format value needs exactly 16 hex digits, so the lines with 15 and 17 are refused. The
    // last entry gives its length, 14, because a plain literal would end at the embedded NUL.
    const std::string_view lines[] = {
        "",
        "   ",
        "not json",
        R"({"parse":"1")",
        R"({"parse":"1"} {"parse":"2"})",
        R"(["parse","1"])",
        R"("1.5")",
        "null",
        "{}",
        R"({"separator":","})",
        R"({"parse":1.5})",
        R"({"parse":null})",
        R"({"a":"1","b":"5"})",
        R"({"a":"1","b":5,"c":"6"})",
        R"({"a":"1","b":"5","c":"6","d":"1"})",
        R"({"parse":"1","format":"3ff0000000000000"})",
        R"({"format":"3ff000000000000"})",
        R"({"format":"3ff00000000000000"})",
        R"({"format":"3ff000000000000g"})",
        R"({"format":" 3ff00000000000000"})",
        R"({"format":1})",
        R"({"parse":"1","separator":""})",
        R"({"parse":"1","separator":",,"})",
        R"({"parse":"1","separator":"٫"})",
        R"({"parse":"1","separator":44})",
        "{\"parse\":\"\xff\"}",            // not UTF-8
        "{\"parse\":\"\xd0\"}",            // a cut UTF-8 sequence
        R"({"parse":"\ud800"})",           // a lone surrogate
        std::string_view("{\"parse\":\"1\0\"}", 14),  // a raw control character
    };
    for (std::string_view line : lines) {
        std::string answer = AnswerRequest(line);
        SCOPED_TRACE(answer);
        // json::parse throws on malformed text, so an answer that copied the bad bytes of its
        // request unescaped fails here.
        json parsed = json::parse(answer);  // valid UTF-8 JSON even for invalid input
        EXPECT_EQ(parsed.at("error"), "BadRequest") << line;
        EXPECT_FALSE(parsed.at("message").get<std::string>().empty());
        // Answers are separated by '\n' in a batch, so one inside an answer would shift those
        // after it.
        EXPECT_EQ(answer.find('\n'), std::string::npos);
    }
}

TEST_F(BatchRequest, AnswersTheKnownShapes) {
    struct Case {
        std::string_view line;
        std::string_view answer;
    };
    // Compared as text, so key order and spacing count too. 1.5 reads as 3fff:c000000000000000
    // (exponent bias 16383, significand 1.1 in binary) but is formatted from the 64-bit
    // 3FF8000000000000. Squaring 1e200 gives 1e400, beyond a double's range of about 1.8e308.
    const Case cases[] = {
        {R"({"a":"1","b":"5","c":"6"})",
         R"({"a":"3ff0000000000000","b":"4014000000000000","c":"4018000000000000",)"
         R"("d":"3ff0000000000000","report":"D=5*5-4*1*6=1","verdict":"Уравнение имеет два корня"})"},
        {R"( { "c" : "6", "b" : "5", "a" : "1" } )",
         R"({"a":"3ff0000000000000","b":"4014000000000000","c":"4018000000000000",)"
         R"("d":"3ff0000000000000","report":"D=5*5-4*1*6=1","verdict":"Уравнение имеет два корня"})"},
        {"{\"parse\":\"1.5\"}\r", R"({"value":"3fff:c000000000000000"})"},
        {R"({"format":"3FF8000000000000"})", R"({"text":"1.5"})"},
        {R"({"parse":"x"})", R"({"error":"EConvertError","message":"'x' is not a valid floating point value"})"},
        {R"({"parse":"\"\\"})", R"({"error":"EConvertError","message":"'\"\\' is not a valid floating point value"})"},
        {R"({"parse":"é"})", R"({"error":"EConvertError","message":"'é' is not a valid floating point value"})"},
        {R"({"a":"1","b":"1e200","c":"1"})", R"({"error":"EOverflow","message":"Floating point overflow"})"},
        {R"({"a":"1","b":"x","c":"1","separator":","})",
         R"({"error":"EConvertError","message":"'x' is not a valid floating point value"})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnswerRequest(c.line), c.answer) << c.line;
    }
}

TEST_F(BatchRequest, SeparatorHoldsForItsRequestAlone) {
    EXPECT_EQ(AnswerRequest(R"({"parse":"1,5","separator":","})"), R"({"value":"3fff:c000000000000000"})");
    EXPECT_EQ(DecimalSeparator(), '.');
    // The same text that was just read as 1.5 fails here, since '.' is back in force.
    EXPECT_EQ(AnswerRequest(R"({"parse":"1,5"})"),
              R"({"error":"EConvertError","message":"'1,5' is not a valid floating point value"})");
    // also when the request fails
    AnswerRequest(R"({"a":"x","b":"1","c":"1","separator":";"})");
    EXPECT_EQ(DecimalSeparator(), '.');

    // With ',' as the default, going back to a fixed '.' after a request would show.
    // 4028800000000000 is 8 * 1.53125 = 12.25.
    SetDecimalSeparator(',');  // the default of requests without their own
    EXPECT_EQ(AnswerRequest(R"({"format":"4028800000000000"})"), R"({"text":"12,25"})");
    EXPECT_EQ(AnswerRequest(R"({"format":"4028800000000000","separator":"."})"), R"({"text":"12.25"})");
    EXPECT_EQ(DecimalSeparator(), ',');
}

}  // namespace
}  // namespace kvur::cli
