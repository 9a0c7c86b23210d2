// SPDX-License-Identifier: MIT
#include "evaluation/report.h"

#include <bit>
#include <cstdint>

#include "evaluation/format_number.h"

namespace kvur {

std::string DiscriminantReport(std::string_view a, std::string_view b, std::string_view c,
                               double d, char separator) {
    std::string report;
    report.reserve(2 * b.size() + a.size() + c.size() + 8 + 22);  // the literals, a value of 22 at most
    WriteDiscriminantReport(a, b, c, d, separator, [&report](std::string_view piece) { report.append(piece); });
    return report;
}

namespace {

enum class Order { Less, Equal, Greater, Unordered };

// d against 0, read from its bits: −0 equals 0, a NaN is unordered. The
// same order as the double widened to extended and compared there, for
// every double: the widening keeps the sign, makes a NaN of exactly the
// encodings with the exponent field all ones and a fraction (their
// magnitudes lie above that of infinity, 0x7ff0…0), a zero of exactly ±0,
// and a normal nonzero value of every other one, subnormals included.
Order CompareWithZero(double d) {
    const uint64_t bits = std::bit_cast<uint64_t>(d);
    const uint64_t magnitude = bits & ~(uint64_t{1} << 63);
    if (magnitude > 0x7ff0000000000000) return Order::Unordered;
    if (magnitude == 0) return Order::Equal;
    return (bits >> 63) != 0 ? Order::Less : Order::Greater;
}

}  // namespace

Verdict VerdictOf(double d) {
    // An unordered compare (a NaN) counts as both "equal" and "less", as on
    // the x87, where the verdict's three tests in a fixed order each
    // overwrite the text before: "less" comes last, so a NaN has no roots.
    switch (CompareWithZero(d)) {
        case Order::Greater: return Verdict::TwoRoots;
        case Order::Equal: return Verdict::OneRoot;
        case Order::Less:
        case Order::Unordered: break;
    }
    return Verdict::NoRoots;
}

std::string_view VerdictText(Verdict verdict) {
    switch (verdict) {
        case Verdict::TwoRoots: return "Уравнение имеет два корня";
        case Verdict::OneRoot: return "Уравнение имеет один корень";
        case Verdict::NoRoots: break;
    }
    return "Уравнение не имеет  корней";
}

std::string_view RootVerdictText(double d) { return VerdictText(VerdictOf(d)); }

std::string RootVerdict(double d) { return std::string(RootVerdictText(d)); }

}  // namespace kvur
