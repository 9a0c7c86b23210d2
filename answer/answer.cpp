// SPDX-License-Identifier: MIT
#include "answer/answer.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "answer/failure_answer.h"
#include "answer/json.h"
#include "answer/request.h"
#include "answer/roots_answer.h"
#include "answer/solve_equation.h"
#include "answer/text_room.h"
#include "text/decimal_separator.h"
#include "evaluation/failures.h"
#include "evaluation/format_number.h"
#include "evaluation/parse_number.h"
#include "evaluation/report.h"

namespace kvur::answer {
namespace {

// The request's "format" as a double's bits into bits.
Refusal DoubleBitsFromHex(const Request& request, std::uint64_t& bits) {
    std::string_view hex = request.Value(Key::Format);
    const auto fault = [&] { return BadRequestAt(request.Column(Key::Format), "\"format\" must be 16 hex digits"); };
    if (hex.size() != 16) {
        return fault();
    }
    bits = 0;
    for (char digit : hex) {
        int nibble = HexDigitValue(digit);
        if (nibble < 0) {
            return fault();
        }
        bits = bits << 4 | static_cast<std::uint64_t>(nibble);
    }
    return {};
}

// The checks below are inline, as every request passes them; what they
// refuse, with the strings of its message, is out of line.

// The request's own separator, which it has, into separator.
[[gnu::noinline]] Refusal OwnSeparator(const Request& request, char& separator) {
    if (std::string_view fault = SeparatorFault(request.Value(Key::Separator)); !fault.empty()) {
        return BadRequestAt(request.Column(Key::Separator), "\"separator\" " + std::string(fault));
    }
    separator = request.Value(Key::Separator)[0];
    return {};
}

// The request's own separator in place of the caller's in separator.
Refusal SeparatorOf(const Request& request, char& separator) {
    return request.Has(Key::Separator) ? OwnSeparator(request, separator) : Refusal();
}

[[gnu::noinline]] BadRequest NotAlongside(const Request& request, Key other, std::string_view kind) {
    return BadRequestAt(request.Column(other), QuotedKeyName(other) + " does not go with " + std::string(kind));
}

// kind: the keys of the request, as the message names them.
Refusal RefuseAlongside(const Request& request, std::string_view kind, std::initializer_list<Key> others) {
    for (Key other : others) {
        if (request.Has(other)) {
            return NotAlongside(request, other, kind);
        }
    }
    return {};
}

// The answer to an evaluation through out (a TextSink, a TextCount or a
// TextCursor); report(out, piece) writes the report's pieces, close ends
// the object or leaves it open for more members. dText and the verdict are
// worked out once by the caller, as the counted writing calls this twice.
template <class Out, class WriteReportPiece>
void WriteSolution(const Solution& solution, std::string_view dText, std::string_view verdict, Out& out,
                   WriteReportPiece&& report, std::string_view close) {
    out.Append(R"({"a":")");
    AppendDoubleBits(out, solution.coefficients.a);
    out.Append(R"(","b":")");
    AppendDoubleBits(out, solution.coefficients.b);
    out.Append(R"(","c":")");
    AppendDoubleBits(out, solution.coefficients.c);
    out.Append(R"(","d":")");
    AppendDoubleBits(out, solution.discriminant);
    out.Append(R"(","report":")");
    WriteDiscriminantReport(solution.a, solution.b, solution.c, dText,
                            [&out, &report](std::string_view piece) { report(out, piece); });
    out.Append(R"(","verdict":")");
    out.Append(verdict);  // one of three fixed texts, nothing to escape
    out.Append(close);
}

// The report is the texts as they stood in the request, literals and D in
// digits and the separator: all verbatim but for an escaped text or a
// separator that JSON escapes. A verbatim answer has a size known ahead and
// is written into room made for it at once.
// With roots, the roots' members follow before the object closes.
// readings: the texts' short readings, for the roots.
[[gnu::always_inline]] inline void AppendSolution(const Solution& solution, bool textsVerbatim, const ShortReadings* readings,
                                                  TextSink& out) {
    const bool roots = readings != nullptr;
    const NumberText dText = FormatNumberText(solution.discriminant, solution.separator);
    const std::string_view verdict = solution.Verdict();
    const auto verbatim = [](auto& to, std::string_view piece) { to.Append(piece); };
    const std::string_view close = roots ? "\"" : "\"}";
    if (textsVerbatim && JsonVerbatim(solution.separator)) {
        AppendCounted(out, [&](auto& to) { WriteSolution(solution, dText.View(), verdict, to, verbatim, close); });
    } else {
        WriteSolution(solution, dText.View(), verdict, out,
                      [](TextSink& to, std::string_view piece) { AppendJsonEscaped(to, piece); }, close);
    }
    if (roots) {
        AppendRootsMembers(solution, *readings, out);
        out.Append('}');
    }
}

// "roots": true asks for the roots; false answers as without it.
bool AsksForRoots(const Request& request) { return request.Value(Key::Roots) == "true"; }

[[gnu::noinline]] BadRequest Missing(Key key) {
    return BadRequest("\"a\", \"b\" and \"c\" come together: " + QuotedKeyName(key) + " is missing");
}

// The answers below write nothing to out for a request they refuse, and
// give why.

// With the roots: the texts' short readings are kept for the exact D. Out
// of line, so that the answer without them is as it was.
[[gnu::noinline]] void AppendEvaluationWithRoots(const Request& request, char separator, TextSink& out) {
    ShortReadings readings;
    const Outcome<Solution> outcome =
        TrySolveEquation(request.Value(Key::A), request.Value(Key::B), request.Value(Key::C), separator, readings);
    if (outcome.Failed()) {
        AppendFailureAnswer(out, outcome.GetFailure());
        return;
    }
    AppendSolution(outcome.Value(), request.Verbatim(Key::A) && request.Verbatim(Key::B) && request.Verbatim(Key::C),
                   &readings, out);
}

Refusal AppendEvaluation(const Request& request, char separator, TextSink& out) {
    if (Refusal refusal = CheckEvaluation(request, separator)) {
        return refusal;
    }
    if (AsksForRoots(request)) {
        AppendEvaluationWithRoots(request, separator, out);
        return {};
    }
    const Outcome<Solution> outcome =
        TrySolveEquation(request.Value(Key::A), request.Value(Key::B), request.Value(Key::C), separator);
    if (outcome.Failed()) {
        AppendFailureAnswer(out, outcome.GetFailure());
        return {};
    }
    AppendSolution(outcome.Value(), request.Verbatim(Key::A) && request.Verbatim(Key::B) && request.Verbatim(Key::C),
                   nullptr, out);
    return {};
}

Refusal AppendParse(const Request& request, char separator, TextSink& out) {
    if (Refusal refusal = RefuseAlongside(request, R"("parse")", {Key::Format, Key::Roots})) {
        return refusal;
    }
    if (Refusal refusal = SeparatorOf(request, separator)) {
        return refusal;
    }
    const Outcome<Extended> outcome = TryParseNumber(request.Value(Key::Parse), separator);
    if (outcome.Failed()) {
        AppendFailureAnswer(out, outcome.GetFailure());
        return {};
    }
    const Extended value = outcome.Value();
    out.Append(R"({"value":")");
    AppendHexDigits(out, value.signExponent, 4);
    out.Append(':');
    AppendHexDigits(out, value.significand, 16);
    out.Append("\"}");
    return {};
}

Refusal AppendFormat(const Request& request, char separator, TextSink& out) {
    if (Refusal refusal = RefuseAlongside(request, R"("format")", {Key::Roots})) {
        return refusal;
    }
    std::uint64_t bits = 0;
    if (Refusal refusal = DoubleBitsFromHex(request, bits)) {
        return refusal;
    }
    if (Refusal refusal = SeparatorOf(request, separator)) {
        return refusal;
    }
    out.Append(R"({"text":")");
    AppendJsonEscaped(out, FormatNumberText(std::bit_cast<double>(bits), separator));
    out.Append("\"}");
    return {};
}

Refusal AppendAnswerTo(const Request& request, char separator, TextSink& out) {
    if (AsksForEvaluation(request)) {
        return AppendEvaluation(request, separator, out);
    } else if (request.Has(Key::Parse)) {
        return AppendParse(request, separator, out);
    } else if (request.Has(Key::Format)) {
        return AppendFormat(request, separator, out);
    }
    return BadRequest(R"(a request has "a", "b" and "c", or "parse", or "format")");
}

}  // namespace

bool AsksForEvaluation(const Request& request) {
    return request.Has(Key::A) || request.Has(Key::B) || request.Has(Key::C);
}

Refusal CheckEvaluation(const Request& request, char& separator) {
    for (Key key : {Key::A, Key::B, Key::C}) {
        if (!request.Has(key)) {
            return Missing(key);
        }
    }
    if (Refusal refusal = RefuseAlongside(request, R"("a", "b" and "c")", {Key::Parse, Key::Format})) {
        return refusal;
    }
    return SeparatorOf(request, separator);
}

void AppendAnswer(const Request& request, char separator, TextSink& out) {
    if (const Refusal refusal = AppendAnswerTo(request, separator, out)) {
        AppendBadRequestAnswer(out, refusal->Message());
    }
}

void AppendAnswer(std::string_view line, char separator, TextSink& out) {
    Request request;
    if (const Refusal refusal = request.Read(line)) {
        AppendBadRequestAnswer(out, refusal->Message());
        return;
    }
    AppendAnswer(request, separator, out);
}

void AppendTooLongAnswer(std::size_t limit, TextSink& out) {
    AppendBadRequestAnswer(out, "the request is longer than " + std::to_string(limit) + " bytes");
}

std::string AnswerRequest(std::string_view line, char separator) {
    TextSink out;
    AppendAnswer(line, separator, out);
    return out.Take();
}

}  // namespace kvur::answer
