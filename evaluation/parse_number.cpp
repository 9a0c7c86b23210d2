// SPDX-License-Identifier: MIT
#include "evaluation/parse_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "evaluation/failures.h"
#include "evaluation/hot_inline.h"
#include "evaluation/power_tables.h"
#include "evaluation/scale.h"
#include "evaluation/uint128.h"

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

// Whether m × 10 + digit still fits 64 bits, m ≤ (2^64 − 1 − digit) / 10,
// put without that division: natively the compiler makes it a product, but
// WebAssembly has no 64-bit multiply-high and divides, once a digit. With
// 2^64 − 1 = 10 · kMostTenth + 5, an m below kMostTenth takes any digit
// (m · 10 + 9 ≤ 10 · kMostTenth − 1), kMostTenth a digit up to 5, and a
// larger m none ((kMostTenth + 1) · 10 > 2^64 − 1).
//   (1844674407370955161, 5) → true     (1844674407370955161, 6) → false
constexpr uint64_t kMostTenth = std::numeric_limits<uint64_t>::max() / 10;
constexpr bool FitsAnotherDigit(uint64_t m, unsigned digit) {
    return m < kMostTenth || (m == kMostTenth && digit <= std::numeric_limits<uint64_t>::max() % 10);
}
// The division's form, around the edge and at both ends, for every digit.
constexpr bool FitsAsTheDivisionSays() {
    for (const uint64_t m : {uint64_t{0}, kMostTenth - 2, kMostTenth - 1, kMostTenth, kMostTenth + 1,
                             kMostTenth + 2, std::numeric_limits<uint64_t>::max()}) {
        for (unsigned digit = 0; digit <= 9; ++digit) {
            if (FitsAnotherDigit(m, digit) != (m <= (std::numeric_limits<uint64_t>::max() - digit) / 10)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(FitsAsTheDivisionSays());

// The mantissa M, built as M = M × 10 + digit with both steps rounded to
// extended. While the result fits 64 bits every step is exact, so a plain
// integer carries M until the first step that would not fit; from there on
// the steps are done in extended arithmetic.
class Mantissa {
public:
    // Takes the digits into M. It stops at an overflow of M: the text fails
    // then, and the digits left make no difference. The integer is carried
    // in a local, not through the mantissa's memory at every digit.
    void Take(std::string_view digits) {
        size_t i = 0;
        if (!extended_) {
            uint64_t whole = whole_;
            for (; i < digits.size() && FitsAnotherDigit(whole, DigitAt(digits, i)); ++i) {
                whole = whole * 10 + DigitAt(digits, i);
            }
            whole_ = whole;
            if (i == digits.size()) return;
            extended_ = true;
            value_ = ExtendedFromUInt64(whole_);
        }
        for (; i < digits.size() && !Overflowed(); ++i) {
            value_ = Add(Multiply(value_, T1[1], flags_), ExtendedFromUInt64(DigitAt(digits, i)), flags_);
        }
    }

    bool Overflowed() const { return flags_.overflow; }
    Extended Value() const { return extended_ ? value_ : ExtendedFromUInt64(whole_); }

private:
    static unsigned DigitAt(std::string_view digits, size_t i) { return static_cast<unsigned>(digits[i] - '0'); }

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

// The digits at the cursor, skipped over.
std::string_view SkipDigits(Cursor& in, std::string_view text) {
    const size_t start = in.Position();
    while (in.AtDigit()) in.NextDigit();
    return text.substr(start, in.Position() - start);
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
    const std::optional<NumberPieces> pieces = ScanNumber(text, separator);
    if (!pieces) return Failure::InvalidNumber(text);
    Mantissa mantissa;
    mantissa.Take(pieces->whole);
    mantissa.Take(pieces->fraction);
    if (mantissa.Overflowed()) return Failure::InvalidNumber(text);
    const int64_t scale = pieces->exponent - static_cast<int64_t>(pieces->fraction.size());
    return Reading{pieces->negative, mantissa.Value(), static_cast<int>(std::max(scale, kVanishingScale))};
}

// A text of at most 16 bytes as one 128-bit number, byte i at bits 8i to
// 8i + 7 and zeros past its end: any eight bytes of it are one shift away,
// and none is read from outside the text.
//   "12.5" → 0x352e3231
class PackedText {
public:
    static constexpr size_t kMostBytes = 16;

    explicit PackedText(std::string_view text) {
        const char* const at = text.data();
        const size_t size = text.size();
        if (size >= 8) {
            // The last eight bytes, moved down past the ones the first eight hold.
            const uint64_t high = size == 8 ? 0 : Load<8>(at + size - 8) >> (8 * (16 - size));
            bytes_ = UInt128::FromHalves(high, Load<8>(at));
        } else if (size >= 4) {
            // Two overlapping halves; the bytes in both are the same.
            bytes_ = Load<4>(at) | Load<4>(at + size - 4) << (8 * (size - 4));
        } else if (size >= 2) {
            bytes_ = Load<2>(at) | Load<2>(at + size - 2) << (8 * (size - 2));
        } else {
            bytes_ = size == 0 ? 0 : Load<1>(at);
        }
    }

    // The eight bytes from i on, i < kMostBytes, the first in the lowest.
    uint64_t EightFrom(size_t i) const { return bytes_.LowShiftedRight(static_cast<int>(8 * i)); }

private:
    // n bytes as a little-endian number, on any machine: one load where the
    // first byte is the lowest already.
    template <size_t n>
    static uint64_t Load(const char* at) {
        uint64_t word = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&word, at, n);
        } else {
            for (size_t i = 0; i < n; ++i) word |= uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
        }
        return word;
    }

    UInt128 bytes_;
};

constexpr uint64_t kEachByte = 0x0101010101010101;

// How many of the eight bytes, from the lowest, are digits before the first
// other one. With each byte x ^ '0', a digit is 0 … 9: bit 7 of x | (x +
// 0x76) is set just for the others, as a byte of 10 … 0x7f reaches 0x80 and
// one from 0x80 has it already. A byte's carry reaches only the bytes above
// it, so the lowest mark is right.
//   "12.5" → 2     "12345678" → 8
unsigned DigitCount(uint64_t eight) {
    const uint64_t x = eight ^ (kEachByte * '0');
    const uint64_t marks = (x | (x + kEachByte * 0x76)) & (kEachByte * 0x80);
    return static_cast<unsigned>(std::countr_zero(marks)) / 8;  // 8 when none is marked
}

// The number the lowest `count` bytes write in digits, count ≤ 8. The digits
// are moved up so that the last is the highest byte (zeros below are leading
// zeros), then joined in pairs, fours and the eight: each step multiplies
// the higher digits of a lane by its power of ten and adds the lower ones,
// and no lane's sum (at most 99, 9999, 99999999) reaches the next lane.
//   ("12.5", 2) → 12
uint64_t DigitsValue(uint64_t eight, unsigned count) {
    if (count == 0) return 0;
    uint64_t digits = (eight ^ (kEachByte * '0')) << (8 * (8 - count));
    digits = (digits * 10 + (digits >> 8)) & 0x00ff00ff00ff00ff;
    digits = (digits * 100 + (digits >> 16)) & 0x0000ffff0000ffff;
    return (digits & 0xffffffff) * 10000 + (digits >> 32);
}

constexpr std::array<uint64_t, 9> kPowersOfTen = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The digits of a text from some place on, taken after those of `value`.
struct DigitRun {
    uint64_t value = 0;  // value × 10^count + the run's own value
    size_t count = 0;
    uint64_t rest = 0;  // the bytes after the run that its last eight held, the first in the lowest
};

// The digits of `text` from `at` on, eight at a time, joined to `value`.
// A text holds at most 16 digits, so the value stays below 10^16 when
// `value` and the run together have no more. Always inlined: GCC would call
// it, and its run come back through memory (bench/instructions.sh: 6
// instructions a line more).
[[gnu::always_inline]] inline DigitRun ReadDigits(const PackedText& text, size_t at, uint64_t value) {
    DigitRun run{value};
    unsigned taken = 8;
    while (taken == 8 && at + run.count < PackedText::kMostBytes) {
        const uint64_t eight = text.EightFrom(at + run.count);
        taken = DigitCount(eight);
        run.value = run.value * kPowersOfTen[taken] + DigitsValue(eight, taken);
        run.count += taken;
        run.rest = taken == 8 ? 0 : eight >> (8 * taken);
    }
    return run;
}

// The byte that a run's rest begins with.
unsigned FirstOf(uint64_t bytes) { return static_cast<unsigned>(bytes & 0xff); }

// The usual texts, up to 16 bytes, a run of digits at a time: no blanks,
// [+|-], digits around the separator, and an exponent of at most three
// digits. For those M, below 10^16, is a 64-bit integer (every step of the
// digit-by-digit reading exact) and E stays below the limit, so the reading
// is the one above; any other text gives false and is read there.
// Always inlined in both callers (natively, hot_inline.h): called,
// TryParseNumber, which every text passes, would take some 25
// instructions more a text (bench/instructions.sh).
KVUR_HOT_INLINE bool ReadShortNumber(std::string_view text, char separator, ShortNumber& reading) {
    constexpr size_t kExponentDigits = 3;
    if (text.size() > PackedText::kMostBytes) return false;
    const PackedText packed(text);
    const size_t end = text.size();

    const unsigned first = FirstOf(packed.EightFrom(0));
    reading.negative = first == '-';
    const size_t bodyStart = first == '-' || first == '+' ? 1 : 0;
    DigitRun mantissa = ReadDigits(packed, bodyStart, 0);
    size_t at = bodyStart + mantissa.count;
    size_t fractionDigits = 0;
    if (at < end && FirstOf(mantissa.rest) == static_cast<unsigned char>(separator)) {
        ++at;
        mantissa = ReadDigits(packed, at, mantissa.value);
        fractionDigits = mantissa.count;
        at += fractionDigits;
    }
    if (at == bodyStart) return false;
    int exponent = 0;
    if (at < end && (FirstOf(mantissa.rest) == 'E' || FirstOf(mantissa.rest) == 'e')) {
        ++at;
        const unsigned sign = at < end ? FirstOf(packed.EightFrom(at)) : 0;
        if (sign == '-' || sign == '+') ++at;
        const DigitRun digits = ReadDigits(packed, at, 0);
        if (digits.count > kExponentDigits) return false;
        at += digits.count;
        exponent = sign == '-' ? -static_cast<int>(digits.value) : static_cast<int>(digits.value);
    }
    if (at != end) return false;
    reading.whole = mantissa.value;
    reading.scale = exponent - static_cast<int>(fractionDigits);
    return true;
}

}  // namespace

std::optional<NumberPieces> ScanNumber(std::string_view text, char separator) {
    Cursor in(text);
    in.SkipBlanks();
    NumberPieces pieces;
    pieces.negative = ReadSign(in);
    const size_t bodyStart = in.Position();
    pieces.whole = SkipDigits(in, text);
    if (in.Accept(separator)) pieces.fraction = SkipDigits(in, text);
    if (in.Position() == bodyStart) return std::nullopt;
    if (in.Accept('E') || in.Accept('e')) pieces.exponent = ReadExponent(in);
    in.SkipBlanks();
    if (!in.AtEnd()) return std::nullopt;
    return pieces;
}

std::optional<ShortNumber> ScanShortNumber(std::string_view text, char separator) {
    ShortNumber number;
    if (!ReadShortNumber(text, separator, number)) return std::nullopt;
    return number;
}

namespace {

// The reading, the short one handed to keep(reading) where it takes the
// text. Always inlined (natively): each TryParseNumber keeps it in place.
template <class Keep>
KVUR_HOT_INLINE Outcome<Extended> ParseKeeping(std::string_view text, char separator, Keep&& keep) {
    FloatFlags flags;
    ShortNumber plain;
    if (ReadShortNumber(text, separator, plain)) {
        keep(plain);
        // At most 10^16 × 10^999, far within the range: no overflow.
        const Extended value = ScaleWholeByPowerOfTen(plain.whole, plain.scale, flags);
        return plain.negative ? Negate(value) : value;
    }
    const Outcome<Reading> any = ReadAnyNumber(text, separator);
    if (any.Failed()) return any.GetFailure();
    const Reading& reading = any.Value();
    const Extended value = ScaleByPowerOfTen(reading.mantissa, reading.scale, flags);
    if (flags.overflow) return Failure::InvalidNumber(text);
    return reading.negative ? Negate(value) : value;
}

}  // namespace

Outcome<Extended> TryParseNumber(std::string_view text, char separator) {
    return ParseKeeping(text, separator, [](const ShortNumber&) {});
}

Outcome<Extended> TryParseNumber(std::string_view text, char separator, std::optional<ShortNumber>& reading) {
    reading.reset();
    return ParseKeeping(text, separator, [&reading](const ShortNumber& number) { reading = number; });
}

Extended ParseNumber(std::string_view text, char separator) { return TryParseNumber(text, separator).ValueOrThrow(); }

}  // namespace kvur
