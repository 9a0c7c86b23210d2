#include "cli/batch.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "evaluation/decimal_separator.h"
#include "cli/solve_equation.h"
#include "evaluation/failures.h"
#include "evaluation/format_number.h"
#include "evaluation/parse_number.h"

namespace kvur::cli {
namespace {

using Request = nlohmann::json;
using Answer = nlohmann::ordered_json;

class BadRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Puts a request's own separator in force until the request is answered.
class SeparatorScope {
public:
    explicit SeparatorScope(std::optional<char> separator) : saved_(DecimalSeparator()) {
        if (separator) {
            SetDecimalSeparator(*separator);
        }
    }
    ~SeparatorScope() { SetDecimalSeparator(saved_); }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    char saved_;
};

std::string Hex(std::uint64_t value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (auto it = text.rbegin(); it != text.rend(); ++it, value >>= 4) {
        *it = kDigits[value & 0xf];
    }
    return text;
}

std::string DoubleHex(double value) { return Hex(std::bit_cast<std::uint64_t>(value), 16); }

std::uint64_t DoubleBitsFromHex(const std::string& hex) {
    if (hex.size() != 16) {
        throw BadRequest("\"format\" must be 16 hex digits");
    }
    std::uint64_t bits = 0;
    for (char digit : hex) {
        int nibble = digit >= '0' && digit <= '9'   ? digit - '0'
                     : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                     : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                    : -1;
        if (nibble < 0) {
            throw BadRequest("\"format\" must be 16 hex digits");
        }
        bits = bits << 4 | static_cast<std::uint64_t>(nibble);
    }
    return bits;
}

const std::string& TextField(const Request& request, const char* key) {
    auto field = request.find(key);
    if (field == request.end() || !field->is_string()) {
        throw BadRequest(std::string("\"") + key + "\" must be a string");
    }
    return field->get_ref<const std::string&>();
}

std::optional<char> SeparatorField(const Request& request) {
    if (!request.contains("separator")) {
        return std::nullopt;
    }
    const std::string& separator = TextField(request, "separator");
    if (separator.size() != 1) {
        throw BadRequest("\"separator\" must be one ASCII character");
    }
    return separator[0];
}

void RequireOnlyKeys(const Request& request, std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : request.items()) {
        if (key != "separator" && std::find(keys.begin(), keys.end(), key) == keys.end()) {
            throw BadRequest("unknown key \"" + key + "\"");
        }
    }
}

Answer EvaluationAnswer(const Request& request) {
    RequireOnlyKeys(request, {"a", "b", "c"});
    const std::string& a = TextField(request, "a");
    const std::string& b = TextField(request, "b");
    const std::string& c = TextField(request, "c");
    SeparatorScope scope(SeparatorField(request));
    Solution solution = SolveEquation(a, b, c);
    Answer answer;
    answer["a"] = DoubleHex(solution.coefficients.a);
    answer["b"] = DoubleHex(solution.coefficients.b);
    answer["c"] = DoubleHex(solution.coefficients.c);
    answer["d"] = DoubleHex(solution.discriminant);
    answer["report"] = solution.report;
    answer["verdict"] = solution.verdict;
    return answer;
}

Answer ParseAnswer(const Request& request) {
    RequireOnlyKeys(request, {"parse"});
    const std::string& text = TextField(request, "parse");
    SeparatorScope scope(SeparatorField(request));
    Extended value = ParseNumber(text);
    return {{"value", Hex(value.signExponent, 4) + ":" + Hex(value.significand, 16)}};
}

Answer FormatAnswer(const Request& request) {
    RequireOnlyKeys(request, {"format"});
    double value = std::bit_cast<double>(DoubleBitsFromHex(TextField(request, "format")));
    SeparatorScope scope(SeparatorField(request));
    return {{"text", FormatNumber(value)}};
}

Answer Dispatch(const Request& request) {
    if (!request.is_object()) {
        throw BadRequest("a request is a JSON object");
    }
    if (request.contains("a") || request.contains("b") || request.contains("c")) {
        return EvaluationAnswer(request);
    }
    if (request.contains("parse")) {
        return ParseAnswer(request);
    }
    if (request.contains("format")) {
        return FormatAnswer(request);
    }
    throw BadRequest(R"(a request has "a", "b" and "c", or "parse", or "format")");
}

Answer Failure(std::string_view className, std::string_view message) {
    return {{"error", className}, {"message", message}};
}

}  // namespace

std::string AnswerRequest(std::string_view line) {
    Answer answer;
    try {
        answer = Dispatch(Request::parse(line));
    } catch (const Exception& failure) {
        answer = Failure(failure.ClassName(), failure.Message());
    } catch (const BadRequest& bad) {
        answer = Failure("BadRequest", bad.what());
    } catch (const nlohmann::json::exception& bad) {
        answer = Failure("BadRequest", bad.what());
    }
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace kvur::cli
