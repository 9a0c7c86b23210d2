// SPDX-License-Identifier: MIT
// kvur-differential [--cases N] [--seconds S] [--seed N]: checks the software
// extended arithmetic against the x87 unit, case by random case, until N
// cases (10^7 unless given) or S seconds have run, whichever comes first.
//   add, subtract, multiply, divide, round to integer, to and from double,
//     scale by a power of ten: the result's ten bytes and the flags of each
//     operation;
//   parse: ParseNumber of random texts against the same digit-by-digit
//     reading done in long double with the same power tables;
//   format: FormatNumber of random doubles against the same steps in long double;
//   discriminant, evaluation: ComputeDiscriminant of random doubles, and the
//     whole reading, discriminant and format of random coefficient texts.
// Prints the cases and mismatches of every check (the first few mismatches
// in full) and exits 1 when there was any.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/discriminant.h"
#include "evaluation/extended.h"
#include "evaluation/failures.h"
#include "evaluation/format_number.h"
#include "tests/support/extended_operands.h"
#include "tests/support/extended_testing.h"
#include "tests/support/hardware_comparison.h"
#include "tests/support/hardware_reference.h"
#include "tests/support/random_texts.h"

namespace {

using namespace kvur;
using namespace kvur::testsupport;

// One check: `run` does one case and gives "" when software and hardware
// agree, or a description of the case when they do not.
struct Check {
    std::string name;
    int casesPerRound;
    std::function<std::string()> run;
    long long cases = 0;
    long long mismatches = 0;
};

Check BinaryCheck(const char* name, uint64_t seed, BinaryOperation software, BinaryOperation hardware,
                  Operands (*operands)(OperandSource&)) {
    return {name, 20000, [=, source = OperandSource(seed)]() mutable {
                const auto [a, b] = operands(source);
                return CompareBinary(software, hardware, a, b).mismatch;
            }};
}

// A check of one operand from `operand`, compared by `compare`.
template <class Operand>
Check OperandCheck(const char* name, uint64_t seed, Operand (*operand)(OperandSource&),
                   Comparison (*compare)(Operand)) {
    return {name, 20000, [=, source = OperandSource(seed)]() mutable { return compare(operand(source)).mismatch; }};
}

Comparison CompareExtendedFromBits(uint64_t bits) { return CompareExtendedFromDouble(std::bit_cast<double>(bits)); }

Comparison CompareScaling(Scaling scaling) { return CompareScale(scaling.x, scaling.n); }

char RandomSeparator(Random& random) { return random.Percent(50) ? '.' : ','; }

Check ParseCheck(uint64_t seed) {
    return {"parse", 2000, [random = Random(seed)]() mutable {
                const char separator = RandomSeparator(random);
                return CompareParse(RandomNumberText(random, separator), separator).mismatch;
            }};
}

Check FormatCheck(uint64_t seed) {
    return {"format", 5000, [random = Random(seed)]() mutable {
                const char separator = RandomSeparator(random);
                return CompareFormat(std::bit_cast<double>(RandomDoubleBits(random)), separator).mismatch;
            }};
}

double FiniteDouble(Random& random) {
    double d = 0;
    do {
        d = std::bit_cast<double>(RandomDoubleBits(random));
    } while (!std::isfinite(d));
    return d;
}

std::string DiscriminantOutcome(const std::optional<double>& d) { return d ? Hex(*d) : "EOverflow"; }

// Half of the cases with b·b close to 4·a·c, where the subtraction cancels.
Check DiscriminantCheck(uint64_t seed) {
    return {"discriminant", 5000, [random = Random(seed)]() mutable {
                const double a = FiniteDouble(random);
                const double c = FiniteDouble(random);
                double b = FiniteDouble(random);
                if (random.Percent(50) && std::isfinite(std::sqrt(4 * a * c))) {
                    b = std::nextafter(std::sqrt(4 * a * c), random.Percent(50) ? 0.0 : INFINITY);
                }
                std::optional<double> software;
                try {
                    software = ComputeDiscriminant({a, b, c});
                } catch (const EOverflow&) {
                }
                return Mismatch(Hex(a) + ", " + Hex(b) + ", " + Hex(c), DiscriminantOutcome(software),
                                DiscriminantOutcome(HardwareDiscriminant(a, b, c)));
            }};
}

std::string SoftwareEvaluation(const std::string (&texts)[3], char separator) {
    try {
        const Coefficients coefficients = ReadCoefficients(texts[0], texts[1], texts[2], separator);
        const double d = ComputeDiscriminant(coefficients);
        return Hex(coefficients.a) + " " + Hex(coefficients.b) + " " + Hex(coefficients.c) + " " + Hex(d) + " " +
               FormatNumber(d, separator);
    } catch (const Exception& failure) {
        return std::string(failure.ClassName()) + ": " + std::string(failure.Message());
    }
}

std::string HardwareEvaluation(const std::string (&texts)[3], char separator) {
    double coefficients[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<long double> value = HardwareParse(texts[i], separator);
        if (!value) return "EConvertError: " + Failure::InvalidNumber(texts[i]).Message();
        const std::optional<double> rounded = HardwareDouble(*value);
        if (!rounded) return "EOverflow: " + std::string(EOverflow().Message());
        coefficients[i] = *rounded;
    }
    const std::optional<double> d = HardwareDiscriminant(coefficients[0], coefficients[1], coefficients[2]);
    if (!d) return "EOverflow: " + std::string(EOverflow().Message());
    return Hex(coefficients[0]) + " " + Hex(coefficients[1]) + " " + Hex(coefficients[2]) + " " + Hex(*d) + " " +
           HardwareFormat(*d, separator);
}

Check EvaluationCheck(uint64_t seed) {
    return {"evaluation", 1000, [random = Random(seed)]() mutable {
                const char separator = RandomSeparator(random);
                std::string texts[3];
                for (std::string& text : texts) text = RandomValueText(random, separator);
                return Mismatch(Shown(texts[0]) + ", " + Shown(texts[1]) + ", " + Shown(texts[2]) + " with " +
                                    separator,
                                SoftwareEvaluation(texts, separator), HardwareEvaluation(texts, separator));
            }};
}

struct Limits {
    long long cases = 10'000'000;
    double seconds = INFINITY;
    uint64_t seed = 1;
};

std::optional<Limits> ReadArguments(int argc, char** argv) {
    Limits limits;
    for (int i = 1; i + 1 < argc; i += 2) {
        char* end = nullptr;
        if (std::strcmp(argv[i], "--cases") == 0) {
            limits.cases = std::strtoll(argv[i + 1], &end, 10);
        } else if (std::strcmp(argv[i], "--seconds") == 0) {
            limits.seconds = std::strtod(argv[i + 1], &end);
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            limits.seed = std::strtoull(argv[i + 1], &end, 10);
        }
        if (end == nullptr || *end != '\0') return std::nullopt;
    }
    if (argc % 2 == 0) return std::nullopt;
    return limits;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Limits> limits = ReadArguments(argc, argv);
    if (!limits) {
        std::cerr << "usage: kvur-differential [--cases N] [--seconds S] [--seed N]\n";
        return 2;
    }
    const uint64_t seed = limits->seed * 1000;
    std::vector<Check> checks;
    checks.push_back(BinaryCheck("add", seed + 1, Add, HardwareAdd, AddOperands));
    checks.push_back(BinaryCheck("subtract", seed + 2, Subtract, HardwareSubtract, AddOperands));
    checks.push_back(BinaryCheck("multiply", seed + 3, Multiply, HardwareMultiply, MultiplyOperands));
    checks.push_back(BinaryCheck("divide", seed + 4, Divide, HardwareDivide, ScaledOperands<-1>));
    checks.push_back(OperandCheck("round to integer", seed + 5, RoundingOperand, CompareRoundToInteger));
    checks.push_back(OperandCheck("to double", seed + 6, NarrowingOperand, CompareDoubleFromExtended));
    checks.push_back(OperandCheck("from double", seed + 7, WideningOperand, CompareExtendedFromBits));
    checks.push_back(ParseCheck(seed + 8));
    checks.push_back(FormatCheck(seed + 9));
    checks.push_back(DiscriminantCheck(seed + 10));
    checks.push_back(EvaluationCheck(seed + 11));
    checks.push_back(OperandCheck("scale", seed + 12, ScalingOperands, CompareScaling));

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    long long total = 0;
    while (total < limits->cases && elapsed() < limits->seconds) {
        for (Check& check : checks) {
            for (int i = 0; i < check.casesPerRound; ++i) {
                const std::string mismatch = check.run();
                ++check.cases;
                if (!mismatch.empty() && ++check.mismatches <= 5) {
                    std::cout << check.name << " case " << check.cases << ": " << mismatch << '\n';
                }
            }
            total += check.casesPerRound;
        }
    }
    long long mismatches = 0;
    std::printf("%-18s %14s %11s\n", "check", "cases", "mismatches");
    for (const Check& check : checks) {
        std::printf("%-18s %14lld %11lld\n", check.name.c_str(), check.cases, check.mismatches);
        mismatches += check.mismatches;
    }
    std::printf("%-18s %14lld %11lld   in %.1f s, seed %llu\n", "total", total, mismatches, elapsed(),
                static_cast<unsigned long long>(limits->seed));
    std::printf("format: the first estimate of the decimal exponent was one too high %ld times\n",
                HardwareFormatReestimates());
    return mismatches == 0 ? 0 : 1;
}
