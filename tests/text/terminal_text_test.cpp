// SPDX-License-Identifier: MIT
#include "text/terminal_text.h"

#include <gtest/gtest.h>

namespace kvur {
namespace {

// Each escaped byte becomes \x and two lowercase hex digits, while a backslash already in the text
// passes unchanged, so a typed \x41 looks just like an escape.
TEST(TerminalText, EscapesControlsAndBrokenUtf8Only) {
    struct Case {
        std::string_view text;
        std::string_view shown;
    };
    // The NUL row gives its length because a view built from the bare literal would end at the
    // NUL; "\x9b" is split from "2J" because the hex escape would otherwise take in the 2.
    const Case cases[] = {
        {"'1,5' is not a valid floating point value", "'1,5' is not a valid floating point value"},
        {"é й 😀 \\x41 ~", "é й 😀 \\x41 ~"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"a\nb\tc\rd", "a\\x0ab\\x09c\\x0dd"},
        {std::string_view("\0\x7f", 2), "\\x00\\x7f"},
        {"\xc2\x9b" "2J \xc2\xa0", "\\xc2\\x9b2J \xc2\xa0"},  // C1 CSI escaped, no-break space kept
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xd0", "\\xd0"},                          // cut short at the end
        {"\xd0x", "\\xd0x"},                        // cut short before ASCII
        {"\xc0\xaf", "\\xc0\\xaf"},                 // overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},        // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
        {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},   // U+10FFFF itself
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerminalText(c.text), c.shown) << testing::PrintToString(std::string(c.text));
    }
}

TEST(TerminalText, LinesKeepTheirBreaksOnly) {
    EXPECT_EQ(TerminalLines("Exception E in module k\x1b[2J.\nmsg\r\t\n"),
              "Exception E in module k\\x1b[2J.\nmsg\\x0d\\x09\n");
    // The newline cannot continue the sequence that 0xD0 begins, so 0xD0 is escaped alone and the
    // line break survives.
    EXPECT_EQ(TerminalLines("\xd0\n"), "\\xd0\n");
}

}  // namespace
}  // namespace kvur
