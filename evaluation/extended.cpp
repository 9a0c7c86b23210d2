// SPDX-License-Identifier: MIT
#include "evaluation/extended.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "evaluation/ties_to_even.h"
#include "evaluation/uint128.h"
#include "evaluation/unbounded.h"

namespace kvur {
namespace {

constexpr uint16_t kExponentMask = 0x7fff;
constexpr uint64_t kLeadingBit = uint64_t{1} << 63;
constexpr uint64_t kQuietBit = uint64_t{1} << 62;

// The x87 "real indefinite", the NaN an invalid operation produces.
constexpr Extended kDefaultNaN{0xffff, 0xc000000000000000};

// ---------------------------------------------------------------------------
// Rounding and packing: the one place that rounds to nearest with ties to
// even and that decides underflow and overflow, for both formats.

// A binary interchange-style format: `precision` significand bits counting
// the leading one, a biased exponent from 1 to maxExponent − 1 for normal
// values, 0 for subnormals and zero, maxExponent for infinity.
struct BinaryFormat {
    int precision;
    int bias;
    int maxExponent;
};

constexpr BinaryFormat kExtendedFormat{64, kExtendedBias, 0x7fff};
constexpr BinaryFormat kDoubleFormat{53, 1023, 0x7ff};

// A rounded value in a BinaryFormat: the significand has its leading one at
// bit precision − 1 when biasedExponent ≥ 1 (infinity included), and is
// below 2^(precision − 1) when biasedExponent is 0.
struct Rounded {
    bool negative;
    int biasedExponent;
    uint64_t significand;
};

struct RightShifted {
    UInt128 value;
    bool inexact;
};

// value / 2^shift, rounded to an integer, to nearest with ties to even.
// Any shift ≥ 1 is allowed; from 129 on, every bit lies below half a unit.
// The increment taken by a branch, not added: fewer instructions a line
// (bench/instructions.sh).
RightShifted RoundRightShift(UInt128 value, int shift) {
    if (shift > 128) return {0, value != 0};
    const UInt128 half = UInt128{1} << (shift - 1);
    const UInt128 rest = value & ((half << 1) - 1);  // (half << 1) − 1 is all ones at 128
    UInt128 kept = shift == 128 ? 0 : value >> shift;
    if (RoundingIncrement(kept.Low(), rest, half) != 0) ++kept;
    return {kept, rest != 0};
}

// Whether a value counts as tiny, judged as the x87 does: after rounding to
// the full precision with an unbounded exponent, it lies below the smallest
// normal. `biased` is its exponent with the format's bias, `normalised` its
// significand with the leading one at bit 127. Values from the smallest
// normal's binade up are never tiny; those a binade below are tiny unless
// the rounding carries them up to the smallest normal.
bool IsTiny(int biased, UInt128 normalised, BinaryFormat format) {
    if (biased != 0) return biased < 0;
    const UInt128 carried = UInt128{1} << format.precision;
    return RoundRightShift(normalised, 128 - format.precision).value != carried;
}

// Rounds the value significand × 2^(exponent − 127) to `format`. The
// significand must not be 0; it need not be normalised, and its lowest bit
// may stand for any nonzero bits below it (a sticky bit), as long as it lies
// at least two places below the last kept bit.
//
// Underflow follows the x87 with the exception masked: it is raised when the
// result is tiny and inexact. Overflow gives infinity, as rounding to
// nearest does, and counts as inexact.
Rounded RoundToFormat(bool negative, int exponent, UInt128 significand,
                      BinaryFormat format, FloatFlags& flags) {
    const int leadingZeros = significand.LeadingZeros();
    significand <<= leadingZeros;
    // Now significand / 2^127 lies in [1, 2), and the value is that × 2^(biased − bias).
    const int biased = exponent - leadingZeros + format.bias;
    // Normal values keep `precision` bits. Below the normal range the last
    // kept bit stays where the smallest normal has it, at 2^(2 − bias −
    // precision): each step below biased exponent 1 shifts one more bit out.
    const int shift = 128 - format.precision + std::max(0, 1 - biased);
    const RightShifted rounded = RoundRightShift(significand, shift);

    const UInt128 top = UInt128{1} << (format.precision - 1);
    Rounded result{negative, std::max(biased, 0), rounded.value.Low()};
    if (rounded.value == top << 1) {
        // Rounding carried out of the top bit: 2^precision is 2^(precision − 1)
        // one binade up.
        result.significand = top.Low();
        ++result.biasedExponent;
    } else if (result.biasedExponent == 0 && rounded.value == top) {
        result.biasedExponent = 1;  // a subnormal rounded up to the smallest normal
    }

    flags.underflow = flags.underflow || (rounded.inexact && IsTiny(biased, significand, format));
    flags.inexact = flags.inexact || rounded.inexact;
    if (result.biasedExponent >= format.maxExponent) {
        flags.overflow = true;
        flags.inexact = true;
        return {negative, format.maxExponent, top.Low()};
    }
    return result;
}

Extended PackExtended(Rounded r) {
    return {static_cast<uint16_t>((r.negative ? 0x8000 : 0) | r.biasedExponent), r.significand};
}

// RoundToFormat for the extended format, out of line, so that the common
// case of RoundToExtended stays small enough to be inlined into every
// operation (bench/instructions.sh: 54 instructions a line more inlined).
[[gnu::noinline]] Extended RoundToExtendedAtEdges(bool negative, int exponent, UInt128 significand,
                                                  FloatFlags& flags) {
    return PackExtended(RoundToFormat(negative, exponent, significand, kExtendedFormat, flags));
}

// RoundToFormat for the extended format and a significand kept × 2^64 +
// rest whose leading one is bit 63 of kept, the value (kept + rest / 2^64)
// × 2^(exponent − 63). The common case: a result that is normal and stays
// finite whatever the rounding does keeps `kept`, is never tiny, and cannot
// overflow.
// Always inlined: left to its own judgement, GCC then keeps AddMagnitudes
// out of Add.
[[gnu::always_inline]] inline Extended RoundNormalisedToExtended(bool negative, int exponent, uint64_t kept,
                                                                 uint64_t rest, FloatFlags& flags) {
    int biased = exponent + kExtendedBias;
    if (biased < 1 || biased >= kExponentMask - 1) {
        return RoundToExtendedAtEdges(negative, exponent, UInt128::FromHalves(kept, rest), flags);
    }
    if (RoundUpByRest(kept, rest, kLeadingBit)) {
        kept = kLeadingBit;  // 2^64 is 2^63 one binade up
        ++biased;
    }
    flags.inexact = flags.inexact || rest != 0;
    return {static_cast<uint16_t>((negative ? 0x8000 : 0) | biased), kept};
}

// RoundToFormat for the extended format, normalised in two 64-bit halves.
inline Extended RoundToExtended(bool negative, int exponent, UInt128 significand, FloatFlags& flags) {
    const int leadingZeros = significand.LeadingZeros();
    const UInt128 normalised = significand << leadingZeros;
    return RoundNormalisedToExtended(negative, exponent - leadingZeros, normalised.High(), normalised.Low(), flags);
}

double PackDouble(Rounded r) {
    const uint64_t fraction = r.significand & ((uint64_t{1} << 52) - 1);
    const uint64_t bits = (r.negative ? uint64_t{1} << 63 : 0) |
                          (static_cast<uint64_t>(r.biasedExponent) << 52) | fraction;
    return std::bit_cast<double>(bits);
}

// ---------------------------------------------------------------------------
// Operands

enum class Kind { Zero, Finite, Infinity, NaN, Unsupported };

// A finite nonzero operand is significand × 2^(exponent − 63) with bit 63 of
// the significand set; subnormals are normalised on the way in.
struct Unpacked {
    Kind kind;
    bool negative;
    int exponent;
    uint64_t significand;
};

Unpacked Unpack(Extended x) {
    const bool negative = IsNegative(x);
    const int biased = x.signExponent & kExponentMask;
    const bool leading = (x.significand & kLeadingBit) != 0;
    if (biased == kExponentMask) {
        if (!leading) return {Kind::Unsupported, negative, 0, 0};  // pseudo-infinity or pseudo-NaN
        const bool infinity = x.significand == kLeadingBit;
        return {infinity ? Kind::Infinity : Kind::NaN, negative, 0, x.significand};
    }
    if (biased == 0) {
        if (x.significand == 0) return {Kind::Zero, negative, 0, 0};
        // Subnormal (or pseudo-denormal, which means the same): the unit of
        // the last place is 2^(1 − bias − 63) whatever the leading zeros.
        const int shift = std::countl_zero(x.significand);
        return {Kind::Finite, negative, 1 - kExtendedBias - shift, x.significand << shift};
    }
    if (!leading) return {Kind::Unsupported, negative, 0, 0};  // unnormal: the x87 refuses it
    return {Kind::Finite, negative, biased - kExtendedBias, x.significand};
}

// A finite nonzero value in its normal encoding: what Unpack makes a
// Finite operand of as it stands.
bool IsNormal(Extended x) {
    const int biased = x.signExponent & kExponentMask;
    return biased != 0 && biased != kExponentMask && (x.significand & kLeadingBit) != 0;
}

Unpacked UnpackNormal(Extended x) {
    return {Kind::Finite, IsNegative(x), (x.signExponent & kExponentMask) - kExtendedBias, x.significand};
}

Extended Infinity(bool negative) {
    return {static_cast<uint16_t>((negative ? 0x8000 : 0) | kExponentMask), kLeadingBit};
}

Extended Zero(bool negative) { return {static_cast<uint16_t>(negative ? 0x8000 : 0), 0}; }

Extended InvalidOperation(FloatFlags& flags) {
    flags.invalid = true;
    return kDefaultNaN;
}

bool IsSignalingNaN(Extended x) { return (x.significand & kQuietBit) == 0; }

Extended Quiet(Extended nan) { return {nan.signExponent, nan.significand | kQuietBit}; }

// The x87 rule for an operation with a NaN operand: a signaling NaN is
// invalid; the result is the quiet NaN operand when there is one, else the
// quieted signaling one, and between two of the same kind the larger
// significand (on equal significands, the positive one).
Extended PropagateNaN(Extended a, Unpacked ua, Extended b, Unpacked ub, FloatFlags& flags) {
    if (ua.kind == Kind::Unsupported || ub.kind == Kind::Unsupported) return InvalidOperation(flags);
    const bool aNaN = ua.kind == Kind::NaN;
    const bool bNaN = ub.kind == Kind::NaN;
    if ((aNaN && IsSignalingNaN(a)) || (bNaN && IsSignalingNaN(b))) flags.invalid = true;
    if (!bNaN) return Quiet(a);
    if (!aNaN) return Quiet(b);
    if (IsSignalingNaN(a) != IsSignalingNaN(b)) return IsSignalingNaN(a) ? b : a;
    if (a.significand != b.significand) return Quiet(a.significand > b.significand ? a : b);
    return Quiet(a.signExponent < b.signExponent ? a : b);
}

bool IsSpecial(Unpacked u) {
    return u.kind == Kind::NaN || u.kind == Kind::Unsupported;
}

// The frame of every two-operand operation: NaNs and unsupported encodings
// are settled here, `numbers` gets the unpacked zeros, infinities and finite
// values.
template <class Numbers>
Extended PropagateNaNOr(Extended a, Extended b, FloatFlags& flags, Numbers numbers) {
    // The common case first: two normal encodings unpack without a question.
    if (IsNormal(a) && IsNormal(b)) return numbers(UnpackNormal(a), UnpackNormal(b));
    const Unpacked ua = Unpack(a);
    const Unpacked ub = Unpack(b);
    if (IsSpecial(ua) || IsSpecial(ub)) return PropagateNaN(a, ua, b, ub, flags);
    return numbers(ua, ub);
}

// ---------------------------------------------------------------------------
// Arithmetic on finite nonzero operands

// a + b where |a| ≥ |b|. Both significands go to bits 63 to 126 of a 128-bit
// word, leaving bit 127 for the carry of a sum. b is shifted right by the
// exponent difference; what falls off the bottom becomes a sticky bit, which
// is exact enough: when anything falls off, the difference is above 63, so
// the result loses at most one leading bit to cancellation and the sticky bit
// still lies far below the rounding point.
Extended AddMagnitudes(Unpacked a, Unpacked b, bool subtract, FloatFlags& flags) {
    const UInt128 wideA = UInt128{a.significand} << 63;
    UInt128 wideB = UInt128{b.significand} << 63;
    const int difference = a.exponent - b.exponent;
    if (difference >= 128) {
        wideB = 1;
    } else if (difference > 0) {
        const bool lost = (wideB & ((UInt128{1} << difference) - 1)) != 0;
        wideB = (wideB >> difference) | UInt128{lost};
    }
    const UInt128 sum = subtract ? wideA - wideB : wideA + wideB;
    // x − x is +0 when rounding to nearest.
    if (sum == 0) return Zero(false);
    // wideA / 2^126 × 2^a.exponent is a, so the exponent at bit 127 is one more.
    return RoundToExtended(a.negative, a.exponent + 1, sum, flags);
}

// a / b for finite nonzero a and b, by one 64-bit quotient digit: the
// significand A of a, shifted 63 places up when A ≥ B (B that of b) and 64
// when A < B, divided by B gives q in [2^63, 2^64), a full 64-bit
// significand, and the remainder settles the rounding (BitsBelowQuotient).
// Both dividends have a high half below B (A / 2 < B, or A < B), so q fits
// 64 bits. divideBy(n) gives n / B.
template <class DivideBy>
Extended DivideNumbers(Unpacked a, Unpacked b, DivideBy divideBy, FloatFlags& flags) {
    const uint64_t up = a.significand < b.significand ? 0 : 1;  // 1: the dividend A × 2^63, else A × 2^64
    const Quotient64 digit = divideBy(UInt128::FromHalves(a.significand >> up, (a.significand & up) << 63));
    // digit.quotient / 2^63 × 2^(a.exponent − b.exponent − 1 + up) is a / b, rounded down.
    return RoundNormalisedToExtended(a.negative != b.negative, a.exponent - b.exponent - 1 + static_cast<int>(up),
                                     digit.quotient, BitsBelowQuotient(digit.remainder, b.significand), flags);
}

// a × b for finite nonzero a and b. The product of two 64-bit significands
// is exact in 128 bits and lies in [2^126, 2^128); it stands for a × b /
// 2^(a.exponent + b.exponent − 126).
Extended MultiplyNumbers(Unpacked a, Unpacked b, FloatFlags& flags) {
    const UInt128 product = UInt128::Product(a.significand, b.significand);
    return RoundToExtended(a.negative != b.negative, a.exponent + b.exponent + 1, product, flags);
}

// Multiply for any operands, zeros, infinities and NaNs too; out of line,
// as Multiply takes two normal operands itself (bench/instructions.sh: 88
// instructions a line more inlined).
[[gnu::noinline]] Extended MultiplyAny(Extended a, Extended b, FloatFlags& flags) {
    return PropagateNaNOr(a, b, flags, [&](Unpacked ua, Unpacked ub) {
        const bool negative = ua.negative != ub.negative;
        if (ua.kind == Kind::Infinity || ub.kind == Kind::Infinity) {
            if (ua.kind == Kind::Zero || ub.kind == Kind::Zero) return InvalidOperation(flags);
            return Infinity(negative);
        }
        if (ua.kind == Kind::Zero || ub.kind == Kind::Zero) return Zero(negative);
        return MultiplyNumbers(ua, ub, flags);
    });
}

// A finite nonzero operand packed again, exactly: x + 0 is x, but in its
// normal encoding, as the x87 gives a pseudo-denormal back with biased
// exponent 1.
Extended Repack(Unpacked u, FloatFlags& flags) {
    return RoundToExtended(u.negative, u.exponent, UInt128{u.significand} << 64, flags);
}

bool MagnitudeLess(Unpacked a, Unpacked b) {
    return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
}

// RoundToInteger's common case, a normal encoding from 1 up to 2^63: its
// binary exponent, 0 … 62, or −1 for any other value.
int WholeRoundingExponent(Extended a) {
    const int exponent = (a.signExponent & kExponentMask) - kExtendedBias;
    return IsNormal(a) && exponent >= 0 && exponent < 63 ? exponent : -1;
}

// The whole number nearest |a|, ties to even, for a value of that common
// case: from 1 up to 2^63 the whole part and the bits below it share the
// 64-bit significand, rounded there as RoundRightShift would. At least 1,
// at most 2^63.
uint64_t RoundSignificandToWhole(Extended a, int exponent, FloatFlags& flags) {
    const int shift = 63 - exponent;
    const uint64_t half = uint64_t{1} << (shift - 1);
    const uint64_t rest = a.significand & ((half << 1) - 1);
    uint64_t whole = a.significand >> shift;
    whole += RoundingIncrement(whole, rest, half);
    flags.inexact = flags.inexact || rest != 0;
    return whole;
}

// RoundToInteger of the values outside its common case (below 1, from
// 2^63 on, zeros, subnormals, infinities, NaNs, unsupported encodings), out
// of line, so that the common case saves no registers for it.
[[gnu::noinline]] Extended RoundOtherToInteger(Extended a, FloatFlags& flags) {
    const Unpacked ua = Unpack(a);
    if (IsSpecial(ua)) return PropagateNaN(a, ua, a, ua, flags);
    // From 2^63 on every extended value is a whole number.
    if (ua.kind != Kind::Finite || ua.exponent >= 63) return a;
    const RightShifted whole = RoundRightShift(ua.significand, 63 - ua.exponent);
    flags.inexact = flags.inexact || whole.inexact;
    if (whole.value == 0) return Zero(ua.negative);
    // At most 2^63, so exact: RoundToExtended only normalises it.
    return RoundToExtended(ua.negative, 127, whole.value, flags);
}

// a + b for finite nonzero a and b, handed to AddMagnitudes with the larger
// magnitude first.
Extended AddNumbers(Unpacked a, Unpacked b, FloatFlags& flags) {
    const bool subtract = a.negative != b.negative;
    return MagnitudeLess(a, b) ? AddMagnitudes(b, a, subtract, flags) : AddMagnitudes(a, b, subtract, flags);
}

// Add for any operands, zeros, infinities and NaNs too; out of line, as
// Add takes two normal operands itself (bench/instructions.sh: 6
// instructions a line more inlined).
[[gnu::noinline]] Extended AddAny(Extended a, Extended b, FloatFlags& flags) {
    return PropagateNaNOr(a, b, flags, [&](Unpacked ua, Unpacked ub) {
        if (ua.kind == Kind::Infinity || ub.kind == Kind::Infinity) {
            if (ua.kind == Kind::Infinity && ub.kind == Kind::Infinity && ua.negative != ub.negative) {
                return InvalidOperation(flags);
            }
            return ua.kind == Kind::Infinity ? a : b;
        }
        if (ub.kind == Kind::Zero) {
            // −0 + −0 is −0; +0 + −0 is +0.
            return ua.kind == Kind::Zero ? Zero(ua.negative && ub.negative) : Repack(ua, flags);
        }
        if (ua.kind == Kind::Zero) return Repack(ub, flags);
        return AddNumbers(ua, ub, flags);
    });
}

// Subtract for a b of any kind, NaNs too; out of line (bench/instructions.sh:
// 18 instructions a line more inlined).
[[gnu::noinline]] Extended SubtractAny(Extended a, Extended b, FloatFlags& flags) {
    return PropagateNaNOr(a, b, flags, [&](Unpacked, Unpacked) { return AddAny(a, Negate(b), flags); });
}

// Only for guesses: conversions between signed numbers and doubles, which
// the host does without a branch (for unsigned ones it asks the top bit,
// as likely set as not, and takes a branch).
// n < 2^63 as the nearest double.
double SignedDouble(uint64_t n) { return static_cast<double>(static_cast<int64_t>(n)); }
// The whole part of 0 ≤ x, or 2^63 − 2^10, the largest double below 2^63,
// where it is larger or no number.
uint64_t SignedWhole(double x) {
    return static_cast<uint64_t>(static_cast<int64_t>(x < 0x1p63 ? x : 0x1.fffffffffffffp62));
}

// √a for a finite a > 0, exact where the root is; ⌊e/2⌋ lies well within
// the range (subnormals too): never an overflow, never tiny.
Extended SquareRootOfNumber(Unpacked a, FloatFlags& flags) {
    bool inexact = false;
    const Unbounded root = SquareRootOfMagnitude({false, a.exponent, a.significand}, inexact);
    flags.inexact = flags.inexact || inexact;
    return ExtendedFromUnbounded(root);
}

}  // namespace

// A double's square root gives a first s within some 2^12 + 2^11 of √n
// (its argument n's high half, 2^−61 from n, and the root each rounded
// once, 2^−52 of 2^64; s is halved and doubled to convert as a signed
// number, and at most 2^64 − 2^11), and one Newton step, s ± |n − s²|/(2s),
// within 1 + 2^−30 of it: the step's own error, (s − √n)²/(2s), is below
// 2^−38, the doubles' roundings of the step (2^−50 of at most 2^13, 1/(2s)
// taken from the double root) some 2^−37, the cut to a whole number below
// 1. The reciprocal is worked out beside the square, not after it, and the
// step's sign taken by selection, as n − s² is negative about as often as
// positive. The loop moves t on until |n − t²| ≤ 2t, which the step nearly
// always is (only a t within 2^−64 of a unit from √n needs a step more);
// so the result never depends on the host's double arithmetic, only its
// speed.
//
// Then the nearest whole number R to √n is t, t + 1 or t − 1, chosen by r
// = n − t² alone: √n lies above t + 1/2 exactly when r > t (n − t² ≥ t + 1
// > t + 1/4), below t − 1/2 exactly when r ≤ −t (n − t² ≤ −t < −t + 1/4),
// never on a half (no (t ± 1/2)² is whole); and |r| ≤ 2t keeps √n within t
// ± 3/2. Rounding up never leaves 64 bits: R = 2^64 would need n > (2^64 −
// 1/2)², above the largest n, 2^128 − 2^64.
RoundedRoot RoundedSquareRoot(UInt128 n) {
    constexpr uint64_t kLowest = uint64_t{1} << 63;  // √(2^126)
    const double estimate = std::sqrt(SignedDouble(n.High() >> 1) * 0x1p65);
    // Kept within [2^63, 2^64 − 1], where √n lies, and every step below
    // within it too; halved, so that it converts as a signed number.
    const uint64_t s = std::max(kLowest, SignedWhole(estimate * 0.5) << 1);
    const double halfInverse = 0.5 / estimate;
    const UInt128 difference = n - UInt128::Product(s, s);  // n − s², modulo 2^128
    const bool below = (difference.High() >> 63) != 0;       // s² > n
    const UInt128 distance = below ? UInt128{0} - difference : difference;
    const uint64_t room = below ? s - kLowest : UINT64_MAX - s;
    const double rough = SignedDouble(distance.High()) * 0x1p64 + SignedDouble(distance.Low() >> 1) * 2;
    const uint64_t step = std::min(SignedWhole(rough * halfInverse), room);
    uint64_t t = below ? s - step : s + step;
    UInt128 r = n - UInt128::Product(t, t);
    // (t ± 1)² stays within [2^126, 2^128) on the way: n ≥ 2^126 keeps t
    // from stepping below 2^63, n < 2^128 from stepping past 2^64 − 1.
    for (;;) {
        const bool negative = (r.High() >> 63) != 0;
        const UInt128 magnitude = negative ? UInt128{0} - r : r;
        if (magnitude <= UInt128{t} << 1) break;
        t = negative ? t - 1 : t + 1;
        r = n - UInt128::Product(t, t);
    }
    const bool negative = (r.High() >> 63) != 0;
    const bool up = !negative && r > UInt128{t};
    const bool down = negative && UInt128{0} - r >= UInt128{t};
    const uint64_t root = t + static_cast<uint64_t>(up) - static_cast<uint64_t>(down);
    return {root, UInt128::Product(root, root) == n};
}

// ---------------------------------------------------------------------------
// Public operations

Extended Add(Extended a, Extended b, FloatFlags& flags) {
    // Two normal operands, nearly always, straight to their sum: left to the
    // frame, GCC merges that path with the one that asks each operand's kind,
    // as in Multiply.
    if (IsNormal(a) && IsNormal(b)) return AddNumbers(UnpackNormal(a), UnpackNormal(b), flags);
    return AddAny(a, b, flags);
}

Extended Subtract(Extended a, Extended b, FloatFlags& flags) {
    // A NaN keeps its sign: only numbers are negated. A normal b is a number,
    // and Add settles a's kind itself; any other b goes out of line, so that
    // this path saves no registers for it.
    if (IsNormal(b)) return Add(a, Negate(b), flags);
    return SubtractAny(a, b, flags);
}

Extended Multiply(Extended a, Extended b, FloatFlags& flags) {
    // Two normal operands, nearly always, straight to their product: left to
    // the frame, GCC merges that path with the one that asks each operand's
    // kind and asks it anyway.
    if (IsNormal(a) && IsNormal(b)) return MultiplyNumbers(UnpackNormal(a), UnpackNormal(b), flags);
    return MultiplyAny(a, b, flags);
}

Extended Divide(Extended a, Extended b, FloatFlags& flags) {
    return PropagateNaNOr(a, b, flags, [&](Unpacked ua, Unpacked ub) {
        const bool negative = ua.negative != ub.negative;
        if (ua.kind == Kind::Infinity) {
            return ub.kind == Kind::Infinity ? InvalidOperation(flags) : Infinity(negative);
        }
        if (ub.kind == Kind::Infinity) return Zero(negative);
        if (ub.kind == Kind::Zero) {
            if (ua.kind == Kind::Zero) return InvalidOperation(flags);
            flags.divideByZero = true;
            return Infinity(negative);
        }
        if (ua.kind == Kind::Zero) return Zero(negative);
        return DivideNumbers(ua, ub, [divisor = ub.significand](UInt128 n) { return n.DivideBy(divisor); }, flags);
    });
}

Extended Divide(Extended a, Extended b, uint64_t inverse, FloatFlags& flags) {
    if (!IsNormal(a)) return Divide(a, b, flags);
    const auto divideBy = [divisor = b.significand, inverse](UInt128 n) {
        return DivideByInverse(n, divisor, inverse);
    };
    return DivideNumbers(UnpackNormal(a), UnpackNormal(b), divideBy, flags);
}

Extended SquareRoot(Extended a, FloatFlags& flags) {
    const Unpacked ua = Unpack(a);
    if (IsSpecial(ua)) return PropagateNaN(a, ua, a, ua, flags);
    if (ua.kind == Kind::Zero) return a;
    if (ua.negative) return InvalidOperation(flags);
    if (ua.kind == Kind::Infinity) return a;
    return SquareRootOfNumber(ua, flags);
}

Extended RoundToInteger(Extended a, FloatFlags& flags) {
    if (const int exponent = WholeRoundingExponent(a); exponent >= 0) {
        // The whole number, 1 … 2^63, only normalised again.
        const uint64_t whole = RoundSignificandToWhole(a, exponent, flags);
        const int zeros = std::countl_zero(whole);
        return {static_cast<uint16_t>((a.signExponent & 0x8000) | (kExtendedBias + 63 - zeros)), whole << zeros};
    }
    return RoundOtherToInteger(a, flags);
}

uint64_t UInt64FromRoundedExtended(Extended x, FloatFlags& flags) {
    // The common case's whole number is the integer as it comes; any other
    // value takes the two steps.
    if (const int exponent = WholeRoundingExponent(x); exponent >= 0) return RoundSignificandToWhole(x, exponent, flags);
    return UInt64FromIntegralExtended(RoundToInteger(x, flags));
}

Extended ExtendedFromOtherDouble(double d) {
    const uint64_t bits = std::bit_cast<uint64_t>(d);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (biased == 0x7ff) {
        // Infinity, or a NaN whose payload moves to the top, made quiet.
        const uint64_t payload = fraction << 11;
        const Extended special = {static_cast<uint16_t>((negative ? 0x8000 : 0) | kExponentMask),
                                  kLeadingBit | payload};
        return fraction == 0 ? special : Quiet(special);
    }
    // Left with biased exponent 0: a zero, or a subnormal, which has the
    // exponent of biased exponent 1 and no hidden bit: fraction × 2^(1 −
    // 1023 − 52), exact in the wider format, where it is normal.
    if (fraction == 0) return Zero(negative);
    FloatFlags exact;
    return RoundToExtended(negative, 1 - 1023 - 52 + 127, fraction, exact);
}

double DoubleFromExtended(Extended x, FloatFlags& flags) {
    const Unpacked u = Unpack(x);
    if (u.kind == Kind::Unsupported) {
        flags.invalid = true;
        return std::bit_cast<double>(uint64_t{0xfff8000000000000});
    }
    if (u.kind == Kind::NaN || u.kind == Kind::Infinity) {
        if (u.kind == Kind::NaN && IsSignalingNaN(x)) flags.invalid = true;
        const Extended source = u.kind == Kind::NaN ? Quiet(x) : x;
        // The top 52 bits below the leading one become the fraction.
        return PackDouble({u.negative, kDoubleFormat.maxExponent, source.significand >> 11});
    }
    if (u.kind == Kind::Zero) return PackDouble({u.negative, 0, 0});
    // A normal double that stays finite whatever the rounding, as
    // RoundToFormat would round it.
    if (double d = 0; TryNormalDouble({u.negative, u.exponent, u.significand}, d, flags)) return d;
    return PackDouble(
        RoundToFormat(u.negative, u.exponent, UInt128{u.significand} << 64, kDoubleFormat, flags));
}

Extended ExtendedFromUInt64(uint64_t n) {
    if (n == 0) return Zero(false);
    const int shift = std::countl_zero(n);
    return {static_cast<uint16_t>(kExtendedBias + 63 - shift), n << shift};
}

uint64_t UInt64FromIntegralExtended(Extended x) {
    const Unpacked u = Unpack(x);
    // Outside its domain it still gives a defined answer: a fraction is cut
    // off, and from 2^64 on (infinity too) the answer stays at 2^64 − 1.
    if (u.kind == Kind::Infinity || (u.kind == Kind::Finite && u.exponent > 63)) return UINT64_MAX;
    if (u.kind != Kind::Finite || u.exponent < 0) return 0;
    return u.significand >> (63 - u.exponent);
}

bool IsNaN(Extended x) { return Unpack(x).kind == Kind::NaN; }

}  // namespace kvur
