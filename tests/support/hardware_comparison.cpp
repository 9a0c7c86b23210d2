// SPDX-License-Identifier: MIT
#include "tests/support/hardware_comparison.h"

#include <bit>
#include <optional>

#include "evaluation/failures.h"
#include "evaluation/format_number.h"
#include "evaluation/parse_number.h"
#include "evaluation/scale.h"
#include "tests/support/hardware_reference.h"

#ifdef KVUR_X87_LONG_DOUBLE
namespace kvur::testsupport {
namespace {

// Runs one case through the software arithmetic and through the x87 reference, turns each answer
// into text and compares the texts. The numeric comparisons hand two lambdas to CompareOutcomes,
// which collects result and flags for each side; reading and writing numbers compare no flags and
// go straight to Mismatch. Comparing the bits as text instead of the values keeps −0 apart from 0
// and lets identical NaNs agree.
std::string Outcome(Extended x, FloatFlags flags) { return Hex(x) + Describe(flags); }
std::string Outcome(double d, FloatFlags flags) { return Hex(d) + Describe(flags); }

bool IsSubnormal(Extended x) { return (x.signExponent & 0x7fff) == 0 && !IsZero(x); }
bool IsSubnormal(double d) { return (std::bit_cast<uint64_t>(d) & 0x7ff0000000000000) == 0 && d != 0; }

// Runs `software` and `hardware`, both (operand, flags) → result, and compares them.
template <class Result, class Software, class Hardware>
Comparison CompareOutcomes(const std::string& input, Software software, Hardware hardware) {
    // Each side gets its own flags, so what one raises cannot show up in the other's answer.
    FloatFlags softwareFlags;
    FloatFlags hardwareFlags;
    const Result s = software(softwareFlags);
    const Result h = hardware(hardwareFlags);
    // Flags and subnormal describe the hardware's answer even on a mismatch, since it is the
    // reference.
    return {Mismatch(input, Outcome(s, softwareFlags), Outcome(h, hardwareFlags)), hardwareFlags, IsSubnormal(h)};
}

}  // namespace

std::string Mismatch(std::string_view input, std::string_view software, std::string_view hardware) {
    if (software == hardware) return "";
    return std::string(input) + " → " + std::string(software) + ", x87 gives " + std::string(hardware);
}

std::string Shown(std::string_view text) {
    // A text of 120 bytes is shown whole; one of 121 is cut and its full size follows.
    if (text.size() <= 120) return "«" + std::string(text) + "»";
    return "«" + std::string(text.substr(0, 120)) + "…» (" + std::to_string(text.size()) + " bytes)";
}

Comparison CompareBinary(BinaryOperation software, BinaryOperation hardware, Extended a, Extended b) {
    return CompareOutcomes<Extended>(
        Hex(a) + ", " + Hex(b), [&](FloatFlags& flags) { return software(a, b, flags); },
        [&](FloatFlags& flags) { return hardware(a, b, flags); });
}

Comparison CompareRoundToInteger(Extended x) {
    return CompareOutcomes<Extended>(
        Hex(x), [&](FloatFlags& flags) { return RoundToInteger(x, flags); },
        [&](FloatFlags& flags) { return HardwareRoundToInteger(x, flags); });
}

Comparison CompareDoubleFromExtended(Extended x) {
    return CompareOutcomes<double>(
        Hex(x), [&](FloatFlags& flags) { return DoubleFromExtended(x, flags); },
        [&](FloatFlags& flags) { return HardwareDoubleFromExtended(x, flags); });
}

Comparison CompareExtendedFromDouble(double d) {
    // Neither lambda touches its flags, so both sets stay as constructed and only the bits can
    // differ.
    return CompareOutcomes<Extended>(
        Hex(d), [&](FloatFlags&) { return ExtendedFromDouble(d); },
        [&](FloatFlags&) { return HardwareExtendedFromDouble(d); });
}

Comparison CompareScale(Extended x, int n) {
    return CompareOutcomes<Extended>(
        Hex(x) + " × 10^" + std::to_string(n), [&](FloatFlags& flags) { return ScaleByPowerOfTen(x, n, flags); },
        [&](FloatFlags& flags) { return HardwareScale(x, n, flags); });
}

Comparison CompareParse(std::string_view text, char separator) {
    std::string software;
    try {
        // Only EConvertError becomes an answer; any other exception leaves the comparison.
        software = Hex(ParseNumber(text, separator));
    } catch (const EConvertError&) {
        software = "EConvertError";
    }
    // nullopt stands for bad syntax and for overflow alike, so the two are not told apart here.
    const std::optional<long double> hardware = HardwareParse(text, separator);
    return {Mismatch(Shown(text) + " with " + separator, software,
                     hardware ? Hex(FromHardware(*hardware)) : "EConvertError"),
            {}};
}

Comparison CompareFormat(double value, char separator) {
    // The string from Hex has to come first: a literal plus a char would be pointer arithmetic,
    // not text.
    return {Mismatch(Hex(value) + " with " + separator, FormatNumber(value, separator),
                     HardwareFormat(value, separator)),
            {}};
}

}  // namespace kvur::testsupport
#endif
