// SPDX-License-Identifier: MIT
#include "evaluation/parse_number.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "evaluation/failures.h"
#include "evaluation/power_tables.h"
#include "evaluation/scale.h"

namespace kvur {
namespace {

// Taking exponent digits stops right after the one that brings E to this.
constexpr int kExponentLimit = 500;
// From 10^−5120 down, ScaleByPowerOfTen gives +0 whatever the mantissa; a
// longer fraction cannot change the result, so the scale is clamped here.
constexpr int64_t kVanishingScale = -5120;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    bool AtDigit() const { return !AtEnd() && IsDigit(text_[pos_]); }
    size_t Position() const { return pos_; }

    unsigned NextDigit() { return static_cast<unsigned>(text_[pos_++] - '0'); }

    bool Accept(char c) {
        if (AtEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    void SkipBlanks() {
        while (Accept(' ')) {
        }
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// The mantissa M, built as M = M × 10 + digit with both steps rounded to
// extended. While the result fits 64 bits every step is exact, so a plain
// integer carries M until the first step that would not fit; from there on
// the steps are done in extended arithmetic.
class Mantissa {
public:
    void Take(unsigned digit) {
        if (!extended_) {
            if (whole_ <= (std::numeric_limits<uint64_t>::max() - digit) / 10) {
                whole_ = whole_ * 10 + digit;
                return;
            }
            extended_ = true;
            value_ = ExtendedFromUInt64(whole_);
        }
        value_ = Add(Multiply(value_, T1[1], flags_), ExtendedFromUInt64(digit), flags_);
    }

    bool Overflowed() const { return flags_.overflow; }
    Extended Value() const { return extended_ ? value_ : ExtendedFromUInt64(whole_); }

private:
    bool extended_ = false;
    uint64_t whole_ = 0;
    Extended value_;
    FloatFlags flags_;
};

// An optional "+" or "-"; true for "-".
bool ReadSign(Cursor& in) {
    if (in.Accept('-')) return true;
    in.Accept('+');
    return false;
}

// Takes the digits at the cursor into M and gives their count. It stops at
// an overflow of M: the text fails then, and the digits left make no
// difference.
int64_t TakeDigits(Cursor& in, Mantissa& mantissa) {
    const size_t start = in.Position();
    while (in.AtDigit() && !mantissa.Overflowed()) mantissa.Take(in.NextDigit());
    return static_cast<int64_t>(in.Position() - start);
}

// The digits after "E": E = 10·E + digit until E reaches the limit, so
// «e0500» is 500 and the "0" of «e5000» is left for the caller to reject.
int ReadExponent(Cursor& in) {
    const bool negative = ReadSign(in);
    int exponent = 0;
    while (exponent < kExponentLimit && in.AtDigit()) {
        exponent = exponent * 10 + static_cast<int>(in.NextDigit());
    }
    return negative ? -exponent : exponent;
}

// A text read up to its scaling: ±M × 10^scale.
struct Reading {
    bool negative = false;
    Extended mantissa;
    int scale = 0;
};

// The reading as the syntax above describes it, for any text.
Outcome<Reading> ReadAnyNumber(std::string_view text, char separator) {
    Cursor in(text);
    in.SkipBlanks();
    const bool negative = ReadSign(in);
    const size_t bodyStart = in.Position();

    Mantissa mantissa;
    TakeDigits(in, mantissa);
    int64_t fractionDigits = 0;
    if (in.Accept(separator)) fractionDigits = TakeDigits(in, mantissa);
    if (in.Position() == bodyStart) return Failure::InvalidNumber(text);

    int exponent = 0;
    if (in.Accept('E') || in.Accept('e')) exponent = ReadExponent(in);
    in.SkipBlanks();
    if (!in.AtEnd() || mantissa.Overflowed()) return Failure::InvalidNumber(text);
    return Reading{negative, mantissa.Value(), static_cast<int>(std::max(exponent - fractionDigits, kVanishingScale))};
}

// The usual texts in one plain pass: no blanks, [+|-], at most 19 digits
// around the separator, and an exponent of at most three digits. For those
// M stays a 64-bit integer (every step exact) and E below the limit, so the
// reading is the one above; any other text gives false and is read there.
bool ReadShortNumber(std::string_view text, char separator, Reading& reading) {
    constexpr size_t kMantissaDigits = 19;
    constexpr size_t kExponentDigits = 3;
    const char* at = text.data();
    const char* const end = at + text.size();
    const auto digitsFrom = [&at, end](uint64_t& value, size_t most) {
        const char* const start = at;
        const char* const stop = start + std::min(most, static_cast<size_t>(end - start));
        uint64_t digits = value;
        const char* next = start;
        for (; next != stop && IsDigit(*next); ++next) digits = digits * 10 + static_cast<unsigned>(*next - '0');
        value = digits;
        at = next;
        return static_cast<size_t>(next - start);
    };
    reading.negative = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+')) ++at;
    const char* const bodyStart = at;
    uint64_t mantissa = 0;
    const size_t wholeDigits = digitsFrom(mantissa, kMantissaDigits);
    if (at != end && IsDigit(*at)) return false;
    size_t fractionDigits = 0;
    if (at != end && *at == separator) {
        ++at;
        fractionDigits = digitsFrom(mantissa, kMantissaDigits - wholeDigits);
    }
    if (at == bodyStart || (at != end && IsDigit(*at))) return false;
    uint64_t exponent = 0;
    bool negativeExponent = false;
    if (at != end && (*at == 'E' || *at == 'e')) {
        ++at;
        negativeExponent = at != end && *at == '-';
        if (at != end && (*at == '-' || *at == '+')) ++at;
        digitsFrom(exponent, kExponentDigits);
    }
    if (at != end) return false;
    reading.mantissa = ExtendedFromUInt64(mantissa);
    reading.scale = (negativeExponent ? -static_cast<int>(exponent) : static_cast<int>(exponent)) -
                    static_cast<int>(fractionDigits);
    return true;
}

}  // namespace

Outcome<Extended> TryParseNumber(std::string_view text, char separator) {
    Reading reading;
    if (!ReadShortNumber(text, separator, reading)) {
        const Outcome<Reading> any = ReadAnyNumber(text, separator);
        if (any.Failed()) return any.GetFailure();
        reading = any.Value();
    }
    FloatFlags flags;
    const Extended value = ScaleByPowerOfTen(reading.mantissa, reading.scale, flags);
    if (flags.overflow) return Failure::InvalidNumber(text);
    return reading.negative ? Negate(value) : value;
}

Extended ParseNumber(std::string_view text, char separator) { return TryParseNumber(text, separator).ValueOrThrow(); }

}  // namespace kvur
