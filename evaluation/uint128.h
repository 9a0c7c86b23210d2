// SPDX-License-Identifier: MIT
#pragma once
// An unsigned 128-bit integer with the few steps the extended arithmetic
// needs: the exact product of two 64-bit numbers, shifts, sums and
// differences modulo 2^128, comparisons, and the division of a 128-bit
// number by a 64-bit one whose quotient fits 64 bits.
//
//   UInt128::Product(2^63, 6)           → {high 3, low 0}
//   UInt128::FromHalves(1, 0) >> 1      → {high 0, low 2^63}
//   UInt128::FromHalves(1, 0).LowShiftedRight(4) → 2^60   (the low half of >> 4)
//   UInt128{UINT64_MAX} + 1             → {high 1, low 0}
//   UInt128{0} - 1                      → {high 2^64 − 1, low 2^64 − 1}
//   UInt128::FromHalves(5, 7).DivideBy(8) → {quotient 5·2^61, remainder 7}
//
// PortableUInt128 is two 64-bit halves and builds everywhere; where the
// compiler has its own 128-bit integer (every 64-bit GCC or Clang target),
// NativeUInt128 wraps that one instead and UInt128 names it. Both have the
// same interface and the same results. Shift counts lie in [0, 127].
// Building with -U__SIZEOF_INT128__ selects the portable one anywhere.
#include <bit>
#include <compare>
#include <cstdint>
#include <type_traits>

namespace kvur {

// A quotient and remainder of UInt128::DivideBy.
struct Quotient64 {
    uint64_t quotient;
    uint64_t remainder;
};

constexpr int LeadingZeros128(uint64_t high, uint64_t low) {
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low);
}

class PortableUInt128 {
public:
    constexpr PortableUInt128() = default;
    // Implicit, as between the built-in unsigned types.
    constexpr PortableUInt128(uint64_t low) : low_(low) {}

    static constexpr PortableUInt128 FromHalves(uint64_t high, uint64_t low) {
        PortableUInt128 r;
        r.high_ = high;
        r.low_ = low;
        return r;
    }

    // a × b in full, from four 32×32-bit products: the middle column sums
    // three numbers below 2^32 and so cannot overflow 64 bits.
    static constexpr PortableUInt128 Product(uint64_t a, uint64_t b) {
        constexpr uint64_t kMask = 0xffffffff;
        const uint64_t a0 = a & kMask, a1 = a >> 32, b0 = b & kMask, b1 = b >> 32;
        const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const uint64_t middle = (p00 >> 32) + (p01 & kMask) + (p10 & kMask);
        return FromHalves(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
                          (middle << 32) | (p00 & kMask));
    }

    constexpr uint64_t High() const { return high_; }
    constexpr uint64_t Low() const { return low_; }

    constexpr int LeadingZeros() const { return LeadingZeros128(high_, low_); }

    // *this / divisor, for High() < divisor (so that the quotient fits 64
    // bits), one quotient bit at a time: the partial remainder stays below
    // the divisor, and a bit shifted out of its top means it exceeds it.
    constexpr Quotient64 DivideBy(uint64_t divisor) const {
        uint64_t remainder = high_;
        uint64_t quotient = 0;
        for (int bit = 63; bit >= 0; --bit) {
            const bool carried = (remainder >> 63) != 0;
            remainder = (remainder << 1) | ((low_ >> bit) & 1);
            quotient <<= 1;
            if (carried || remainder >= divisor) {
                remainder -= divisor;
                quotient |= 1;
            }
        }
        return {quotient, remainder};
    }

