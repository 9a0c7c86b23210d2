// SPDX-License-Identifier: MIT
#include "cli/batch.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>

#include "cli/request.h"
#include "cli/separator.h"
#include "cli/solve_equation.h"
#include "evaluation/decimal_separator.h"
#include "evaluation/failures.h"
#include "evaluation/format_number.h"
#include "evaluation/parse_number.h"

namespace kvur::cli {
namespace {

// Puts a request's own separator in force until the request is answered.
class SeparatorScope {
public:
    // The current separator is saved even when the request has none of its own, so the destructor
    // can restore it without a condition.
    explicit SeparatorScope(std::optional<char> separator) : saved_(DecimalSeparator()) {
        if (separator) {
            SetDecimalSeparator(*separator);
        }
    }
    // Runs on an exception as well, so a request that fails halfway does not leave its separator
    // to the next one.
    ~SeparatorScope() { SetDecimalSeparator(saved_); }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    char saved_;
};

constexpr char kHexDigits[] = "0123456789abcdef";

// Bytes a JSON string of the answer holds as they are: all but '"', '\'
// and the control characters. The texts are valid UTF-8 already: the
// request's strings were checked, and the rest is the program's own.
constexpr std::array<bool, 256> kVerbatim = [] {
    std::array<bool, 256> verbatim{};
    // Bytes below 0x20 keep the false they start with. Those from 0x80 up are true, since each
    // byte of a multi-byte UTF-8 character is in that range and cannot be mistaken for a quote or
    // a backslash.
    for (int byte = 0x20; byte < 0x100; ++byte) {
        verbatim[static_cast<std::size_t>(byte)] = byte != '"' && byte != '\\';
    }
    return verbatim;
}();

// text as the inside of a JSON string: "\"", "\\", "\n" and the like for
// their characters, "\u001b" for the other control characters.
void AppendEscaped(Output& out, std::string_view text) {
    // Start of the stretch not yet appended, so that plain text goes out in whole runs. For a"b,
    // the quote at 1 sends out a, moves run to 2 and appends the escape; b follows after the loop.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (kVerbatim[byte]) {
            continue;
        }
        out.Append(text.substr(run, i - run));
        run = i + 1;
        switch (byte) {
            case '"': out.Append("\\\""); break;
            case '\\': out.Append("\\\\"); break;
            case '\b': out.Append("\\b"); break;
            case '\f': out.Append("\\f"); break;
            case '\n': out.Append("\\n"); break;
            case '\r': out.Append("\\r"); break;
            case '\t': out.Append("\\t"); break;
            default: {
                // Two fixed zeros are enough, since only bytes below 0x20 get here: 0x1b gives the
                // digits 1 and b. The array has no terminating zero, hence the explicit size
                // below.
                const char escape[] = {'\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xf]};
                out.Append(std::string_view(escape, sizeof escape));
            }
        }
    }
    // When the last byte was escaped, run equals the size and substr gives an empty text, which is
    // still within its range.
    out.Append(text.substr(run));
}

// digits (even) lower-case hex digits of value, two a step.
void AppendHex(Output& out, std::uint64_t value, int digits) {
    static constexpr std::array<std::array<char, 2>, 256> kPairs = [] {
        std::array<std::array<char, 2>, 256> pairs{};
        for (std::size_t byte = 0; byte < 256; ++byte) {
            pairs[byte] = {kHexDigits[byte >> 4], kHexDigits[byte & 0xf]};
        }
        return pairs;
    }();
    char text[16];
    // Fills the text from its right end, the lowest byte first: 0x3fff with 4 digits writes ff at
    // 2, then 3f at 0. Bits above the digits asked for are dropped, and text has room for 16
    // digits at most.
    for (int i = digits - 2; i >= 0; i -= 2, value >>= 8) {
        std::memcpy(text + i, kPairs[value & 0xff].data(), 2);
    }
    out.Append(std::string_view(text, static_cast<std::size_t>(digits)));
}

void AppendDoubleHex(Output& out, double value) { AppendHex(out, std::bit_cast<std::uint64_t>(value), 16); }

std::uint64_t DoubleBitsFromHex(const Request& request) {
    std::string_view hex = request.Value(Key::Format);
    const auto fault = [&] { return BadRequestAt(request.Column(Key::Format), "\"format\" must be 16 hex digits"); };
    // The length is checked before the loop, so its 16 steps of 4 bits fill the 64 bits exactly
    // and shift no digit out.
    if (hex.size() != 16) {
        throw fault();
    }
    std::uint64_t bits = 0;
    for (char digit : hex) {
        int nibble = HexDigitValue(digit);
        if (nibble < 0) {
            throw fault();
        }
        bits = bits << 4 | static_cast<std::uint64_t>(nibble);
    }
    return bits;
}

std::optional<char> SeparatorOf(const Request& request) {
    // No value here makes SeparatorScope leave the separator in force as it is.
    if (!request.Has(Key::Separator)) {
        return std::nullopt;
    }
    std::string_view separator = request.Value(Key::Separator);
    if (std::string_view fault = SeparatorFault(separator); !fault.empty()) {
        throw BadRequestAt(request.Column(Key::Separator), "\"separator\" " + std::string(fault));
    }
    return separator[0];
}

// kind: the keys of the request, as the message names them.
void RefuseAlongside(const Request& request, std::string_view kind, std::initializer_list<Key> others) {
    // The first key of others that the request has is the one reported, so their order decides the
    // message when several are there.
    for (Key other : others) {
        if (request.Has(other)) {
            throw BadRequestAt(request.Column(other), QuotedKeyName(other) + " does not go with " + std::string(kind));
        }
    }
}

void AppendEvaluation(const Request& request, Output& out) {
    // Checked in this order, so {"c":"6"} is told that "a" is missing. There is no column to give
    // for a key that is not there.
    for (Key key : {Key::A, Key::B, Key::C}) {
        if (!request.Has(key)) {
            throw BadRequest("\"a\", \"b\" and \"c\" come together: " + QuotedKeyName(key) + " is missing");
        }
    }
    RefuseAlongside(request, R"("a", "b" and "c")", {Key::Parse, Key::Format});
    // Has to be in force before the coefficients are parsed and stay so until the report is
    // written, as the check for verbatim below reads the separator too.
    SeparatorScope scope(SeparatorOf(request));
    // Solved before the first Append: if it throws, out holds no half answer in front of the error
    // object.
    const Solution solution =
        SolveEquation(request.Value(Key::A), request.Value(Key::B), request.Value(Key::C));
    out.Append(R"({"a":")");
    AppendDoubleHex(out, solution.coefficients.a);
    out.Append(R"(","b":")");
    AppendDoubleHex(out, solution.coefficients.b);
    out.Append(R"(","c":")");
    AppendDoubleHex(out, solution.coefficients.c);
    out.Append(R"(","d":")");
    AppendDoubleHex(out, solution.discriminant);
    out.Append(R"(","report":")");
    // The report is the texts as they stood in the request, literals and
    // D in digits and the separator: all verbatim but for an escaped text
    // or a separator that JSON escapes.
    const bool verbatim = request.Verbatim(Key::A) && request.Verbatim(Key::B) &&
                          request.Verbatim(Key::C) && DecimalSeparator() != '"' &&
                          DecimalSeparator() != '\\';
    // The report arrives in pieces that go straight to out, with no string built for the whole;
    // one text that needs escaping sends all of them through AppendEscaped.
    solution.WriteReport([&out, verbatim](std::string_view piece) {
        if (verbatim) {
            out.Append(piece);
        } else {
            AppendEscaped(out, piece);
        }
    });
    out.Append(R"(","verdict":")");
    out.Append(solution.Verdict());  // one of three fixed texts, nothing to escape
    out.Append("\"}");
}

void AppendParse(const Request& request, Output& out) {
    RefuseAlongside(request, R"("parse")", {Key::Format});
    SeparatorScope scope(SeparatorOf(request));
    // As with the equation, parsing comes before the first Append, so a text that is no number
    // leaves out untouched for the error.
    const Extended value = ParseNumber(request.Value(Key::Parse));
    out.Append(R"({"value":")");
    // Sign and exponent share 16 bits, hence 4 digits: 1.5 gives 3fff, and -1.5 gives bfff with
    // the same significand.
    AppendHex(out, value.signExponent, 4);
    out.Append(':');
    AppendHex(out, value.significand, 16);
    out.Append("\"}");
}

void AppendFormat(const Request& request, Output& out) {
    // Read before the separator, so a request with both wrong is told about its hex digits. No
    // other kind of key needs refusing here, since AppendAnswerTo comes here only when there is
    // none.
    const double value = std::bit_cast<double>(DoubleBitsFromHex(request));
    SeparatorScope scope(SeparatorOf(request));
    out.Append(R"({"text":")");
    // Escaped because the number may contain the separator, which can be a character that JSON
    // escapes.
    AppendEscaped(out, FormatNumber(value));
    out.Append("\"}");
}

void AppendAnswerTo(const Request& request, Output& out) {
    // One of the three is enough to choose this kind, so that an incomplete set is told which key
    // is missing. The order of the tests matters: AppendParse refuses only "format", relying on a,
    // b and c having been ruled out here.
    if (request.Has(Key::A) || request.Has(Key::B) || request.Has(Key::C)) {
        AppendEvaluation(request, out);
    } else if (request.Has(Key::Parse)) {
        AppendParse(request, out);
    } else if (request.Has(Key::Format)) {
        AppendFormat(request, out);
    } else {
        throw BadRequest(R"(a request has "a", "b" and "c", or "parse", or "format")");
    }
}

void AppendFailure(Output& out, std::string_view className, std::string_view message) {
    out.Append(R"({"error":")");
    // Appended as it is, so a class name must hold nothing that JSON escapes; the message may
    // quote the request and is escaped.
    out.Append(className);
    out.Append(R"(","message":")");
    AppendEscaped(out, message);
    out.Append("\"}");
}

}  // namespace

void AppendAnswer(std::string_view line, Output& out) {
    try {
        Request request;
        // Inside the try, so that a malformed line is answered like a request that fails later.
        // Exceptions of types not caught below, such as an OutputError, go on to the caller.
        request.Read(line);
        AppendAnswerTo(request, out);
    } catch (const Exception& failure) {
        AppendFailure(out, failure.ClassName(), failure.Message());
    } catch (const BadRequest& bad) {
        AppendFailure(out, "BadRequest", bad.what());
    }
}

// Needs only the limit, so the caller can answer without having kept the line.
void AppendTooLongAnswer(std::size_t limit, Output& out) {
    AppendFailure(out, "BadRequest", "the request is longer than " + std::to_string(limit) + " bytes");
}

std::string AnswerRequest(std::string_view line) {
    Output out;
    AppendAnswer(line, out);
    return out.Take();
}

}  // namespace kvur::cli
