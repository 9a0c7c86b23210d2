// kvur-make-requests [COUNT [SEED]]: writes requests for kvur-cli --batch, one
// JSON object a line, on stdout. First the worked examples of number reading,
// the discriminant, the report and the number format; then COUNT generated
// requests (100000 unless given) drawn from SEED (1 unless given): number
// texts to parse, whole evaluations (near-cancelling, overflowing and
// underflowing discriminants among them), double bit patterns to format,
// and now and then a malformed line. The same arguments give the same file
// on every machine, so that builds can be compared by their answers.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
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

std::string FormatRequest(double value, Separator separator = std::nullopt) {
    return FormatRequest(std::bit_cast<uint64_t>(value), separator);
}

constexpr std::string_view kMalformed[] = {
    "", "not json", "{}", "[]", "1", "\"1.5\"", "{\"a\":\"1\"}", "{\"a\":1,\"b\":\"2\",\"c\":\"3\"}",
    "{\"a\":\"1\",\"b\":\"2\",\"c\":\"3\",\"d\":\"4\"}", "{\"parse\":\"1\",\"separator\":\",,\"}",
    "{\"parse\":\"1\",\"separator\":\"\"}", "{\"parse\":\"1\",\"separator\":\"\u00e9\"}",
    "{\"parse\":1}", "{\"parse\":null}", "{\"format\":\"3ff\"}", "{\"format\":\"xyz0000000000000\"}",
    "{\"format\":\"3FF8000000000000\"}", "{\"parse\":\"\xff\"}", "{\"parse\":\"1\"}\r",
    "{\"parse\":\"1\",\"format\":\"3ff8000000000000\"}", "{\"parse\":\"1\"} {\"parse\":\"2\"}",
    "{\"parse\":\"\\u00e9\"}", "{\"parse\":\"1\\u0000\"}"};

void WriteExamples(std::ostream& out) {
    const std::string ones(4933, '9');
    const std::string bigOne = "1" + std::string(4932, '0');
    const std::string lateOne = std::string(5000, '0') + "1";
    const std::string_view texts[] = {
        " 2", "2 ", "\t2", "2\t", "1 2", "- 5", "1 e5", "1e 5", "+5", "--5", "+-5", "-0", "-.",
        ".", "5.", ".5", "", "   ", "  x", "1,5", "1,000", "1.2.3", "1e", "1e+", "1e-", "e5",
        ".e5", "1E+05", "1e5.5", "0e4999", "1e-4999", "1e-400", "1e0500", "1e5000", "1e308",
        "1e309", "1.7976931348623158e308", "1.7976931348623159e308", "1.1e4932", "1.2e4932",
        "1e4999", ones, bigOne, lateOne, "1.00000000000000011102230246251565", "+", "-", "x",
        "abc", "1e999", "1e200", "2e200", "1e-200", "1e-160", "1e8", "3.3", "2.7225", "0.1"};
    for (std::string_view text : texts) {
        out << ParseRequest(text) << '\n' << EvaluationRequest(text, "5", "6") << '\n';
    }
    for (std::string_view text : {"1,5", "1.5", "1,000", "2,5", ",", "-,e5"}) {
        out << ParseRequest(text, ',') << '\n';
    }
    struct Triple {
        std::string_view a, b, c;
    };
    static constexpr Triple kTriples[] = {
        {"1", "5", "6"}, {"1", "1e200", "1"}, {"1e200", "2e200", "1e200"},
        {"1", "1.3407807929942596e154", "0"}, {"1", "1.3407807929942597e154", "0"},
        {"0", "1e-200", "0"}, {"1e-200", "0", "1e-200"}, {"0", "1e-160", "0"}, {"x", "1e999", "1"},
        {"1e999", "x", "1"}, {"1", "2", "1"}, {"2", "1", "3"}, {"1", "-3", "2"}, {"-1", "0", "1"},
        {"1", "+5.0", "6"}, {"1", "1e2", "1"}, {"1", " 2", "1"}, {"1", ".", "1"}, {"0", "3", "7"},
        {"0", "0", "0"}, {"1", "3.3", "2.7225"}, {"3", "0.1", "0"}, {"1", "1e8", "1"},
        {"", "1", "1"}, {"1", "", "1"}, {"1", "1", ""}, {"  x", "1", "1"}};
    for (const Triple& t : kTriples) {
        out << EvaluationRequest(t.a, t.b, t.c) << '\n';
    }
    out << EvaluationRequest("1", "2,5", "1", ',') << '\n';
    static constexpr double kValues[] = {
        0.0, -0.0, 1, -23, 0.5, -0.5, 12.25, 3.52, 0.1, 1.0 / 3, 2.0 / 3, 1234567.891, 0.0001,
        0.00025, 0.00001, 0.00009999, -1.5e-7, 1e14, 999999999999999, 999999999999999.5, 1e15,
        9999999999999996, 123456789012345678.0, 1e300, 1.7976931348623157e308, 1e-320, 5e-324,
        0.01, 9996, 2.25, -1.74079500814273e-15};
    for (double value : kValues) {
        out << FormatRequest(value) << '\n';
    }
    for (double value : {12.25, -1.5e-7, 0.5}) {
        out << FormatRequest(value, ',') << '\n';
    }
    for (uint64_t bits : {0x7ff0000000000000ULL, 0xfff0000000000000ULL, 0x7ff8000000000000ULL,
                          0xfff8000000000000ULL, 0x7ff0000000000001ULL}) {
        out << FormatRequest(bits) << '\n';
    }
    for (std::string_view line : kMalformed) {
        out << line << '\n';
    }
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

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3) {
        std::cerr << "usage: kvur-make-requests [COUNT [SEED]]\n";
        return 2;
    }
    const unsigned long long count = argc > 1 ? std::stoull(argv[1]) : 100000;
    Random random(argc > 2 ? std::stoull(argv[2]) : 1);
    std::ios::sync_with_stdio(false);
    WriteExamples(std::cout);
    for (unsigned long long i = 0; i < count; ++i) {
        std::cout << RandomRequest(random) << '\n';
    }
    return std::cout.flush() ? 0 : 1;
}