    friend constexpr PortableUInt128 operator+(PortableUInt128 a, PortableUInt128 b) {
        const uint64_t low = a.low_ + b.low_;
        return FromHalves(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr PortableUInt128 operator-(PortableUInt128 a, PortableUInt128 b) {
        return FromHalves(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
    }
    constexpr PortableUInt128& operator++() { return *this = *this + 1; }

    friend constexpr PortableUInt128 operator&(PortableUInt128 a, PortableUInt128 b) {
        return FromHalves(a.high_ & b.high_, a.low_ & b.low_);
    }
    friend constexpr PortableUInt128 operator|(PortableUInt128 a, PortableUInt128 b) {
        return FromHalves(a.high_ | b.high_, a.low_ | b.low_);
    }

    // A shift by 64 or more moves one half into the other; a shift by 0
    // must not shift a half by 64, which the built-in types leave undefined.
    friend constexpr PortableUInt128 operator<<(PortableUInt128 a, int n) {
        if (n == 0) return a;
        if (n >= 64) return FromHalves(a.low_ << (n - 64), 0);
        return FromHalves((a.high_ << n) | (a.low_ >> (64 - n)), a.low_ << n);
    }
    friend constexpr PortableUInt128 operator>>(PortableUInt128 a, int n) {
        if (n == 0) return a;
        if (n >= 64) return FromHalves(0, a.high_ >> (n - 64));
        return FromHalves(a.high_ >> n, (a.low_ >> n) | (a.high_ << (64 - n)));
    }
    // (*this >> n).Low(), without the high half.
    constexpr uint64_t LowShiftedRight(int n) const {
        if (n == 0) return low_;
        if (n >= 64) return high_ >> (n - 64);
        return (low_ >> n) | (high_ << (64 - n));
    }
    constexpr PortableUInt128& operator<<=(int n) { return *this = *this << n; }

    friend constexpr bool operator==(PortableUInt128 a, PortableUInt128 b) {
        return a.high_ == b.high_ && a.low_ == b.low_;
    }
    // The high half decides first.
    friend constexpr std::strong_ordering operator<=>(PortableUInt128 a, PortableUInt128 b) {
        return a.high_ != b.high_ ? a.high_ <=> b.high_ : a.low_ <=> b.low_;
    }

private:
    uint64_t high_ = 0;
    uint64_t low_ = 0;
};

#ifdef __SIZEOF_INT128__
class NativeUInt128 {
    __extension__ typedef unsigned __int128 Word;

public:
    constexpr NativeUInt128() = default;
    constexpr NativeUInt128(uint64_t low) : value_(low) {}

    static constexpr NativeUInt128 FromHalves(uint64_t high, uint64_t low) {
        return Wrap((Word{high} << 64) | low);
    }
    static constexpr NativeUInt128 Product(uint64_t a, uint64_t b) {
#ifdef __wasm__
        // WebAssembly has no 64 × 64 → 128-bit multiply, and the compiler's
        // 128-bit multiplication (__multi3) does more than the four 32-bit
        // products that this one needs.
        const PortableUInt128 product = PortableUInt128::Product(a, b);
        return FromHalves(product.High(), product.Low());
#else
        return Wrap(Word{a} * b);
#endif
    }

    constexpr uint64_t High() const { return static_cast<uint64_t>(value_ >> 64); }
    constexpr uint64_t Low() const { return static_cast<uint64_t>(value_); }

    constexpr int LeadingZeros() const { return LeadingZeros128(High(), Low()); }

    // For High() < divisor, as in PortableUInt128.
    constexpr Quotient64 DivideBy(uint64_t divisor) const {
#if defined(__x86_64__) && defined(__GNUC__)
        // A quotient that fits 64 bits is what one divq gives; the compiler
        // would call its general 128-by-128-bit division.
        if (!std::is_constant_evaluated()) {
            uint64_t quotient;
            uint64_t remainder;
            __asm__("divq %[divisor]"
                    : "=a"(quotient), "=d"(remainder)
                    : [divisor] "rm"(divisor), "a"(Low()), "d"(High()));
            return {quotient, remainder};
        }
#endif
        return {static_cast<uint64_t>(value_ / divisor), static_cast<uint64_t>(value_ % divisor)};
    }

    friend constexpr NativeUInt128 operator+(NativeUInt128 a, NativeUInt128 b) {
        return Wrap(a.value_ + b.value_);
    }
    friend constexpr NativeUInt128 operator-(NativeUInt128 a, NativeUInt128 b) {
        return Wrap(a.value_ - b.value_);
    }
    constexpr NativeUInt128& operator++() {
        ++value_;
        return *this;
    }
    friend constexpr NativeUInt128 operator&(NativeUInt128 a, NativeUInt128 b) {
        return Wrap(a.value_ & b.value_);
    }
    friend constexpr NativeUInt128 operator|(NativeUInt128 a, NativeUInt128 b) {
        return Wrap(a.value_ | b.value_);
    }
    friend constexpr NativeUInt128 operator<<(NativeUInt128 a, int n) { return Wrap(a.value_ << n); }
    friend constexpr NativeUInt128 operator>>(NativeUInt128 a, int n) { return Wrap(a.value_ >> n); }
    constexpr uint64_t LowShiftedRight(int n) const {
#ifdef __wasm__
        // From the halves: a 128-bit shift is a library call in WebAssembly.
        return PortableUInt128::FromHalves(High(), Low()).LowShiftedRight(n);
#else
        return static_cast<uint64_t>(value_ >> n);
#endif
    }
    constexpr NativeUInt128& operator<<=(int n) {
        value_ <<= n;
        return *this;
    }

    // By value, like the operators above: the defaulted forms take
    // references, and GCC then inlines the arithmetic around them less well
    // than around the built-in type (bench/instructions.sh: 7 instructions a
    // line more).
    friend constexpr bool operator==(NativeUInt128 a, NativeUInt128 b) { return a.value_ == b.value_; }
    friend constexpr std::strong_ordering operator<=>(NativeUInt128 a, NativeUInt128 b) {
        return a.value_ <=> b.value_;
    }

private:
    static constexpr NativeUInt128 Wrap(Word value) {
        NativeUInt128 r;
        r.value_ = value;
        return r;
    }

    Word value_ = 0;
};

using UInt128 = NativeUInt128;
#else
using UInt128 = PortableUInt128;
#endif

// The inverse of a divisor with its top bit set, floor((2^128 − 1) /
// divisor) − 2^64, for DivideByInverse:
//   InverseOf(2^63) → 2^64 − 1      InverseOf(2^64 − 1) → 1
constexpr uint64_t InverseOf(uint64_t divisor) {
    // (2^128 − 1) − 2^64 · divisor has the high half ~divisor, below the
    // divisor, so its quotient fits 64 bits.
    return UInt128::FromHalves(~divisor, ~uint64_t{0}).DivideBy(divisor).quotient;
}

// n.DivideBy(divisor), for a divisor with its top bit set and n.High() <
// divisor, by two multiplications with InverseOf(divisor) instead of a
// division: Möller and Granlund's division by an invariant integer
// ("Improved division by invariant integers", 2011, algorithm 4). The
// estimate from the inverse is the quotient, one above it (the first
// correction) or, rarely, one below it (the second); each correction is
// decided on the remainder, so the result is exact.
template <class U>
constexpr Quotient64 DivideByInverse(U n, uint64_t divisor, uint64_t inverse) {
    const U estimate = U::Product(inverse, n.High()) + U::FromHalves(n.High() + 1, n.Low());
    uint64_t quotient = estimate.High();
    uint64_t remainder = n.Low() - quotient * divisor;  // modulo 2^64
    // The first correction without a branch: it is needed about as often as
    // not, so a branch on it is mispredicted every other time.
    const uint64_t over = uint64_t{0} - static_cast<uint64_t>(remainder > estimate.Low());
    quotient += over;  // one less where `over` is all ones
    remainder += divisor & over;
    if (remainder >= divisor) {
        ++quotient;
        remainder -= divisor;
    }
    return {quotient, remainder};
}

}  // namespace kvur
