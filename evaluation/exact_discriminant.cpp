// SPDX-License-Identifier: MIT
#include "evaluation/exact_discriminant.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>
// cpp_int.hpp includes <iostream> for the stream operators, which <istream>
// and <ostream> declare; with libstdc++ <iostream> also defines a static
// std::ios_base::Init in each file, which would be the core's one writable
// object (tests/no_mutable_state.sh). Its guard keeps it out.
#ifdef __GLIBCXX__
#define _GLIBCXX_IOSTREAM 1
#endif
#include <boost/multiprecision/cpp_int.hpp>

#include "evaluation/discriminant.h"
#include "evaluation/extended.h"
#include "evaluation/parse_number.h"
#include "evaluation/uint128.h"

namespace kvur {
namespace {

namespace mp = boost::multiprecision;

// The aligned integers of D (below) in decimal digits: up to kSmallDigits
// they fit a fixed 512-bit integer on the stack (10^151 < 2^502); up to
// kMostDigits (33 220 bits) a heap integer takes them; beyond, D is
// decided without them or not at all. No text the reading accepts goes
// beyond: its M has at most 4 933 digits (10^4933 is past the extended
// range), and where the terms' sizes do not decide, the aligned integers
// have at most 2·4 933 + 3 digits (SignBySizes). The bound is
// docs/roots.md's.
using SmallInteger = mp::int512_t;
using BigInteger = mp::cpp_int;
constexpr int64_t kSmallDigits = 150;
constexpr int64_t kMostDigits = 10000;
// The exact D's text is given up to this many significant digits.
constexpr std::size_t kShortDigits = 40;

// A coefficient text as an exact decimal, ±M × 10^scale, M written by the
// digits of head and then those of tail, with no leading or trailing zero
// (both empty for 0), and held in word where it has at most 19 digits:
//   "-12.50e3" → {true, "12", "5", 2, 4, 3, 125}     "0.0100" → {false, "", "1", -2, 3, 1, 1}
// A text of the usual short reading has its M in word alone (head and
// tail empty).
struct ExactNumber {
    bool negative = false;
    std::string_view head;
    std::string_view tail;
    int64_t scale = 0;
    // The digits the reading takes from the first nonzero one on, trailing
    // zeros too: its rounded steps.
    int64_t steps = 0;
    int64_t digits = 0;  // M's
    uint64_t word = 0;   // M, where digits ≤ 19

