// SPDX-License-Identifier: MIT
#include "text/failure_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

namespace kvur {
namespace {

TEST(FullStop, AppendedAfterBytesAboveTheStopOnly) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"'' is not a valid floating point value", "'' is not a valid floating point value."},
        {"a/", "a/."},
        {"1", "1."},
        {"Why?", "Why?."},
        {"ends in Z", "ends in Z."},
        {"ends in \x7f", "ends in \x7f."},
        {"корень", "корень."},  // the last byte of a UTF-8 letter is 0x80 or more
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"'x'", "'x'"},
        {"(a)", "(a)"},
        {"a,", "a,"},
        {"a-", "a-"},
        {"a ", "a "},
        {"\"quoted\"", "\"quoted\""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithFullStop(c.message), c.shown) << c.message;
    }
}

// The box's text is the message with its full stop; past the limit only
// its middle gives way, so the full stop stays at the end.
TEST(ErrorBoxText, FullStopThenShortenedInTheMiddle) {
    EXPECT_EQ(ErrorBoxText("Floating point overflow"), "Floating point overflow.");
    EXPECT_EQ(ErrorBoxText(""), "");
    const std::string fits(kMaxErrorBoxCharacters - 1, '7');
    EXPECT_EQ(ErrorBoxText(fits), fits + ".");
    const std::string message = "'1" + std::string(1 << 20, '0') + "2' is not a valid floating point value";
    const std::string shown = ErrorBoxText(message);
    EXPECT_EQ(Utf8CharacterCount(shown), kMaxErrorBoxCharacters);
    EXPECT_TRUE(shown.starts_with("'10000"));
    EXPECT_NE(shown.find("…"), std::string::npos);
    EXPECT_TRUE(shown.ends_with("0002' is not a valid floating point value."));
}

}  // namespace
}  // namespace kvur
