// SPDX-License-Identifier: MIT
#pragma once
// Extended values and doubles into MPFR numbers and back, exactly:
//   SetExtended(x, {0x3fff, 0xc000000000000000}) → x = 1.5
//   ExtendedOf(x) for x = 1.5 at 64 bits → {0x3fff, 0xc000000000000000}
// RAII for mpfr_t, so that a failed assertion frees it.
#include <mpfr.h>

#include <cstdint>

#include "evaluation/extended.h"

namespace kvur::testsupport {

class Mpfr {
public:
    explicit Mpfr(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
    ~Mpfr() { mpfr_clear(value_); }
    Mpfr(const Mpfr&) = delete;
    Mpfr& operator=(const Mpfr&) = delete;
    mpfr_ptr get() { return value_; }
    operator mpfr_ptr() { return value_; }  // NOLINT: used as mpfr_t is

private:
    mpfr_t value_;
};

// A finite extended value, exactly (the precision must be at least 64).
inline void SetExtended(mpfr_ptr x, Extended e) {
    const int biased = e.signExponent & 0x7fff;
    const long exponent = (biased == 0 ? 1 : biased) - kExtendedBias - 63;
    mpfr_set_uj_2exp(x, e.significand, exponent, MPFR_RNDN);
    if (IsNegative(e)) mpfr_neg(x, x, MPFR_RNDN);
}

// A nonzero x of at most 64 bits, normal in the extended format.
inline Extended ExtendedOf(mpfr_srcptr x) {
    const mpfr_exp_t exponent = mpfr_get_exp(x);  // x = m × 2^exponent, 1/2 ≤ |m| < 1
    Mpfr scaled(64);
    mpfr_mul_2si(scaled, x, 64 - exponent, MPFR_RNDN);
    mpfr_abs(scaled, scaled, MPFR_RNDN);
    const auto significand = static_cast<uint64_t>(mpfr_get_uj(scaled, MPFR_RNDN));
    const auto biased = static_cast<uint16_t>(exponent - 1 + kExtendedBias);
    return {static_cast<uint16_t>(biased | (mpfr_signbit(x) ? 0x8000 : 0)), significand};
}

}  // namespace kvur::testsupport
