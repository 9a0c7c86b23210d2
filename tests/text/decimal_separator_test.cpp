// SPDX-License-Identifier: MIT
#include "text/decimal_separator.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kvur {
namespace {

// Sets the locale variables for one test and puts the old ones back. The
// locales other than C are compiled into the build tree (KVUR_TEST_LOCALES),
// as the machine need not have them.
class LoadDecimalSeparatorTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("LOCPATH", KVUR_TEST_LOCALES, 1);
    }

    void TearDown() override {
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i]) {
                setenv(kVariables[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kVariables[i]);
            }
        }
    }

    static void RequireBuiltLocale(const char* name) {
        if (!std::filesystem::exists(std::filesystem::path(KVUR_TEST_LOCALES) / name)) {
            GTEST_SKIP() << name << " was not built (localedef or its sources missing)";
        }
    }

private:
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_NUMERIC", "LANG", "LOCPATH"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(LoadDecimalSeparatorTest, GivesThePointOfTheCLocales) {
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(LoadDecimalSeparator(), '.');
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(LoadDecimalSeparator(), '.');
    unsetenv("LC_ALL");
    EXPECT_EQ(LoadDecimalSeparator(), '.');
}

TEST_F(LoadDecimalSeparatorTest, GivesAPointWhenTheLocaleIsMissing) {
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(LoadDecimalSeparator(), '.');
}

TEST_F(LoadDecimalSeparatorTest, FollowsLcAllThenLcNumericThenLang) {
    RequireBuiltLocale("de_DE.UTF-8");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(LoadDecimalSeparator(), ',');
    setenv("LC_NUMERIC", "C.UTF-8", 1);
    EXPECT_EQ(LoadDecimalSeparator(), '.');
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    EXPECT_EQ(LoadDecimalSeparator(), ',');
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(LoadDecimalSeparator(), '.');
}

TEST_F(LoadDecimalSeparatorTest, LeavesTheProcessLocaleAlone) {
    RequireBuiltLocale("de_DE.UTF-8");
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(LoadDecimalSeparator(), ',');
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
}

// ps_AF writes U+066B: two bytes in UTF-8, the lone byte 0xae in ISIRI-3342.
TEST_F(LoadDecimalSeparatorTest, GivesAPointForASeparatorThatIsNoAsciiByte) {
    for (const char* locale : {"ps_AF.UTF-8", "ps_AF.ISIRI-3342"}) {
        SCOPED_TRACE(locale);
        RequireBuiltLocale(locale);
        setenv("LC_ALL", locale, 1);
        EXPECT_EQ(LoadDecimalSeparator(), '.');
    }
}

// A point that the separator rule refuses would split a batch answer over
// two lines, write 1.5 as "1e5", "115" or "1-5" or send ESC to a terminal:
// it is read as '.', as a locale that cannot be loaded. '"' and '\' fit the
// rule (the JSON answers escape them).
TEST_F(LoadDecimalSeparatorTest, ReadsThePointByTheSeparatorRule) {
    struct Case {
        const char* locale;
        char separator;
    };
    for (const Case& c : {Case{"xx_NEWLINE.UTF-8", '.'}, Case{"xx_DIGIT.UTF-8", '.'}, Case{"xx_E.UTF-8", '.'},
                          Case{"xx_MINUS.UTF-8", '.'}, Case{"xx_ESC.UTF-8", '.'}, Case{"xx_QUOTE.UTF-8", '"'},
                          Case{"xx_BACKSLASH.UTF-8", '\\'}}) {
        SCOPED_TRACE(c.locale);
        RequireBuiltLocale(c.locale);
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(LoadDecimalSeparator(), c.separator);
    }
}

// The same rule for a point that comes as text, as a browser gives it.
TEST(SeparatorFromRadixTest, TakesWhatTheRuleAllowsAndGivesAPointForAnythingElse) {
    struct Case {
        const char* radix;
        char separator;
    };
    for (const Case& c : {Case{",", ','}, Case{".", '.'}, Case{"'", '\''}, Case{"\"", '"'}, Case{"\\", '\\'},
                          Case{"\u066B", '.'}, Case{"\xae", '.'}, Case{",,", '.'}, Case{"", '.'},
                          Case{nullptr, '.'}, Case{"\n", '.'}, Case{"7", '.'}, Case{"e", '.'},
                          Case{"E", '.'}, Case{"+", '.'}, Case{"-", '.'}, Case{" ", '.'},
                          Case{"\x1b", '.'}, Case{"\x7f", '.'}}) {
        SCOPED_TRACE(c.radix == nullptr ? "nullptr" : c.radix);
        EXPECT_EQ(SeparatorFromRadix(c.radix), c.separator);
    }
}

}  // namespace
}  // namespace kvur
