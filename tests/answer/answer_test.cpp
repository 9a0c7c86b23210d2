// SPDX-License-Identifier: MIT
#include "answer/answer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace kvur::answer {
namespace {

using nlohmann::json;

// The answer with the caller's separator, '.' unless a test gives another.
std::string Answer(std::string_view line, char separator = '.') { return AnswerRequest(line, separator); }

// Each line breaks the request format in its own way: no object, cut short, a wrong value type, an
// unknown or repeated key, keys that do not go together, a bad separator or bad UTF-8. The test
// asks only for the error's kind and some message; BadRequestSaysWhatAndWhere checks the wording.
TEST(BatchRequest, LinesThatAreNoRequestAnswerBadRequest) {
    // The views that hold a NUL byte carry an explicit length, because a view made from a plain
    // literal would end at that NUL and test a shorter line.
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
        std::string_view("{\"parse\":\"1\"}\0{\"parse\":\"x\"}", 28),  // a raw NUL after it
        R"({"parse":"1","parse":"2"})",
        R"({"a":"1","b":"1","c":"0","a":"abc"})",
        R"({"p\u0061rse":"1","parse":"2"})",
        R"({"parse":["1"]})",
        R"({"parse":{"x":"1"}})",
        R"({"parse":"1","x":[[[[[]]]]]})",
        R"({"parse":"1",})",
        R"({"parse":"1"}})",
        "\xef\xbb\xbf",
        R"({"parse":"\ude00"})",
        R"({"parse":"\u00e"})",
        R"({"parse":"\x41"})",
        "{\"parse\":\"\xc0\xaf\"}",   // overlong
        "{\"parse\":\"\xed\xa0\x80\"}",  // a surrogate in UTF-8
    };
    for (std::string_view line : lines) {
        std::string answer = Answer(line);
        SCOPED_TRACE(answer);
        json parsed = json::parse(answer);  // valid UTF-8 JSON even for invalid input
        EXPECT_EQ(parsed.at("error"), "BadRequest") << line;
        EXPECT_FALSE(parsed.at("message").get<std::string>().empty());
        // The batch answers a line with a line, so a raw newline inside an answer would shift the
        // answers after it against their requests.
        EXPECT_EQ(answer.find('\n'), std::string::npos);
    }
}

