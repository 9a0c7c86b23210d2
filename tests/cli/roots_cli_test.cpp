// SPDX-License-Identifier: MIT
// kvur-cli --roots: the two lines as without it, then the roots and the
// exact note where there is one; failures and usage as without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "tests/cli/process.h"

namespace kvur::cli::test {
namespace {

// Checks the option at two levels: this test runs the command through RunCli and compares exit
// code, stdout and stderr exactly, while the next mostly calls ParseArguments in-process, to see
// which argument lists throw UsageError and when the roots flag is set. The expected texts are
// compared whole, so a changed space or digit in the output fails a case.
TEST(CliRoots, PrintsTheRootsAfterTheVerdict) {
    struct Case {
        std::vector<std::string> args;
        Outcome expected;
    };
    // With 1, 5, 6 the roots are (-5 ± 1) / 2, so -3 and -2, the smaller first. With a = 0 the
    // root is -c / b, as 3 / 2 = 1.5. 1e200 squared exceeds the double range, hence exit code 1
    // and an empty stdout.
    const Case cases[] = {
        {{"--roots", "1", "5", "6"}, {0, "D=5*5-4*1*6=1\nУравнение имеет два корня\nx₁ = -3; x₂ = -2\n", ""}},
        {{"1", "0.2", "0.01", "--roots"},
         {0,
          "D=0.2*0.2-4*1*0.01=3.60836035530332E-18\nУравнение имеет два корня\n"
          "x₁ = -0.100000000949784; x₂ = -0.0999999990502158\n"
          "Точно D = 0: уравнение имеет один корень x = -0.1\n",
          ""}},
        {{"--separator", ",", "--roots", "1", "2", "5"},
         {0, "D=2*2-4*1*5=-16\nУравнение не имеет  корней\nx = -1 ± 2i\n", ""}},
        {{"--roots", "--", "0", "-2", "3"}, {0, "D=-2*-2-4*0*3=4\nУравнение имеет два корня\na = 0: x = 1.5\n", ""}},
        {{"--roots", "1e-400", "1", "1"},
         {0,
          "D=1*1-4*1e-400*1=1\nУравнение имеет два корня\na = 0: x = -1\n"
          "Точно a ≠ 0: a по модулю меньше наименьшего числа double и прочитано как 0\n",
          ""}},
        {{"--roots", "abc", "1", "1"}, {1, "", "kvur-cli: 'abc' is not a valid floating point value.\n"}},
        {{"--roots", "1", "1e200", "1"}, {1, "", "kvur-cli: Floating point overflow.\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Outcome outcome = RunCli(c.args);
        EXPECT_EQ(outcome.exitCode, c.expected.exitCode);
        EXPECT_EQ(outcome.out, c.expected.out);
        EXPECT_EQ(outcome.err, c.expected.err);
    }
}

TEST(CliRoots, IsAnOptionOfTheOneShotOnly) {
    // Refused in either order with --batch, when repeated, and with two coefficients instead of
    // three.
    const std::vector<const char*> refused[] = {
        {"--roots", "--batch"},
        {"--batch", "--roots"},
        {"--roots", "--roots", "1", "2", "3"},
        {"--roots", "1", "2"},
    };
    for (const auto& args : refused) {
        EXPECT_THROW(ParseArguments(args), UsageError) << testing::PrintToString(args);
    }
    // The option may also stand between coefficients.
    const std::vector<const char*> roots = {"1", "--roots", "2", "3"};
    EXPECT_TRUE(ParseArguments(roots).roots);
    const std::vector<const char*> plain = {"1", "2", "3"};
    EXPECT_FALSE(ParseArguments(plain).roots);
    // After -- the same word counts as the first coefficient, and parsing does not yet reject it
    // as a number.
    const std::vector<const char*> coefficient = {"--", "--roots", "2", "3"};
    EXPECT_FALSE(ParseArguments(coefficient).roots);
    // Usage errors exit with 2, unlike the 1 of a bad value.
    const Outcome usage = RunCli({"--roots", "--batch"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.out, "");
}

}  // namespace
}  // namespace kvur::cli::test