    int64_t Digits() const { return digits; }
    bool IsZero() const { return digits == 0; }
};

// Plain loops: find_first_not_of and find_last_not_of search a set of
// characters for each digit, some fifth of the whole decision.
std::string_view WithoutLeadingZeros(std::string_view digits) {
    std::size_t first = 0;
    while (first < digits.size() && digits[first] == '0') ++first;
    return digits.substr(first);
}

// The digits without their trailing zeros, counted into scale.
std::string_view WithoutTrailingZeros(std::string_view digits, int64_t& scale) {
    std::size_t kept = digits.size();
    while (kept > 0 && digits[kept - 1] == '0') --kept;
    scale += static_cast<int64_t>(digits.size() - kept);
    return digits.substr(0, kept);
}

constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
    std::array<uint64_t, 20> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();
constexpr uint64_t kTen19 = kPowersOfTen[19];

// How many decimal digits x > 0 has: t = ⌊bit width · 1233/4096⌋ (1233/4096
// just above log10 2) is ⌊log10 x⌋ or one more, which 10^t settles.
//   9 → 1     10 → 2     10^19 − 1 → 19
int64_t DecimalDigits(uint64_t x) {
    const auto t = static_cast<std::size_t>((std::bit_width(x) * 1233) >> 12);
    return static_cast<int64_t>(t + 1) - (x < kPowersOfTen[t] ? 1 : 0);
}

// The usual texts from the short reading's M and scale: the same number
// as from the pieces below (tests/evaluation holds the two alike), without
// a second pass over the characters. A zero's scale is never used: its
// term takes the other's exponent.
ExactNumber FromShortNumber(const ShortNumber& reading) {
    ExactNumber number;
    number.negative = reading.negative;
    if (reading.whole == 0) return number;
    uint64_t m = reading.whole;
    int64_t zeros = 0;
    for (; m % 10 == 0; m /= 10) ++zeros;
    number.scale = reading.scale + zeros;
    number.word = m;
    number.digits = DecimalDigits(m);
    number.steps = number.digits + zeros;
    return number;
}

// The text by ScanNumber's pieces, for the texts the short reading left.
[[gnu::noinline]] bool ReadExactPieces(std::string_view text, char separator, ExactNumber& number) {
    const std::optional<NumberPieces> pieces = ScanNumber(text, separator);
    if (!pieces) return false;
    number.negative = pieces->negative;
    number.scale = pieces->exponent - static_cast<int64_t>(pieces->fraction.size());
    std::string_view whole = WithoutLeadingZeros(pieces->whole);
    std::string_view fraction = whole.empty() ? WithoutLeadingZeros(pieces->fraction) : pieces->fraction;
    number.steps = static_cast<int64_t>(whole.size() + fraction.size());
    fraction = WithoutTrailingZeros(fraction, number.scale);
    if (fraction.empty()) whole = WithoutTrailingZeros(whole, number.scale);
    number.head = whole;
    number.tail = fraction;
    number.digits = static_cast<int64_t>(whole.size() + fraction.size());
    if (number.digits <= 19) {
        for (const char digit : whole) number.word = number.word * 10 + static_cast<uint64_t>(digit - '0');
        for (const char digit : fraction) number.word = number.word * 10 + static_cast<uint64_t>(digit - '0');
    }
    return true;
}

// The text by the reading's own syntax into number (as made, all zero):
// its short reading where it took the text, else ScanNumber's pieces;
// false where the syntax refuses it. The short way inline, and the number
// in place: an optional of it returned cost some 50 instructions a text.
bool ReadExact(std::string_view text, char separator, const std::optional<ShortNumber>& reading,
               ExactNumber& number) {
    if (!reading) return ReadExactPieces(text, separator, number);
    number = FromShortNumber(*reading);
    return true;
}

// D = b² − 4ac = S·10^eS − P·10^eP with S = Mb², P = ±4·Ma·Mc, and, over
// the common power 10^m, m = min(eS, eP), the integers S·10^(eS − m) and
// P·10^(eP − m). A zero term takes the other's exponent. Their sizes in
// digits are bounds: S < 10^(2·nb), |P| < 10^(na + nc + 1).
struct Alignment {
    int64_t squareShift = 0;
    int64_t productShift = 0;
    int64_t common = 0;   // m
    int64_t digits = 0;   // the larger aligned integer's size
};

Alignment Align(const ExactNumber& a, const ExactNumber& b, const ExactNumber& c) {
    const bool noSquare = b.IsZero();
    const bool noProduct = a.IsZero() || c.IsZero();
    int64_t square = 2 * b.scale;
    int64_t product = a.scale + c.scale;
    if (noSquare) square = product;
    if (noProduct) product = square;
    const int64_t common = std::min(square, product);
    const int64_t squareDigits = noSquare ? 0 : 2 * b.Digits() + square - common;
    const int64_t productDigits = noProduct ? 0 : a.Digits() + c.Digits() + 1 + product - common;
    return {square - common, product - common, common, std::max(squareDigits, productDigits)};
}

// 10^n, n ≥ 0.
template <class Integer>
Integer PowerOfTen(int64_t n) {
    return mp::pow(Integer(10), static_cast<unsigned>(n));
}

// M, nineteen digits at a time.
template <class Integer>
Integer IntegerOf(const ExactNumber& number) {
    if (number.digits <= 19) return Integer(number.word);
    constexpr uint64_t kChunk = 10'000'000'000'000'000'000u;  // 10^19
    Integer value = 0;
    uint64_t chunk = 0;
    uint64_t scale = 1;
    const auto take = [&](char digit) {
        chunk = chunk * 10 + static_cast<uint64_t>(digit - '0');
        scale *= 10;
        if (scale == kChunk) {
            value = value * kChunk + chunk;
            chunk = 0;
            scale = 1;
        }
    };
    for (const char digit : number.head) take(digit);
    for (const char digit : number.tail) take(digit);
    return value * scale + chunk;
}

// ±digits × 10^exponent in the number format's manner, digits at most
// kShortDigits, written at text (kExactTextRoom bytes); its size. Fixed
// notation for a leading digit's exponent from −4 to 14, else "d.ddE±n"
// (no "+").
//   ("399", -2, true) → "-3.99"    ("15", -31) → "1.5E-30"    ("1", 20) → "1E20"
std::size_t DecimalText(bool negative, std::string_view digits, int64_t exponent, char separator, char* text) {
    const int64_t leading = static_cast<int64_t>(digits.size()) - 1 + exponent;
    char* end = text;
    if (negative) *end++ = '-';
    const auto put = [&end](std::string_view piece) {
        std::memcpy(end, piece.data(), piece.size());
        end += piece.size();
    };
    if (leading < -4 || leading > 14) {
        *end++ = digits[0];
        if (digits.size() > 1) {
            *end++ = separator;
            put(digits.substr(1));
        }
        *end++ = 'E';
        end = std::to_chars(end, text + kExactTextRoom, leading).ptr;
    } else if (exponent >= 0) {
        put(digits);
        end = std::fill_n(end, exponent, '0');
    } else if (leading >= 0) {
        const auto point = static_cast<std::size_t>(leading + 1);
        put(digits.substr(0, point));
        *end++ = separator;
        put(digits.substr(point));
    } else {
        *end++ = '0';
        *end++ = separator;
        end = std::fill_n(end, -leading - 1, '0');
        put(digits);
    }
    return static_cast<std::size_t>(end - text);
}

// The exact D's text from the digits of its magnitude, at text; its size,
// 0 where it has more than kShortDigits significant digits.
std::size_t ShortText(bool negative, std::string_view digits, int64_t common, char separator, char* text) {
    int64_t exponent = common;
    const std::string_view kept = WithoutTrailingZeros(digits, exponent);
    if (kept.size() > kShortDigits) return 0;
    return DecimalText(negative, kept, exponent, separator, text);
}

// D = 0's text, "0".
ExactSignAndText ZeroText(char* text) {
    text[0] = '0';
    return {ExactSign::Zero, 1};
}

ExactSign SignOf(int sign) { return sign < 0 ? ExactSign::Negative : sign > 0 ? ExactSign::Positive : ExactSign::Zero; }

// The digits of n > 0, nineteen at a time from the lowest: by division by
// a word, not Boost's str(), whose conversions bring the stream library's
// locales into the page's module (some 150 KB).
template <class Integer>
std::string DigitsOfInteger(Integer n) {
    std::string digits;
    while (n != 0) {
        const auto chunk = static_cast<uint64_t>(n % kTen19);
        n /= kTen19;
        char text[20];
        const char* end = std::to_chars(text, text + sizeof text, chunk).ptr;
        const auto size = static_cast<std::size_t>(end - text);
        // All but the highest chunk have 19 digits, leading zeros written.
        digits.insert(0, std::string_view(text, size));
        if (n != 0) digits.insert(0, 19 - size, '0');
    }
    return digits;
}

// The exact D in integers of the type, and its text when short.
template <class Integer>
ExactSignAndText DecideInIntegers(const ExactNumber& a, const ExactNumber& b, const ExactNumber& c,
                                  const Alignment& alignment, char separator, char* text) {
    Integer square = IntegerOf<Integer>(b);
    square *= square;
    square *= PowerOfTen<Integer>(alignment.squareShift);
    Integer product = IntegerOf<Integer>(a) * IntegerOf<Integer>(c) * 4;
    product *= PowerOfTen<Integer>(alignment.productShift);
    if (a.negative != c.negative) product = -product;
    const Integer d = square - product;
    if (d.is_zero()) return ZeroText(text);
    return {SignOf(d.sign()),
            ShortText(d.sign() < 0, DigitsOfInteger(Integer(mp::abs(d))), alignment.common, separator, text)};
}

// The usual texts in 64- and 128-bit words, where they fit: each M of at
// most 19 digits, and the aligned integers below 2^127. The same D as
// DecideInIntegers, without its generic steps (tests/precision holds both
// against GMP's rationals).

// x·10^n, false where it would reach 2^127 (up to 10^19 a step).
bool ScaleWord(UInt128& x, int64_t n) {
    if (n == 0) return true;
    if (n > 38) return false;
    if (n > 19 && !ScaleWord(x, 19)) return false;
    const uint64_t power = kPowersOfTen[static_cast<std::size_t>(n > 19 ? n - 19 : n)];
    const UInt128 high = UInt128::Product(x.High(), power);
    if (high.High() != 0 || (high.Low() >> 63) != 0) return false;
    const UInt128 low = UInt128::Product(x.Low(), power);
    const UInt128 sum = low + UInt128::FromHalves(high.Low(), 0);
    if (sum < low || (sum.High() >> 63) != 0) return false;
    x = sum;
    return true;
}

// "00", "01", … "99": two digits a step.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The 19 digits of x < 10^19 at text, leading zeros written: nine pairs
// from the lowest, which leave x < 10^19 / 10^18 = 10, the first digit.
// Its size is known, so it takes no count of the digits as to_chars does,
// and no second copy.
void WriteNineteenDigits(uint64_t x, char* text) {
    for (std::size_t end = 19; end > 1; end -= 2) {
        const std::size_t pair = 2 * static_cast<std::size_t>(x % 100);
        x /= 100;
        text[end - 2] = kDigitPairs[pair];
        text[end - 1] = kDigitPairs[pair + 1];
    }
    text[0] = static_cast<char>('0' + x);
}

// The digits of n < 10^19 · 2^64, into text (40 bytes at least); their end.
// n = q·10^19 + r: q < 2^64 by to_chars (no leading zero), then r in
// exactly 19 digits; where q = 0, r alone by to_chars.
char* DigitsOf(UInt128 n, char* text) {
    const Quotient64 split = n.DivideBy(kTen19);
    if (split.quotient == 0) return std::to_chars(text, text + 20, split.remainder).ptr;
    char* end = std::to_chars(text, text + 20, split.quotient).ptr;
    WriteNineteenDigits(split.remainder, end);
    return end + 19;
}

// D = square − (±product) over 10^common from the aligned terms below
// 2^127 (sum: a·c < 0, a sum below 2^128; else a difference); Undecided
// where D does not fit the words' digits.
ExactSignAndText DecideWords(UInt128 square, UInt128 product, bool sum, int64_t common, char separator, char* text) {
    const bool negative = !sum && product > square;
    const UInt128 magnitude = sum ? square + product : negative ? product - square : square - product;
    if (magnitude == 0) return ZeroText(text);
    if (magnitude.High() >= kTen19) return {};
    char digits[48];
    const char* end = DigitsOf(magnitude, digits);
    return {negative ? ExactSign::Negative : ExactSign::Positive,
            ShortText(negative, {digits, static_cast<std::size_t>(end - digits)}, common, separator, text)};
}

// Undecided where the words do not hold the texts or D.
ExactSignAndText DecideInWords(const ExactNumber& a, const ExactNumber& b, const ExactNumber& c,
                               const Alignment& alignment, char separator, char* text) {
    if (a.Digits() > 19 || b.Digits() > 19 || c.Digits() > 19) return {};
    const uint64_t mb = b.word;
    UInt128 square = UInt128::Product(mb, mb);  // below 10^38 < 2^127
    UInt128 product = UInt128::Product(a.word, c.word);
    if ((product.High() >> 61) != 0) return {};  // 4·product must stay below 2^127
    product <<= 2;
    if (!ScaleWord(square, alignment.squareShift) || !ScaleWord(product, alignment.productShift)) return {};
    return DecideWords(square, product, a.negative != c.negative, alignment.common, separator, text);
}

// The usual texts in words straight from their short readings, each M
// below 10^16 with its trailing zeros: M² and 4·Ma·Mc are below 4·10^32 <
// 2^127, so only the alignment can leave the words. D is the same as from
// the numbers without those zeros, its digits only followed by more
// zeros, which ShortText takes off; where the larger aligned terms leave
// the words, Undecided, and the general way decides. A zero takes the
// general way too (its term takes the other's exponent).
ExactSignAndText DecideShortInWords(const ShortNumber& a, const ShortNumber& b, const ShortNumber& c, char separator,
                                    char* text) {
    if (a.whole == 0 || b.whole == 0 || c.whole == 0) return {};
    UInt128 square = UInt128::Product(b.whole, b.whole);
    UInt128 product = UInt128::Product(a.whole, c.whole);
    product <<= 2;
    const int64_t squareScale = 2 * int64_t{b.scale};
    const int64_t productScale = int64_t{a.scale} + c.scale;
    const int64_t common = std::min(squareScale, productScale);
    if (!ScaleWord(square, squareScale - common) || !ScaleWord(product, productScale - common)) return {};
    return DecideWords(square, product, a.negative != c.negative, common, separator, text);
}

// The times 10 divides M·M' (M, M' of at most 19 digits, neither ending in
// 0): as 10 = 2·5, the lesser of the powers of 2 and of 5 in the two.
int64_t TrailingZerosOfProduct(uint64_t m, uint64_t n, int twos) {
    int fives = 0;
    for (const uint64_t x : {m, n}) {
        twos += std::countr_zero(x);
        for (uint64_t y = x; y % 5 == 0; y /= 5) ++fives;
    }
    return std::min(twos, fives);
}

// The sign where one aligned term is shifted so far past the other that
// D's text is long. With the shifted term T·10^s, T of at least l digits,
// and the other W < 10^w, W's lowest nonzero digit at 10^t, and s > w:
// |D| ≥ T·10^s − W > 10^(s+l−1) − 10^(s−1) ≥ 10^(s+l−2), so D's first
// digit is at 10^(s+l−2) or above, and D ≡ ∓W (mod 10^s) puts its last
// nonzero one at 10^t exactly: s + l − 1 − t significant digits at least,
// and where that passes kShortDigits the sign is the shifted term's.
// Mb² has no trailing zero (10 | Mb² would need 2 | Mb and 5 | Mb), so
// t = 0 when W is b²; for W = 4·Ma·Mc, t comes from the words where they
// hold Ma and Mc, else its bound w − 1.
std::optional<ExactSign> SignOfFarShift(const ExactNumber& a, const ExactNumber& b, const ExactNumber& c,
                                        const Alignment& alignment) {
    if (a.IsZero() || b.IsZero() || c.IsZero()) return std::nullopt;
    constexpr auto kLong = static_cast<int64_t>(kShortDigits) + 1;
    const int64_t productDigits = a.Digits() + c.Digits() + 1;  // 4·Ma·Mc < 10^(na + nc + 1)
    if (const int64_t s = alignment.squareShift; s > productDigits) {
        const int64_t t = a.Digits() <= 19 && c.Digits() <= 19 ? TrailingZerosOfProduct(a.word, c.word, 2)
                                                               : productDigits - 1;
        if (s + (2 * b.Digits() - 1) - 1 - t >= kLong) return ExactSign::Positive;
    }
    // 4·Ma·Mc ≥ 4·10^(na + nc − 2) has na + nc − 1 digits at least.
    if (const int64_t s = alignment.productShift; s > 2 * b.Digits() && s + (productDigits - 2) - 1 >= kLong) {
        return a.negative != c.negative ? ExactSign::Positive : ExactSign::Negative;
    }
    return std::nullopt;
}

// The sign where no arithmetic is needed: with a·c ≤ 0, D = b² + 4|ac|;
// and where the terms' sizes alone tell them apart. b² = Mb²·10^(2·kb)
// lies in [10^(e1 − 2), 10^e1) for e1 = 2(nb + kb), and 4|ac| in
// [10^(e2 − 2), 10^(e2 + 1)) for e2 = na + nc + ka + kc.
ExactSign SignBySizes(const ExactNumber& a, const ExactNumber& b, const ExactNumber& c) {
    if (a.IsZero() || c.IsZero() || a.negative != c.negative) {
        return b.IsZero() && (a.IsZero() || c.IsZero()) ? ExactSign::Zero : ExactSign::Positive;
    }
    if (b.IsZero()) return ExactSign::Negative;
    const int64_t e1 = 2 * (b.Digits() + b.scale);
    const int64_t e2 = a.Digits() + c.Digits() + a.scale + c.scale;
    if (e1 - 2 >= e2 + 1) return ExactSign::Positive;
    if (e2 - 2 >= e1) return ExactSign::Negative;
    return ExactSign::Undecided;
}

// The sign of D from the extended D of the doubles, where the error bound
// tells it.
//
// The reading of a text whose double is normal is off by a factor 1 + ρ,
// |ρ| ≤ (1 + 2^-53)(1 + u)^(2s + 6) − 1, u = 2^-64: s digit steps of M·10 +
// d from the first nonzero digit on, two roundings each (each step keeps
// the error it is given, as the digit added only grows M); at most three
// factors of the power tables (nearest values) and three operations; the
// rounding to a double. As s < 2^40, ρ ≤ 2^-53 + (s + 4)·2^-63 ≤ 2^r with
// r = max(−52, bit width of (s + 4) − 62).
//
// Then the computed square S' = b²(1 + ρb)²(1 + δ1) and product P' =
// 4ac(1 + ρa)(1 + ρc)(1 + δ2), |δ| ≤ u, are each within 3ρ of b² and 4ac,
// so S' − P' lies within 3ρ(b² + 4|ac|) ≤ 3.01ρ(|S'| + |P'|) of D, and the
// rounded d' within that and 2u|d'|. Where |d'| > 8ρ(|S'| + |P'|), computed
// as below to within a factor 1 ± 2^-63, D is within 0.38|d'| of d' and
// has its sign.
ExactSign SignByBound(std::string_view a, std::string_view b, std::string_view c, char separator,
                      const ExactNumber* const (&numbers)[3]) {
    const Outcome<Coefficients> read = TryReadCoefficients(a, b, c, separator);
    if (read.Failed()) return ExactSign::Undecided;
    const Coefficients& k = read.Value();
    const double doubles[3] = {k.a, k.b, k.c};
    int64_t steps = 0;
    for (int i = 0; i < 3; ++i) {
        // An exact zero reads as ±0; any other value must be a normal double.
        if (!numbers[i]->IsZero() && !IsNormalDouble(doubles[i])) return ExactSign::Undecided;
        steps = std::max(steps, numbers[i]->steps);
    }
    const int r = std::max(-52, static_cast<int>(std::bit_width(static_cast<uint64_t>(steps) + 4)) - 62);
    FloatFlags flags;
    const ExtendedDiscriminant d = ComputeExtendedDiscriminant(k);
    const Extended scale{static_cast<uint16_t>(kExtendedBias + r + 3), uint64_t{1} << 63};
    const Extended bound = Multiply(Add(Magnitude(d.square), Magnitude(d.product), flags), scale, flags);
    // Rounded, the difference keeps the exact one's sign and is 0 only for equal values.
    const Extended margin = Subtract(Magnitude(d.d), bound, flags);
    if (IsNegative(margin) || IsZero(margin)) return ExactSign::Undecided;
    return IsNegative(d.d) ? ExactSign::Negative : ExactSign::Positive;
}

}  // namespace

ExactDiscriminant DecideExactDiscriminant(std::string_view a, std::string_view b, std::string_view c,
                                          char separator) {
    const ShortReadings readings = {ScanShortNumber(a, separator), ScanShortNumber(b, separator),
                                    ScanShortNumber(c, separator)};
    char text[kExactTextRoom];
    const ExactSignAndText exact = WriteExactDiscriminant(a, b, c, separator, readings, text);
    return {exact.sign, std::string(text, exact.size)};
}

ExactSignAndText WriteExactDiscriminant(std::string_view a, std::string_view b, std::string_view c, char separator,
                                        const ShortReadings& readings, char* text) {
    if (readings[0] && readings[1] && readings[2]) {
        if (const ExactSignAndText exact = DecideShortInWords(*readings[0], *readings[1], *readings[2], separator, text);
            exact.sign != ExactSign::Undecided) {
            return exact;
        }
    }
    ExactNumber na, nb, nc;
    if (!ReadExact(a, separator, readings[0], na) || !ReadExact(b, separator, readings[1], nb) ||
        !ReadExact(c, separator, readings[2], nc)) {
        return {};
    }
    const Alignment alignment = Align(na, nb, nc);
    // The usual short texts: machine words, else by a far shift, else fixed
    // integers; no heap.
    if (alignment.digits <= kSmallDigits) {
        if (const ExactSignAndText exact = DecideInWords(na, nb, nc, alignment, separator, text);
            exact.sign != ExactSign::Undecided) {
            return exact;
        }
        if (const auto sign = SignOfFarShift(na, nb, nc, alignment)) return {*sign, 0};
        return DecideInIntegers<SmallInteger>(na, nb, nc, alignment, separator, text);
    }
    // Longer ones: cheaply where that tells, else heap integers within the bound.
    if (const ExactSign sign = SignBySizes(na, nb, nc); sign != ExactSign::Undecided) return {sign, 0};
    const ExactNumber* const numbers[3] = {&na, &nb, &nc};
    if (const ExactSign sign = SignByBound(a, b, c, separator, numbers); sign != ExactSign::Undecided) {
        return {sign, 0};
    }
    if (alignment.digits <= kMostDigits) {
        return DecideInIntegers<BigInteger>(na, nb, nc, alignment, separator, text);
    }
    return {};
}

}  // namespace kvur
