#include "fuzz/properties.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <nlohmann/json.hpp>

#include "cli/batch.h"
#include "evaluation/decimal_separator.h"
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
    std::string answer;
    try {
        answer = cli::AnswerRequest(line);
    } catch (...) {
        return "the batch mode threw on a line";
    }
    if (answer.find('\n') != std::string::npos) {
        return "the batch mode answered with more than one line: " + answer;
    }
    nlohmann::json parsed = nlohmann::json::parse(answer, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return "the batch mode answered with no JSON object: " + answer;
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

}  // namespace

std::string PropertyViolation(std::string_view input) {
    SetDecimalSeparator('.');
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
    return violation.empty() ? BatchAnswersEveryRequest(input) : violation;
}

}  // namespace kvur::fuzz
