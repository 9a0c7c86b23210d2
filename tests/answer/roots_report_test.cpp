// SPDX-License-Identifier: MIT
// ExplainRoots: the texts every face shows, for each kind, the exact note
// where the exact kind differs, and the working with the numbers.
#include "answer/roots_report.h"

#include <gtest/gtest.h>

#include <string>

namespace kvur::answer {
namespace {

struct ReportCase {
    std::string a, b, c;
    char separator;
    std::string_view rootsText;
    std::string_view exactNote;
    std::string_view working;
};

constexpr std::string_view kTinyA = "Точно a ≠ 0: a по модулю меньше наименьшего числа double и прочитано как 0";

TEST(ExplainRoots, Texts) {
    const ReportCase cases[] = {
        {"1", "5", "6", '.', "x₁ = -3; x₂ = -2", "", "x = (-b ± √D)/(2a) = (-5 ± √1)/(2*1)"},
        {"1", "0.2", "0.01", '.', "x₁ = -0.100000000949784; x₂ = -0.0999999990502158",
         "Точно D = 0: уравнение имеет один корень x = -0.1", "x = (-b ± √D)/(2a) = (-0.2 ± √3.60836035530332E-18)/(2*1)"},
        {"1", "0,2", "0,01", ',', "x₁ = -0,100000000949784; x₂ = -0,0999999990502158",
         "Точно D = 0: уравнение имеет один корень x = -0,1", "x = (-b ± √D)/(2a) = (-0,2 ± √3,60836035530332E-18)/(2*1)"},
        {"1", "-2", "1", '.', "x = 1", "", "x = -b/(2a) = 2/(2*1)"},
        {"1", "2", "5", '.', "x = -1 ± 2i", "", "x = (-b ± i√(-D))/(2a) = (-2 ± i√16)/(2*1)"},
        {"-1", "0", "-4", '.', "x = ±2i", "", "x = (-b ± i√(-D))/(2a) = (0 ± i√16)/(2*-1)"},
        {"0", "2", "6", '.', "a = 0: x = -3", "", "x = -c/b = -6/2"},
        {"0", "0", "1", '.', "a = b = 0, c ≠ 0: решений нет", "", ""},
        {"0", "0", "0", '.', "a = b = c = 0: x — любое число", "", ""},
        {"1e-300", "1e10", "1", '.', "корни больше 1.79769313486232E308 по модулю: их значения вне диапазона чисел", "",
         "x = (-b ± √D)/(2a) = (-10000000000 ± √1E20)/(2*1E-300)"},
        {"0", "1e-300", "1e300", '.', "a = 0: корни больше 1.79769313486232E308 по модулю: их значения вне диапазона чисел",
         "", "x = -c/b = -1E300/1E-300"},
        // exactly D = (2 + 10^-20)² − 4 > 0 where the binary D is 0
        {"1", "2.00000000000000000001", "1", '.', "x = -1", "Точно D = 4.00000000000000000001E-20: уравнение имеет два корня",
         "x = -b/(2a) = -2/(2*1)"},
        // the same with an exact D of 403 digits: its sign alone
        {"1", "1." + std::string(200, '0') + "1", "0.25", '.', "x = -0.5", "Точно D > 0: уравнение имеет два корня",
         "x = -b/(2a) = -1/(2*1)"},
        // exactly D < 0 where the binary D is 0
        {"1", "2", "1.00000000000000000001", '.', "x = -1",
         "Точно D = -4E-20: уравнение не имеет действительных корней", "x = -b/(2a) = -2/(2*1)"},
        // an a below the doubles, read as 0: the equation as typed is quadratic
        {"1e-400", "1", "1", '.', "a = 0: x = -1", kTinyA, "x = -c/b = -1/1"},
        {"-1e-500", "2", "3", '.', "a = 0: x = -1.5", kTinyA, "x = -c/b = -3/2"},
        {"0,00000" + std::string(400, '0') + "1", "0", "1", ',', "a = b = 0, c ≠ 0: решений нет", kTinyA, ""},
        {"1e-400", "1e-300", "1e300", '.',
         "a = 0: корни больше 1.79769313486232E308 по модулю: их значения вне диапазона чисел", kTinyA,
         "x = -c/b = -1E300/1E-300"},
        // an a written as 0 in any way is 0
        {"0", "1", "1", '.', "a = 0: x = -1", "", "x = -c/b = -1/1"},
        {"0.0", "1", "1", '.', "a = 0: x = -1", "", "x = -c/b = -1/1"},
        {" -000.000e-400 ", "1", "1", '.', "a = 0: x = -1", "", "x = -c/b = -1/1"},
    };
    for (const ReportCase& c : cases) {
        const RootsReport report = ExplainRoots(SolveEquation(c.a, c.b, c.c, c.separator));
        const std::string what = c.a + " " + c.b.substr(0, 30) + " " + c.c;
        EXPECT_EQ(report.rootsText, c.rootsText) << what;
        EXPECT_EQ(report.exactNote, c.exactNote) << what;
        EXPECT_EQ(report.working, c.working) << what;
        EXPECT_EQ(report.x.size(), static_cast<std::size_t>(report.roots.count)) << what;
    }
}

// A text whose exponent the reading refuses is no a at all, not a tiny one.
TEST(ExplainRoots, TinyAPastTheReadingIsRefused) {
    EXPECT_TRUE(TrySolveEquation("-1e-5000", "2", "3", '.').Failed());
}

}  // namespace
}  // namespace kvur::answer