// Columns count bytes from 1. In {"parse":"1","parse":"2"} the brace is 1, the first key 2 to 8,
// the colon 9, its value 10 to 12 and the comma 13, so the second key is reported at 14.
TEST(BatchRequest, BadRequestSaysWhatAndWhere) {
    struct Case {
        // The line is an owning string because one case is put together at run time; the messages
        // are literals, which outlive the table, so views suffice for them.
        std::string line;
        std::string_view message;
    };
    const Case cases[] = {
        {"", "column 1: the line holds no request"},
        {R"(["parse","1"])", "column 1: a request is a JSON object, which opens with '{'"},
        {R"({"parse":"1","parse":"2"})", R"(column 14: "parse" is given twice)"},
        {R"({"b":"1","\u0062":"2"})", R"(column 10: "b" is given twice)"},
        {R"({"\u0063":"1","c":"2"})", R"(column 15: "c" is given twice)"},
        {R"({"d":"1"})", R"(column 2: unknown key "d")"},
        {R"({"`":"1"})", R"(column 2: unknown key "`")"},
        {R"({"C":"1"})", R"(column 2: unknown key "C")"},
        {R"({"a)", "column 2: the string is not closed"},
        {R"({"a")", "column 5: the request ends before its closing '}'"},
        {R"({"parse":[[[[[[[[)", R"(column 10: the value of "parse" must be a string)"},
        {R"({"parse":"1"} {"parse":"2"})", "column 15: text after the closing '}'"},
        {R"({"parse":"1")", "column 13: the request ends before its closing '}'"},
        {R"({"parse":"1)", "column 10: the string is not closed"},
        {"{\"parse\":\"1\xff\"}", "column 12: a string that is not valid UTF-8"},
        {"{\"parse\":\"\x1b\"}", R"(column 11: a control character in a string must be written as \u00XX)"},
        {R"({"parse" "1"})", "column 10: expected ':' after the key"},
        {R"({"parse":"1" "a":"2"})", "column 14: expected ',' or '}' after the value"},
        {R"({"Parse":"1"})", R"(column 2: unknown key "Parse")"},
        {"{\"" + std::string(65, 'k') + "\":\"1\"}", "column 2: an unknown key of 65 bytes"},
        {R"({"format":"3ff"})", R"(column 11: "format" must be 16 hex digits)"},
        {R"({"a":"1","b":"5"})", R"("a", "b" and "c" come together: "c" is missing)"},
        {R"({"parse":"1","format":"3ff0000000000000"})", R"(column 23: "format" does not go with "parse")"},
        {R"({"parse":"1","separator":"e"})",
         R"(column 26: "separator" cannot be a digit, 'e', 'E', '+', '-', a blank or a control character)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json::parse(Answer(c.line)).at("message"), c.message) << c.line;
    }
}

// The reader takes a string's plain bytes several at a time: whatever ends
// a run of them is found at every place in a word, and only there.
TEST(BatchRequest, FindsWhatEndsPlainBytesAtEveryPlace) {
    // Nine more digits follow the byte under test, so at least eight bytes remain after it and the
    // scan by whole words is the one at work.
    const std::string tail(9, '1');
    // With 0 to 16 digits before it, the byte under test takes each of the eight places in a word
    // at least twice, in the first word and in later ones.
    for (std::size_t k = 0; k < 17; ++k) {
        const std::string head = R"({"parse":")" + std::string(k, '1');
        // The byte under test comes right after head, so its column is head's length plus one: 11
        // when k is 0, as {"parse":" takes ten bytes.
        const std::string column = "column " + std::to_string(head.size() + 1) + ": ";
        SCOPED_TRACE(k);
        EXPECT_EQ(json::parse(Answer(head + "\u0032" + tail + "\"}")), json::parse(Answer(head + "2" + tail + "\"}")));
        // 0x1f is the highest control character, one below the blank, so a limit set one too low
        // shows here.
        EXPECT_EQ(json::parse(Answer(head + "\x1f" + tail + "\"}")).at("message"),
                  column + R"(a control character in a string must be written as \u00XX)");
        // 0xff occurs nowhere in UTF-8, so it must be refused at its own column whatever follows.
        EXPECT_EQ(json::parse(Answer(head + "\xff" + tail + "\"}")).at("message"),
                  column + "a string that is not valid UTF-8");
        // A valid two-byte character ends the run of ASCII but is no fault. The whole text
        // therefore goes on to the number conversion, whose message must quote it with no byte
        // lost or doubled.
        EXPECT_EQ(json::parse(Answer(head + "\xc3\xa9" + tail + "\"}")).at("message"),
                  std::string("'").append(k, '1').append("\xc3\xa9").append(tail).append(
                      "' is not a valid floating point value"));
        // After head come the digit, the quote and the brace, so the first byte of tail is the
        // fourth after head: column 14 when k is 0.
        EXPECT_EQ(json::parse(Answer(head + "2\"}" + tail)).at("message"),
                  "column " + std::to_string(head.size() + 4) + ": text after the closing '}'");
    }
}

// Where fewer than eight bytes are left, the reader scans the line's last
// eight shifted: the same lines with blanks after them, scanned eight at a
// time to the string's end, answer alike, whatever ends the string and at
// whichever of those places.
TEST(BatchRequest, ScansTheLastBytesOfALineAsTheOthers) {
    // The endings cover a closed string, a control character, a NUL (hence the explicit length),
    // good and bad UTF-8 and an escape. The last three leave the string open, so the line ends
    // while the string is still being scanned.
    const std::string_view endings[] = {
        "\"}", "\x1f\"}", std::string_view("\0\"}", 3), "\xc3\xa9\"}", "\xff\"}", "\\u0032\"}", "", "\x1f", "\xc3",
    };
    for (std::size_t k = 0; k < 17; ++k) {
        for (std::string_view ending : endings) {
            const std::string line = R"({"parse":")" + std::string(k, '1') + std::string(ending);
            SCOPED_TRACE(line);
            // Eight blanks must not change the answer. After the closing brace they are allowed;
            // in a string left open they are more content, and the fault and its column stay as
            // they were.
            EXPECT_EQ(Answer(line), Answer(line + std::string(8, ' ')));
        }
    }
}

// The values with escapes are decoded one after the other into one
// storage, a named key's decoded text dropped from it again: each value is
// still its own, wherever it stands among the others.
TEST(BatchRequest, DecodesEachValueWhereverItsEscapesStand) {
    // The values are typed in unusual forms because the report echoes them as typed: a value that
    // took in bytes of its neighbour, or lost some, would change the answer even if the number
    // stayed equal.
    const std::string plain = Answer(R"({"a":"1","b":"5e0","c":"6.5"})");
    for (std::string_view line : {
             R"({"a":"\u0031","\u0062":"\u0035e0","c":"6\u002e5"})",
             R"({"c":"6\u002e5","b":"5e\u0030","a":"1"})",
             R"({"\u0061":"1","b":"\u0035e0","\u0063":"6.5"})",
         }) {
        EXPECT_EQ(Answer(line), plain) << line;
    }
}

