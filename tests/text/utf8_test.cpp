// SPDX-License-Identifier: MIT
// The characters of a UTF-8 text: one a well-formed sequence, any other
// byte one of its own.
#include <gtest/gtest.h>

#include <string>

#include "text/utf8.h"

namespace kvur {
namespace {

TEST(Utf8, CountsCharacters) {
    const struct {
        const char* name;
        std::string text;
        std::size_t count;
    } cases[] = {
        {"one of each length", "aé€😀", 4},
        {"lone lead byte", "\xC3" "a", 2},
        {"overlong slash", "\xC0\xAF", 2},
        {"surrogate", "\xED\xA0\x80", 3},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 4},
        {"cut short", "\xE2\x82", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8CharacterCount(c.text), c.count);
    }
}

// Encoding a decoded character gives its bytes back, at each length.
TEST(Utf8, EncodesWhatItDecodes) {
    for (const std::string character : {"a", "é", "€", "😀", "\u07FF", "\uFFFF", "\U0010FFFF"}) {
        SCOPED_TRACE(character);
        const Utf8Character decoded = FirstCharacter(character);
        EXPECT_TRUE(decoded.wellFormed);
        EXPECT_EQ(decoded.length, character.size());
        std::string encoded;
        AppendUtf8(encoded, decoded.codePoint);
        EXPECT_EQ(encoded, character);
    }
}

}  // namespace
}  // namespace kvur
