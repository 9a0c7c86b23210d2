// SPDX-License-Identifier: MIT
// What is drawn of a very long text.
#include "text/elide.h"

#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

namespace kvur {
namespace {

TEST(ElideMiddle, KeepsTheBeginningAndTheEndOfWholeCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t maxCharacters;
        std::string drawn;
    };
    const Case cases[] = {
        {"fits", "abc", 3, "abc"},
        {"empty", "", 3, ""},
        {"odd budget", "abcdefghij", 5, "ab…ij"},
        {"even budget", "abcdefghij", 6, "abc…ij"},
        {"one over", "abcd", 3, "a…d"},
        {"two-byte letters", "ёжикжук", 5, "ёж…ук"},
        {"four-byte characters", "😀😁😂😃😄", 3, "😀…😄"},
        {"stray bytes count one each", "\xC3\xC3\xC3\xC3", 3, "\xC3…\xC3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ElideMiddle(c.text, c.maxCharacters), c.drawn) << c.name;
    }
}

// A mebibyte of digits comes down to the budget, beginning and end kept.
TEST(ElideMiddle, BringsAMebibyteDownToTheBudget) {
    const std::string text = "'1" + std::string(1 << 20, '0') + "2' is not a valid floating point value";
    const std::string drawn = ElideMiddle(text, 1000);
    EXPECT_EQ(Utf8CharacterCount(drawn), std::size_t{1000});
    EXPECT_TRUE(drawn.starts_with("'10000"));
    EXPECT_TRUE(drawn.ends_with("0002' is not a valid floating point value"));
}

}  // namespace
}  // namespace kvur
