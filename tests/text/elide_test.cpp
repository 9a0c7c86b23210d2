// SPDX-License-Identifier: MIT
// What is drawn of a very long text.
#include "text/elide.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "text/utf8.h"

namespace kvur {
namespace {

// The examples that the page's suite reads too (tests/data/elide_cases.json),
// then what only UTF-8 can hold: a stray byte counts as one character.
TEST(ElideMiddle, KeepsTheBeginningAndTheEndOfWholeCharacters) {
    std::ifstream file(KVUR_ELIDE_CASES);
    ASSERT_TRUE(file) << KVUR_ELIDE_CASES;
    const nlohmann::json cases = nlohmann::json::parse(file);
    ASSERT_FALSE(cases.empty());
    for (const nlohmann::json& c : cases) {
        EXPECT_EQ(ElideMiddle(c.at("text").get<std::string>(), c.at("maxCharacters").get<std::size_t>()),
                  c.at("drawn").get<std::string>())
            << c.at("name").get<std::string>();
    }
    EXPECT_EQ(ElideMiddle("\xC3\xC3\xC3\xC3", 3), "\xC3…\xC3");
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
