// SPDX-License-Identifier: MIT
#pragma once
// What the tests of the extended arithmetic share: readable hex and flag
// texts for failure messages, and, where long double is the x87 format, the
// same operations run on the hardware, with the software's signatures:
//   HardwareAdd(1, 2^-64, flags) → 1 (a tie, kept even), flags.inexact
//   Hex(Extended{0x3fff, 0xc000000000000000}) → "3fff:c000000000000000"
//   Describe(FloatFlags{.overflow = true, .inexact = true}) → " overflow inexact"
#include <bit>
#include <cfenv>
#include <cfloat>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "evaluation/extended.h"
#include "evaluation/power_tables.h"

namespace kvur::testsupport {

inline std::string Hex(Extended x) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, x.signExponent, x.significand);
    return text;
}

inline std::string Hex(double d) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, std::bit_cast<uint64_t>(d));
    return text;
}

inline std::string Describe(FloatFlags f) {
    std::string text;
    if (f.invalid) text += " invalid";
    if (f.divideByZero) text += " divideByZero";
    if (f.overflow) text += " overflow";
    if (f.underflow) text += " underflow";
    if (f.inexact) text += " inexact";
    return text.empty() ? " none" : text;
}

#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))
#define KVUR_X87_LONG_DOUBLE 1

inline long double ToHardware(Extended x) {
    long double h = 0;
    std::memcpy(&h, &x.significand, sizeof x.significand);
    std::memcpy(reinterpret_cast<char*>(&h) + 8, &x.signExponent, sizeof x.signExponent);
    return h;
}

inline Extended FromHardware(long double h) {
    Extended x;
    std::memcpy(&x.significand, &h, sizeof x.significand);
    std::memcpy(&x.signExponent, reinterpret_cast<const char*>(&h) + 8, sizeof x.signExponent);
    return x;
}

// Operands and results of hardware operations. Being volatile globals, they
// keep the compiler from folding an operation or moving it across the calls
// that clear and read the flags.
inline volatile long double hardwareA;
inline volatile long double hardwareB;
inline volatile long double hardwareResult;
inline volatile double hardwareDouble;

// Runs `operation` on cleared flags and returns the flags it raised.
template <class Operation>
FloatFlags HardwareFlags(Operation operation) {
    std::feclearexcept(FE_ALL_EXCEPT);
    operation();
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    return {.invalid = (raised & FE_INVALID) != 0,
            .divideByZero = (raised & FE_DIVBYZERO) != 0,
            .overflow = (raised & FE_OVERFLOW) != 0,
            .underflow = (raised & FE_UNDERFLOW) != 0,
            .inexact = (raised & FE_INEXACT) != 0};
}

template <class Operation>
Extended HardwareBinary(Extended a, Extended b, FloatFlags& flags, Operation operation) {
    hardwareA = ToHardware(a);
    hardwareB = ToHardware(b);
    flags = HardwareFlags(operation);
    return FromHardware(hardwareResult);
}

inline Extended HardwareAdd(Extended a, Extended b, FloatFlags& flags) {
    return HardwareBinary(a, b, flags, [] { hardwareResult = hardwareA + hardwareB; });
}

inline Extended HardwareSubtract(Extended a, Extended b, FloatFlags& flags) {
    return HardwareBinary(a, b, flags, [] { hardwareResult = hardwareA - hardwareB; });
}

inline Extended HardwareMultiply(Extended a, Extended b, FloatFlags& flags) {
    return HardwareBinary(a, b, flags, [] { hardwareResult = hardwareA * hardwareB; });
}

inline Extended HardwareDivide(Extended a, Extended b, FloatFlags& flags) {
    return HardwareBinary(a, b, flags, [] { hardwareResult = hardwareA / hardwareB; });
}

// FRNDINT rounds by the control word: to nearest, ties to even.
inline long double HardwareRoundToInteger(long double x) {
    asm("frndint" : "+t"(x));
    return x;
}

inline Extended HardwareRoundToInteger(Extended a, FloatFlags& flags) {
    hardwareA = ToHardware(a);
    flags = HardwareFlags([] { hardwareResult = HardwareRoundToInteger(hardwareA); });
    return FromHardware(hardwareResult);
}

inline double HardwareDoubleFromExtended(Extended x, FloatFlags& flags) {
    hardwareA = ToHardware(x);
    flags = HardwareFlags([] { hardwareDouble = static_cast<double>(hardwareA); });
    return hardwareDouble;
}

inline Extended HardwareExtendedFromDouble(double d) {
    hardwareDouble = d;
    hardwareResult = hardwareDouble;
    return FromHardware(hardwareResult);
}

// x × 10^n by the steps of ScaleByPowerOfTen: the T1 factor, then T2 and T3
// where their index is not 0; +0 from n ≤ −5120 on.
inline long double HardwareScale(long double x, int n) {
    const bool down = n < 0;
    const int m = down ? -n : n;
    if (n == 0) return x;
    if (m >= 5120 && down) return 0;
    const Extended factors[] = {T1[static_cast<std::size_t>(m % 32)], T2[static_cast<std::size_t>(m / 32 % 16)],
                                T3[static_cast<std::size_t>(m / 512)]};
    const bool used[] = {true, m / 32 % 16 != 0, m / 512 != 0};
    for (std::size_t i = 0; i < 3; ++i) {
        if (used[i]) x = down ? x / ToHardware(factors[i]) : x * ToHardware(factors[i]);
    }
    return x;
}

inline Extended HardwareScale(Extended x, int n, FloatFlags& flags) {
    hardwareA = ToHardware(x);
    flags = HardwareFlags([n] { hardwareResult = HardwareScale(hardwareA, n); });
    return FromHardware(hardwareResult);
}

#endif

}  // namespace kvur::testsupport
