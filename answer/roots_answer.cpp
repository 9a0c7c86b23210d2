// SPDX-License-Identifier: MIT
#include "answer/roots_answer.h"

#include <cstddef>
#include <string_view>

#include "answer/json.h"
#include "evaluation/exact_discriminant.h"
#include "evaluation/format_number.h"
#include "evaluation/roots.h"

namespace kvur::answer {
namespace {

std::string_view SignText(ExactSign sign) {
    return sign == ExactSign::Negative ? "-" : sign == ExactSign::Zero ? "0" : "+";
}

// ["x₁","x₂"] of the values, each through write(out, value).
template <class Write>
void AppendList(const Roots& roots, TextSink& out, Write&& write) {
    out.Append('[');
    for (std::size_t i = 0; i < static_cast<std::size_t>(roots.count); ++i) {
        out.Append(i == 0 ? "\"" : ",\"");
        write(roots.x[i]);
        out.Append('"');
    }
    out.Append(']');
}

}  // namespace

void AppendRootsMembers(const Solution& solution, TextSink& out) {
    const Roots roots = FindRoots(solution.coefficients, solution.discriminant);
    out.Append(R"(,"roots":{"kind":")");
    out.Append(RootKindName(roots.kind));
    out.Append(R"(","x":)");
    AppendList(roots, out, [&](double x) { AppendJsonEscaped(out, FormatNumberText(x, solution.separator)); });
    out.Append(R"(,"bits":)");
    AppendList(roots, out, [&](double x) { AppendDoubleBits(out, x); });
    if (roots.overflow) out.Append(R"(,"overflow":true)");
    out.Append('}');

    const ExactDiscriminant exact = DecideExactDiscriminant(solution.a, solution.b, solution.c, solution.separator);
    if (exact.sign == ExactSign::Undecided) {
        out.Append(R"(,"exact":null)");
        return;
    }
    out.Append(R"(,"exact":{"sign":")");
    out.Append(SignText(exact.sign));
    out.Append('"');
    if (!exact.value.empty()) {
        out.Append(R"(,"d":")");
        AppendJsonEscaped(out, exact.value);
        out.Append('"');
    }
    out.Append('}');
}

}  // namespace kvur::answer
