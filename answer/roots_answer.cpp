// SPDX-License-Identifier: MIT
#include "answer/roots_answer.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "answer/json.h"
#include "answer/text_room.h"
#include "evaluation/exact_discriminant.h"
#include "evaluation/format_number.h"
#include "evaluation/roots.h"

namespace kvur::answer {
namespace {

// The members' fixed pieces, for both writers below.
constexpr std::string_view kKind = R"(,"roots":{"kind":")";
constexpr std::string_view kX = R"(","x":[)";
constexpr std::string_view kFirst = "\"";
constexpr std::string_view kNext = ",\"";
constexpr std::string_view kBits = R"(],"bits":[)";
constexpr std::string_view kOverflowEnd = R"(],"overflow":true})";
constexpr std::string_view kEnd = "]}";
constexpr std::string_view kExactNull = R"(,"exact":null)";
constexpr std::string_view kSign = R"(,"exact":{"sign":")";
constexpr std::string_view kD = R"(","d":")";
constexpr std::string_view kExactEnd = "\"}";

// The most the members take: the longest kind ("complex"), two numbers'
// texts (format_number.h: at most 22 characters) and their 16 hex digits,
// overflow's end, the sign and the longest exact D.
constexpr std::size_t kMostMembers = kKind.size() + 7 + kX.size() + kFirst.size() + kNext.size() + 2 * 22 + 2 +
                                     kBits.size() + kFirst.size() + kNext.size() + 2 * 16 + 2 + kOverflowEnd.size() +
                                     kSign.size() + 1 + kD.size() + kExactTextRoom + kExactEnd.size();

std::string_view SignText(ExactSign sign) {
    return sign == ExactSign::Negative ? "-" : sign == ExactSign::Zero ? "0" : "+";
}

// The general writer, piece by piece into out: for a separator that JSON
// escapes, or a sink that cannot hold the members whole. text(out, piece)
// writes a number's text inside its quotes.
template <class WriteText>
void WriteRootsMembers(const Roots& roots, const NumberText (&x)[2], ExactSignAndText exact, const char* exactText,
                       TextSink& out, WriteText&& text) {
    const auto count = static_cast<std::size_t>(roots.count);
    out.Append(kKind);
    out.Append(RootKindName(roots.kind));
    out.Append(kX);
    for (std::size_t i = 0; i < count; ++i) {
        out.Append(i == 0 ? kFirst : kNext);
        text(out, x[i].View());
        out.Append('"');
    }
    out.Append(kBits);
    for (std::size_t i = 0; i < count; ++i) {
        out.Append(i == 0 ? kFirst : kNext);
        AppendDoubleBits(out, roots.x[i]);
        out.Append('"');
    }
    out.Append(roots.overflow ? kOverflowEnd : kEnd);

    if (exact.sign == ExactSign::Undecided) {
        out.Append(kExactNull);
        return;
    }
    out.Append(kSign);
    out.Append(SignText(exact.sign));
    if (exact.size != 0) {
        out.Append(kD);
        text(out, std::string_view(exactText, exact.size));
    }
    out.Append(kExactEnd);
}

// A piece at `at`, inline (CopyPiece); the end.
KVUR_HOT_INLINE char* Put(char* at, std::string_view piece) {
    CopyPiece(at, piece.data(), piece.size());
    return at + piece.size();
}

// The fast writer: the same members in one pass through room of
// kMostMembers bytes, the exact D's text written by the decision straight
// into its place; the end. Only where the separator stands in JSON as it
// is, which makes every text verbatim (digits, "-", "E", the separator).
// tests/answer/roots_answer_test.cpp holds it to the general writer.
char* WriteVerbatimRootsMembers(const Solution& solution, const ShortReadings& readings, const Roots& roots,
                                const NumberText (&x)[2], char* at) {
    const auto count = static_cast<std::size_t>(roots.count);
    at = Put(at, kKind);
    at = Put(at, RootKindName(roots.kind));
    at = Put(at, kX);
    for (std::size_t i = 0; i < count; ++i) {
        at = Put(at, i == 0 ? kFirst : kNext);
        at = Put(at, x[i].View());
        *at++ = '"';
    }
    at = Put(at, kBits);
    for (std::size_t i = 0; i < count; ++i) {
        at = Put(at, i == 0 ? kFirst : kNext);
        const HexText bits = SixteenHexDigits(std::bit_cast<std::uint64_t>(roots.x[i]));
        at = Put(at, std::string_view(bits.digits, sizeof bits.digits));
        *at++ = '"';
    }
    at = Put(at, roots.overflow ? kOverflowEnd : kEnd);

    // ,"exact":{"sign":"S","d":"…"}: the sign is one character, so the
    // exact D's text has its place before the sign is known.
    char* const sign = Put(at, kSign);
    char* const dText = sign + 1 + kD.size();
    const ExactSignAndText exact =
        WriteExactDiscriminant(solution.a, solution.b, solution.c, solution.separator, readings, dText);
    if (exact.sign == ExactSign::Undecided) return Put(at, kExactNull);
    *sign = SignText(exact.sign)[0];
    at = sign + 1;
    if (exact.size != 0) {
        Put(at, kD);
        at = dText + exact.size;
    }
    return Put(at, kExactEnd);
}

}  // namespace

void AppendRootsMembers(const Solution& solution, const ShortReadings& readings, TextSink& out) {
    const Roots roots = FindRoots(solution.coefficients, solution.discriminant, solution.extendedDiscriminant);
    NumberText x[2];
    for (int i = 0; i < roots.count; ++i) {
        x[i] = FormatNumberText(roots.x[static_cast<std::size_t>(i)], solution.separator);
    }
    const bool verbatim = JsonVerbatim(solution.separator);
    if (char* room = verbatim ? out.Room(kMostMembers) : nullptr) {
        out.Wrote(static_cast<std::size_t>(WriteVerbatimRootsMembers(solution, readings, roots, x, room) - room));
        return;
    }
    char exactText[kExactTextRoom];
    const ExactSignAndText exact =
        WriteExactDiscriminant(solution.a, solution.b, solution.c, solution.separator, readings, exactText);
    if (verbatim) {
        WriteRootsMembers(roots, x, exact, exactText, out, [](TextSink& to, std::string_view piece) { to.Append(piece); });
    } else {
        WriteRootsMembers(roots, x, exact, exactText, out,
                          [](TextSink& to, std::string_view piece) { AppendJsonEscaped(to, piece); });
    }
}

}  // namespace kvur::answer
