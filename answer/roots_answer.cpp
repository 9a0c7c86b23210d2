// SPDX-License-Identifier: MIT
#include "answer/roots_answer.h"

#include <cstddef>
#include <string_view>

#include "answer/json.h"
#include "answer/text_room.h"
#include "evaluation/exact_discriminant.h"
#include "evaluation/format_number.h"
#include "evaluation/roots.h"

namespace kvur::answer {
namespace {

std::string_view SignText(ExactSign sign) {
    return sign == ExactSign::Negative ? "-" : sign == ExactSign::Zero ? "0" : "+";
}

// The members once everything in them is worked out, through out (a
// TextSink, a TextCount or a TextCursor); text(out, piece) writes a number's
// text inside its quotes.
template <class Out, class WriteText>
void WriteRootsMembers(const Roots& roots, const NumberText (&x)[2], const ExactDiscriminant& exact, Out& out,
                       WriteText&& text) {
    const auto count = static_cast<std::size_t>(roots.count);
    out.Append(R"(,"roots":{"kind":")");
    out.Append(RootKindName(roots.kind));
    out.Append(R"(","x":[)");
    for (std::size_t i = 0; i < count; ++i) {
        out.Append(i == 0 ? "\"" : ",\"");
        text(out, x[i].View());
        out.Append('"');
    }
    out.Append(R"(],"bits":[)");
    for (std::size_t i = 0; i < count; ++i) {
        out.Append(i == 0 ? "\"" : ",\"");
        AppendDoubleBits(out, roots.x[i]);
        out.Append('"');
    }
    out.Append(roots.overflow ? R"(],"overflow":true})" : "]}");

    if (exact.sign == ExactSign::Undecided) {
        out.Append(R"(,"exact":null)");
        return;
    }
    out.Append(R"(,"exact":{"sign":")");
    out.Append(SignText(exact.sign));
    out.Append('"');
    if (!exact.value.empty()) {
        out.Append(R"(,"d":")");
        text(out, exact.value);
        out.Append('"');
    }
    out.Append('}');
}

}  // namespace

// The numbers' texts hold digits, "-", "E" and the separator: where JSON
// takes the separator as it is, the members' size is known ahead and they
// are written into room made for them at once, as the solution's are.
void AppendRootsMembers(const Solution& solution, const ShortReadings& readings, TextSink& out) {
    const Roots roots = FindRoots(solution.coefficients, solution.discriminant, solution.extendedDiscriminant);
    NumberText x[2];
    for (int i = 0; i < roots.count; ++i) {
        x[i] = FormatNumberText(roots.x[static_cast<std::size_t>(i)], solution.separator);
    }
    const ExactDiscriminant exact = DecideExactDiscriminant(solution.a, solution.b, solution.c, solution.separator, readings);
    if (JsonVerbatim(solution.separator)) {
        const auto verbatim = [](auto& to, std::string_view piece) { to.Append(piece); };
        AppendCounted(out, [&](auto& to) { WriteRootsMembers(roots, x, exact, to, verbatim); });
    } else {
        WriteRootsMembers(roots, x, exact, out,
                          [](TextSink& to, std::string_view piece) { AppendJsonEscaped(to, piece); });
    }
}

}  // namespace kvur::answer
