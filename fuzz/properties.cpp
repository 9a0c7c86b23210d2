// SPDX-License-Identifier: MIT
#include "fuzz/properties.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <nlohmann/json.hpp>

#include "answer/answer.h"
#include "answer/request.h"
#include "evaluation/failures.h"
#include "evaluation/format_number.h"
#include "evaluation/parse_number.h"

namespace kvur::fuzz {
namespace {

constexpr char kSeparators[] = {'.', ','};

// An accepted text has a finite value; a refused one is quoted whole.
std::string ReadingGivesValueOrWholeText(std::string_view text, char separator) {
    try {
        if (!IsFinite(ParseNumber(text, separator))) {
            return "ParseNumber accepted a text with a value that is not finite";
        }
    } catch (const EConvertError& failure) {
        if (failure.Message() != "'" + std::string(text) + "' is not a valid floating point value") {
            return "the message does not quote the whole text: " + std::string(failure.Message());
        }
    }
    return "";
}

std::string FormatReadsBack(double value, char separator) {
    const std::string text = FormatNumber(value, separator);
    if (!std::isfinite(value)) {
        const char* expected = std::isnan(value) ? "NAN" : value > 0 ? "INF" : "-INF";
        return text == expected ? "" : "FormatNumber of a non-finite value gave \"" + text + "\"";
    }
    if (text.size() > 22) {
        return "FormatNumber gave more than 22 characters: \"" + text + "\"";
    }
    Extended readBack;
    try {
        readBack = ParseNumber(text, separator);
    } catch (const EConvertError&) {
        return "ParseNumber refused FormatNumber's \"" + text + "\"";
    }
    FloatFlags flags;
    double rounded = DoubleFromExtended(readBack, flags);
    if (flags.overflow) {
        return "";
    }
    const std::string again = FormatNumber(rounded, separator);
    return again == text ? "" : "\"" + text + "\" read back formats as \"" + again + "\"";
}

std::string AnswerIsOneJsonLine(std::string_view line) {
    std::string reply;
    try {
        reply = answer::AnswerRequest(line, '.');
    } catch (...) {
        return "the batch mode threw on a line";
    }
    if (reply.find('\n') != std::string::npos) {
        return "the batch mode answered with more than one line: " + reply;
    }
    nlohmann::json parsed = nlohmann::json::parse(reply, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return "the batch mode answered with no JSON object: " + reply;
    }
    return "";
}

// The input as a line and as the text of each kind of request, so that
// the fuzzer reaches past the JSON parser.
std::string BatchAnswersEveryRequest(std::string_view input) {
    using Json = nlohmann::json;
    std::string text(input);
    const Json requests[] = {
        {{"parse", text}},
        {{"format", text}},
        {{"a", text}, {"b", text}, {"c", text}},
        {{"a", "1"}, {"b", text}, {"c", "1"}, {"separator", ","}},
    };
    std::string violation = AnswerIsOneJsonLine(input);
    for (const Json& request : requests) {
        if (!violation.empty()) {
            break;
        }
        violation = AnswerIsOneJsonLine(request.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    return violation;
}

// The JSON texts nlohmann's parser reads as one object of string values
// (JSON's true or false for "roots") with no key twice, and no other line,
// are requests to the batch's own reader, which must find the same values
// in them. (nlohmann ends the input at a NUL byte, so lines holding one are
// left out.)
constexpr answer::Key kKeys[] = {answer::Key::A,      answer::Key::B,         answer::Key::C,    answer::Key::Parse,
                                 answer::Key::Format, answer::Key::Separator, answer::Key::Roots};

// Whether the value is of the kind the reader takes for the key.
bool TakenValue(const std::string& key, const nlohmann::json& value) {
    return key == answer::KeyName(answer::Key::Roots) ? value.is_boolean() : value.is_string();
}

// The value as the reader gives it: a string's text, "true" or "false".
std::string ReadValue(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Whether the object has a key that no request knows, which the reader refuses.
bool HasUnknownKey(const nlohmann::json& object) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto named = [&](answer::Key key) { return it.key() == answer::KeyName(key); };
        if (std::none_of(std::begin(kKeys), std::end(kKeys), named)) {
            return true;
        }
    }
    return false;
}

std::string ReaderAgreesWithJsonParser(std::string_view line) {
    using Json = nlohmann::json;
    if (line.find('\0') != std::string_view::npos) {
        return "";
    }
    std::size_t keys = 0;
    const Json::parser_callback_t countKeys = [&keys](int depth, Json::parse_event_t event, Json&) {
        keys += depth == 1 && event == Json::parse_event_t::key;
        return true;
    };
    const Json parsed = Json::parse(line, countKeys, false);
    bool isRequest = parsed.is_object() && parsed.size() == keys;
    for (auto it = parsed.begin(); isRequest && it != parsed.end(); ++it) {
        isRequest = TakenValue(it.key(), *it);
    }
    answer::Request request;
    if (const answer::Refusal refusal = request.Read(line)) {
        return !isRequest || HasUnknownKey(parsed) ? "" : "the reader refused a request: " + refusal->Message();
    }
    if (!isRequest) {
        return "the reader took a line that is no object of the values it takes with each key once";
    }
    std::size_t found = 0;
    for (answer::Key key : kKeys) {
        if (request.Has(key)) {
            ++found;
            auto value = parsed.find(std::string(answer::KeyName(key)));
            if (value == parsed.end() || ReadValue(*value) != request.Value(key)) {
                return "the reader found another value for " + answer::QuotedKeyName(key);
            }
        }
    }
    return found == parsed.size() ? "" : "the reader missed a key";
}

}  // namespace

std::string PropertyViolation(std::string_view input) {
    std::string violation;
    for (char separator : kSeparators) {
        if (violation.empty()) {
            violation = ReadingGivesValueOrWholeText(input, separator);
        }
        if (violation.empty() && input.size() >= sizeof(double)) {
            std::uint64_t bits;
            std::memcpy(&bits, input.data(), sizeof bits);
            violation = FormatReadsBack(std::bit_cast<double>(bits), separator);
        }
    }
    if (violation.empty()) {
        violation = ReaderAgreesWithJsonParser(input);
    }
    return violation.empty() ? BatchAnswersEveryRequest(input) : violation;
}

}  // namespace kvur::fuzz
