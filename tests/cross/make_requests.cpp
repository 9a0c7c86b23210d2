// SPDX-License-Identifier: MIT
// kvur-make-requests [COUNT [SEED]]: writes requests for kvur-cli --batch, one
// JSON object a line, on stdout. First the requests of kvur-cli's examples
// (tests/cli/examples.jsonl, the worked examples of number reading, the
// discriminant, the report and the number format); then COUNT generated
// requests (100000 unless given) drawn from SEED (1 unless given): number
// texts to parse, whole evaluations (near-cancelling, overflowing and
// underflowing discriminants among them), double bit patterns to format,
// and now and then a malformed line; then COUNT / 4 evaluations asking for
// the roots (the same kinds of evaluation, and the linear case). The same
// arguments give the same file
// on every machine, so that builds can be compared by their answers.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/random.h"
#include "tests/support/random_texts.h"

namespace {

using kvur::testsupport::PrintedText;
using kvur::testsupport::Random;
using kvur::testsupport::RandomDoubleBits;
using kvur::testsupport::RandomNumberText;
using kvur::testsupport::RandomValueText;
using Separator = std::optional<char>;

std::string Json(std::string_view text) {
    std::string json = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            json += escape;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string WithSeparator(std::string fields, Separator separator) {
    if (separator) {
        fields += ",\"separator\":" + Json(std::string(1, *separator));
    }
    return "{" + fields + "}";
}

std::string ParseRequest(std::string_view text, Separator separator = std::nullopt) {
    return WithSeparator("\"parse\":" + Json(text), separator);
}

std::string EvaluationRequest(std::string_view a, std::string_view b, std::string_view c,
                              Separator separator = std::nullopt) {
    return WithSeparator("\"a\":" + Json(a) + ",\"b\":" + Json(b) + ",\"c\":" + Json(c), separator);
}

std::string FormatRequest(uint64_t bits, Separator separator = std::nullopt) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
    return WithSeparator("\"format\":" + Json(hex), separator);
}

constexpr std::string_view kMalformed[] = {
    "", "not json", "{}", "[]", "1", "\"1.5\"", "{\"a\":\"1\"}", "{\"a\":1,\"b\":\"2\",\"c\":\"3\"}",
    "{\"a\":\"1\",\"b\":\"2\",\"c\":\"3\",\"d\":\"4\"}", "{\"parse\":\"1\",\"separator\":\",,\"}",
    "{\"parse\":\"1\",\"separator\":\"\"}", "{\"parse\":\"1\",\"separator\":\"\u00e9\"}",
    "{\"parse\":1}", "{\"parse\":null}", "{\"format\":\"3ff\"}", "{\"format\":\"xyz0000000000000\"}",
    "{\"format\":\"3FF8000000000000\"}", "{\"parse\":\"\xff\"}", "{\"parse\":\"1\"}\r",
    "{\"parse\":\"1\",\"format\":\"3ff8000000000000\"}", "{\"parse\":\"1\"} {\"parse\":\"2\"}",
    "{\"parse\":\"\\u00e9\"}", "{\"parse\":\"1\\u0000\"}"};

// The requests of the examples file, one a line: {"request": …, "answer": …}.
bool WriteExampleRequests(std::ostream& out) {
    std::ifstream examples(KVUR_CLI_EXAMPLES);
    if (!examples) {
        std::cerr << "kvur-make-requests: cannot read " << KVUR_CLI_EXAMPLES << '\n';
        return false;
    }
    for (std::string line; std::getline(examples, line);) {
        out << nlohmann::ordered_json::parse(line).at("request").dump() << '\n';
    }
    return true;
}

Separator RandomSeparator(Random& random) {
    static constexpr char kOdd[] = {' ', 'e', '0', '\'', '+', '/'};
    uint64_t roll = random.Below(100);
    return roll < 45 ? std::nullopt
           : roll < 65 ? Separator('.')
           : roll < 99 ? Separator(',')
                       : Separator(random.Pick(kOdd));
}

double RandomMagnitude(Random& random, int lowExponent, int highExponent) {
    double fraction = 1.0 + static_cast<double>(random.Next() >> 12) * 0x1p-52;
    return std::ldexp(fraction, random.Between(lowExponent, highExponent));
}

// Enough digits, mostly, to read back the same double.
std::string Printed(Random& random, double value, char separator) {
    static constexpr int kPrecisions[] = {15, 16, 17, 17, 17, 20};
    return PrintedText(value, random.Pick(kPrecisions), separator);
}

double Nudged(Random& random, double value) {
    for (int steps = random.Between(-2, 2); steps != 0; steps += steps < 0 ? 1 : -1) {
        value = std::nextafter(value, steps < 0 ? 0.0 : INFINITY);
    }
    return value;
}

std::string PrintedEvaluation(Random& random, double a, double b, double c, Separator separator) {
    char sep = separator.value_or('.');
    std::string textA = Printed(random, a, sep);
    std::string textB = Printed(random, b, sep);
    return EvaluationRequest(textA, textB, Printed(random, c, sep), separator);
}

// b·b and 4·a·c nearly equal: the subtraction cancels, the rounding of each
// step shows in D.
std::string CancellingEvaluation(Random& random, Separator separator) {
    double sign = random.Percent(50) ? -1.0 : 1.0;
    double a = sign * RandomMagnitude(random, -150, 150);
    double c = sign * RandomMagnitude(random, -150, 150);
    double b = Nudged(random, std::sqrt(4 * a * c));
    return PrintedEvaluation(random, a, random.Percent(50) ? -b : b, c, separator);
}

// D next to the largest double, or far past it.
std::string OverflowingEvaluation(Random& random, Separator separator) {
    double b = Nudged(random, 1.3407807929942596e154);
    double a = RandomMagnitude(random, -60, 520);
    double c = RandomMagnitude(random, -560, 0);
    b = random.Percent(50) ? -b : b;
    c = random.Percent(50) ? -c : c;
    return PrintedEvaluation(random, a, b, c, separator);
}

// D among the subnormal doubles, or vanishing to ±0.
std::string UnderflowingEvaluation(Random& random, Separator separator) {
    auto tiny = [&] {
        double magnitude = RandomMagnitude(random, -545, -500);
        return random.Percent(50) ? -magnitude : magnitude;
    };
    double a = tiny();
    double b = tiny();
    double c = tiny();
    return PrintedEvaluation(random, a, b, c, separator);
}

std::string RandomEvaluation(Random& random, Separator separator) {
    char sep = separator.value_or('.');
    uint64_t roll = random.Below(100);
    if (roll < 15) {
        return CancellingEvaluation(random, separator);
    }
    if (roll < 22) {
        return OverflowingEvaluation(random, separator);
    }
    if (roll < 29) {
        return UnderflowingEvaluation(random, separator);
    }
    auto text = [&] { return random.Percent(10) ? RandomNumberText(random, sep) : RandomValueText(random, sep); };
    std::string a = text();
    std::string b = text();
    std::string c = text();
    return EvaluationRequest(a, b, c, separator);
}

std::string RandomRequest(Random& random) {
    Separator separator = RandomSeparator(random);
    uint64_t roll = random.Below(1000);
    if (roll < 400) {
        return ParseRequest(RandomNumberText(random, separator.value_or('.')), separator);
    }
    if (roll < 750) {
        return RandomEvaluation(random, separator);
    }
    if (roll < 995) {
        return FormatRequest(RandomDoubleBits(random), separator);
    }
    return std::string(random.Pick(kMalformed));
}

// (m·x + n·10^-k)² written out, m·m, 2·m·n·10^-k, n·n·10^-2k: D is exactly
// 0, and in binary fractions often not.
std::string SquareEvaluation(Random& random, Separator separator) {
    const uint64_t m = 1 + random.Below(999), n = 1 + random.Below(9999);
    const int k = random.Between(-20, 20);
    const auto text = [&](uint64_t whole, int exponent) {
        return (random.Percent(50) ? "-" : "") + std::to_string(whole) + "e" + std::to_string(exponent);
    };
    const std::string b = text(2 * m * n, -k);
    return EvaluationRequest(std::to_string(m * m), b, std::to_string(n * n) + "e" + std::to_string(-2 * k), separator);
}

// An evaluation request with "roots":true: RandomEvaluation's kinds of
// coefficients, exact squares, and now and then a = 0.
std::string RootsRequest(Random& random) {
    Separator separator = RandomSeparator(random);
    const uint64_t roll = random.Below(100);
    std::string request = roll < 10   ? EvaluationRequest(random.Percent(50) ? "0" : "-0",
                                                          RandomValueText(random, separator.value_or('.')),
                                                          RandomValueText(random, separator.value_or('.')), separator)
                          : roll < 30 ? SquareEvaluation(random, separator)
                                      : RandomEvaluation(random, separator);
    request.pop_back();
    return request + ",\"roots\":true}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3) {
        std::cerr << "usage: kvur-make-requests [COUNT [SEED]]\n";
        return 2;
    }
    const unsigned long long count = argc > 1 ? std::stoull(argv[1]) : 100000;
    Random random(argc > 2 ? std::stoull(argv[2]) : 1);
    std::ios::sync_with_stdio(false);
    if (!WriteExampleRequests(std::cout)) return 1;
    for (unsigned long long i = 0; i < count; ++i) {
        std::cout << RandomRequest(random) << '\n';
    }
    for (unsigned long long i = 0; i < count / 4; ++i) {
        std::cout << RootsRequest(random) << '\n';
    }
    if (!std::cout.flush()) {
        std::cerr << "kvur-make-requests: cannot write the requests\n";
        return 1;
    }
    return 0;
}
