// SPDX-License-Identifier: MIT
#include "evaluation/full_stop.h"

#include <gtest/gtest.h>

namespace kvur {
namespace {

// Checks WithFullStop against a table of messages whose expected results turn on the last byte: a
// stop is added where it is greater than '.' (0x2E).
TEST(FullStop, AppendedAfterBytesAboveTheStopOnly) {
    struct Case {
        const char* message;
        const char* shown;
    };
    // The edge is held from both sides: '/' (0x2F) gains a stop, '-' (0x2D) does not. Bytes from
    // 0x80 up must compare as unsigned, since as negative chars they would fall below '.'. Empty
    // text has no last byte and stays empty.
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

}  // namespace
}  // namespace kvur
