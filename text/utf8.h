// SPDX-License-Identifier: MIT
#pragma once
// Characters of a UTF-8 text. A character is one well-formed sequence; a byte
// that starts none (a stray continuation byte, an overlong form, a
// surrogate, a code above U+10FFFF, a sequence cut short) is a character of
// its own, so every text splits into characters and nothing is lost.
//   "aé€😀" → 4 characters of 1, 2, 3 and 4 bytes
//   "\xC3" "a" → 2 characters: the lone lead byte and "a"
#include <cstddef>
#include <string>
#include <string_view>

namespace kvur {

struct Utf8Character {
    char32_t codePoint;  // for a lone byte: the byte's value
    std::size_t length;  // bytes, 1 … 4
    bool wellFormed;
};

// The character `text` starts with; `text` is not empty.
Utf8Character FirstCharacter(std::string_view text);

void AppendUtf8(std::string& out, char32_t codePoint);

// How many bytes the first `count` characters take (all of `text` when it
// has fewer).   ("aé€", 2) → 3
std::size_t Utf8PrefixLength(std::string_view text, std::size_t count);

std::size_t Utf8CharacterCount(std::string_view text);

}  // namespace kvur
