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

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    bool AtDigit() const { return !AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9'; }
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

}  // namespace

Extended ParseNumber(std::string_view text, char separator) {
    Cursor in(text);
    in.SkipBlanks();
    const bool negative = ReadSign(in);
    const size_t bodyStart = in.Position();

    Mantissa mantissa;
    TakeDigits(in, mantissa);
    int64_t fractionDigits = 0;
    if (in.Accept(separator)) fractionDigits = TakeDigits(in, mantissa);
    if (in.Position() == bodyStart) throw InvalidNumberText(text);

    int exponent = 0;
    if (in.Accept('E') || in.Accept('e')) exponent = ReadExponent(in);
    in.SkipBlanks();
    if (!in.AtEnd() || mantissa.Overflowed()) throw InvalidNumberText(text);

    const int64_t scale = std::max(exponent - fractionDigits, kVanishingScale);
    FloatFlags flags;
    const Extended value = ScaleByPowerOfTen(mantissa.Value(), static_cast<int>(scale), flags);
    if (flags.overflow) throw InvalidNumberText(text);
    return negative ? Negate(value) : value;
}

}  // namespace kvur
