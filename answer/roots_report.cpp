// SPDX-License-Identifier: MIT
#include "answer/roots_report.h"

#include <limits>
#include <optional>
#include <string_view>

#include "evaluation/format_number.h"
#include "evaluation/parse_number.h"

namespace kvur::answer {
namespace {

// The kinds a quadratic's roots can have, in the words of the notes.
std::string_view KindWords(RootKind kind) {
    switch (kind) {
    case RootKind::Two: return "уравнение имеет два корня";
    case RootKind::One: return "уравнение имеет один корень";
    default: return "уравнение не имеет действительных корней";
    }
}

RootKind KindOfSign(ExactSign sign) {
    return sign == ExactSign::Positive ? RootKind::Two : sign == ExactSign::Zero ? RootKind::One : RootKind::Complex;
}

std::string RootsText(const Roots& roots, const std::vector<std::string>& x, char separator) {
    if (roots.overflow) {
        const std::string beyond = "корни больше " + FormatNumber(std::numeric_limits<double>::max(), separator) +
                                   " по модулю: их значения вне диапазона чисел";
        return roots.kind == RootKind::Linear ? "a = 0: " + beyond : beyond;
    }
    switch (roots.kind) {
    case RootKind::Two: return "x₁ = " + x[0] + "; x₂ = " + x[1];
    case RootKind::One: return "x = " + x[0];
    case RootKind::Complex: return roots.x[0] == 0 ? "x = ±" + x[1] + "i" : "x = " + x[0] + " ± " + x[1] + "i";
    case RootKind::Linear: return "a = 0: x = " + x[0];
    case RootKind::None: return "a = b = 0, c ≠ 0: решений нет";
    case RootKind::All: return "a = b = c = 0: x — любое число";
    }
    return "";
}

// Whether the text, as the reading's own scan splits it, has a nonzero
// digit: "1e-400" and "-0.0001" have, "0", "0.0" and "-0e5" have not.
bool WrittenNonzero(std::string_view text, char separator) {
    const std::optional<NumberPieces> pieces = ScanNumber(text, separator);
    const auto nonzero = [](std::string_view digits) { return digits.find_first_not_of('0') != std::string_view::npos; };
    return pieces && (nonzero(pieces->whole) || nonzero(pieces->fraction));
}

// The note where the equation as typed is another than the doubles': an a
// too small for them, read as 0, which makes the roots linear; or the exact
// D's sign giving another kind than the binary D. An a read as 0 gives no
// quadratic kind, so the two never meet.
std::string ExactNote(const Solution& solution, const Roots& roots, const ExactDiscriminant& exact) {
    if (solution.coefficients.a == 0 && WrittenNonzero(solution.a, solution.separator)) {
        return "Точно a ≠ 0: a по модулю меньше наименьшего числа double и прочитано как 0";
    }
    const bool quadratic = roots.kind == RootKind::Two || roots.kind == RootKind::One || roots.kind == RootKind::Complex;
    if (!quadratic || exact.sign == ExactSign::Undecided || KindOfSign(exact.sign) == roots.kind) return "";
    const std::string relation = exact.sign == ExactSign::Positive ? " > 0" : exact.sign == ExactSign::Zero ? " = 0" : " < 0";
    // The exact D itself where it is short, else its sign.
    std::string note = exact.value.empty() ? "Точно D" + relation : "Точно D = " + exact.value;
    note += ": " + std::string(KindWords(KindOfSign(exact.sign)));
    if (exact.sign == ExactSign::Zero) {
        // The double root of the read doubles, -b/(2a).
        note += " x = " + FormatNumber(FindRoots(solution.coefficients, 0).x[0], solution.separator);
    }
    return note;
}

std::string Working(const Solution& solution, const Roots& roots) {
    const char separator = solution.separator;
    const Coefficients& k = solution.coefficients;
    const std::string minusB = FormatNumber(-k.b, separator);
    const std::string twoA = "(2*" + FormatNumber(k.a, separator) + ")";
    switch (roots.kind) {
    case RootKind::Two: return "x = (-b ± √D)/(2a) = (" + minusB + " ± √" + FormatNumber(solution.discriminant, separator) + ")/" + twoA;
    case RootKind::One: return "x = -b/(2a) = " + minusB + "/" + twoA;
    case RootKind::Complex:
        return "x = (-b ± i√(-D))/(2a) = (" + minusB + " ± i√" + FormatNumber(-solution.discriminant, separator) + ")/" +
               twoA;
    case RootKind::Linear: return "x = -c/b = " + FormatNumber(-k.c, separator) + "/" + FormatNumber(k.b, separator);
    default: return "";
    }
}

}  // namespace

RootsReport ExplainRoots(const Solution& solution) {
    RootsReport report;
    report.roots = FindRoots(solution.coefficients, solution.discriminant);
    report.vertex = FindVertex(solution.coefficients);
    report.exact = DecideExactDiscriminant(solution.a, solution.b, solution.c, solution.separator);
    for (int i = 0; i < report.roots.count; ++i) {
        report.x.push_back(FormatNumber(report.roots.x[static_cast<std::size_t>(i)], solution.separator));
    }
    report.rootsText = RootsText(report.roots, report.x, solution.separator);
    report.exactNote = ExactNote(solution, report.roots, report.exact);
    report.working = Working(solution, report.roots);
    return report;
}

}  // namespace kvur::answer