TEST(BatchRequest, RefusesSeparatorsThatNumbersCouldHold) {
    for (std::string_view separator : {"0", "9", "e", "E", "+", "-", " ", "\\t", "\\u0000", "\u007f"}) {
        std::string line = R"({"format":"3ff8000000000000","separator":")" + std::string(separator) + "\"}";
        EXPECT_EQ(json::parse(Answer(line)).at("error"), "BadRequest") << line;
    }
    // The last two are JSON escapes for a quote and a backslash; decoded, each is a single
    // character and may separate.
    for (std::string_view separator : {",", "'", "_", "/", "\\\"", "\\\\"}) {
        std::string line = R"({"format":"3ff8000000000000","separator":")" + std::string(separator) + "\"}";
        // 3ff8000000000000 is 1.5, so the decoded text is "1", the separator and "5": three bytes,
        // however the separator was escaped.
        EXPECT_EQ(json::parse(Answer(line)).at("text").get<std::string>().size(), 3u) << line;
    }
}

TEST(BatchRequest, AnswersTheKnownShapes) {
    struct Case {
        std::string_view line;
        std::string_view answer;
    };
    // The answers are compared byte for byte, so key order, spacing and escapes count too. For 1,
    // 5 and 6, D is 25 - 24 = 1, hence "d" is 3ff0000000000000. With b = 1e200, b*b would be
    // 1e400, beyond the largest double of about 1.8e308, so the answer is EOverflow.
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
        // a byte order mark, escaped keys and values, blanks of every kind
        {"\xef\xbb\xbf{\"p\\u0061rse\" :\t\"1\\u002e5\"\r}", R"({"value":"3fff:c000000000000000"})"},
        // what the report echoes is escaped as JSON needs it
        {R"({"a":"1","b":"2\"5","c":"1","separator":"\""})",
         R"({"a":"3ff0000000000000","b":"4004000000000000","c":"3ff0000000000000",)"
         R"("d":"4002000000000000","report":"D=2\"5*2\"5-4*1*1=2\"25","verdict":"Уравнение имеет два корня"})"},
        {R"({"a":"1","b":"2\\5","c":"1","separator":"\\"})",
         R"({"a":"3ff0000000000000","b":"4004000000000000","c":"3ff0000000000000",)"
         R"("d":"4002000000000000","report":"D=2\\5*2\\5-4*1*1=2\\25","verdict":"Уравнение имеет два корня"})"},
        // texts without escapes, and a separator that JSON escapes in D
        {R"({"a":"1","b":"1","c":"1e-1","separator":"\""})",
         R"({"a":"3ff0000000000000","b":"3ff0000000000000","c":"3fb999999999999a",)"
         R"("d":"3fe3333333333333","report":"D=1*1-4*1*1e-1=0\"6","verdict":"Уравнение имеет два корня"})"},
        {R"({"parse":"\u0000\u001f\u007f\b\f\n\r\t\/"})",
         "{\"error\":\"EConvertError\",\"message\":\"'\\u0000\\u001f\x7f\\b\\f\\n\\r\\t/' is not a valid floating point value\"}"},
        {R"({"parse":"\ud83d\ude00"})", R"({"error":"EConvertError","message":"'😀' is not a valid floating point value"})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Answer(c.line), c.answer) << c.line;
    }
}

// A separator in the request applies to that request alone: the next line, without one, is read
// with the caller's '.' again and refuses "1,5".
TEST(BatchRequest, ARequestsSeparatorHoldsForItAndTheCallersForTheRest) {
    EXPECT_EQ(Answer(R"({"parse":"1,5","separator":","})"), R"({"value":"3fff:c000000000000000"})");
    EXPECT_EQ(Answer(R"({"parse":"1,5"})"),
              R"({"error":"EConvertError","message":"'1,5' is not a valid floating point value"})");
    EXPECT_EQ(Answer(R"({"format":"4028800000000000"})", ','), R"({"text":"12,25"})");
    // The request's separator wins over the caller's: the same double, 12.25, is written with ','
    // one line above and with '.' here.
    EXPECT_EQ(Answer(R"({"format":"4028800000000000","separator":"."})", ','), R"({"text":"12.25"})");
    // the caller's separator is escaped as JSON needs it, like a request's
    EXPECT_EQ(Answer(R"({"format":"4028800000000000"})", '"'), R"({"text":"12\"25"})");
    // The typed texts contain no separator, so it first appears in D, 1 - 0.4 = 0.6, and the
    // backslash is doubled there for JSON.
    EXPECT_EQ(Answer(R"({"a":"1","b":"1","c":"1e-1"})", '\\'),
              R"({"a":"3ff0000000000000","b":"3ff0000000000000","c":"3fb999999999999a",)"
              R"("d":"3fe3333333333333","report":"D=1*1-4*1*1e-1=0\\6","verdict":"Уравнение имеет два корня"})");
}

}  // namespace
}  // namespace kvur::answer
