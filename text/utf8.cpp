// SPDX-License-Identifier: MIT
#include "text/utf8.h"

namespace kvur {

// Reads and writes UTF-8 one character at a time. FirstCharacter decodes the start of a text that
// must not be empty, since it reads byte 0 unconditionally. A byte that begins no valid sequence
// comes back as a character of length 1 marked as not well formed. Utf8PrefixLength and
// Utf8CharacterCount advance by that length, so they get through malformed input and agree on
// where characters begin.
Utf8Character FirstCharacter(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    const Utf8Character lone{lead, 1, lead < 0x80};
    std::size_t length = 0;
    char32_t codePoint = 0;
    // The second byte's range also rules out overlong forms (E0, F0),
    // surrogates (ED) and codes above U+10FFFF (F4).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return lone;
    }
    // The size is tested first, so a sequence cut off by the end of the text is not read past it.
    if (text.size() < length || byte(1) < low || byte(1) > high) return lone;
    for (std::size_t i = 1; i < length; ++i) {
        // Only the lead is given up, and the caller resumes at the next byte: E2 82 41 reads as
        // two lone bytes and then 'A'.
        if ((byte(i) & 0xC0u) != 0x80u) return lone;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 through 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
    }
    return {codePoint, length, true};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    const auto put = [&](char32_t bits) { out += static_cast<char>(bits); };
    if (codePoint < 0x80) {
        put(codePoint);
        return;
    }
    // The lead byte has as many high bits set as the sequence has bytes.
    const int continuations = codePoint < 0x800 ? 1 : codePoint < 0x10000 ? 2 : 3;
    // Indexed by the number of continuation bytes; entry 0 is a filler, as ASCII has returned
    // above.
    const char32_t leadMarks[] = {0, 0xC0, 0xE0, 0xF0};
    // U+0436 has one continuation byte: 0xC0 | 0x10 gives D0, and the loop then adds 0x80 | 0x36,
    // which is B6.
    put(leadMarks[continuations] | (codePoint >> (6 * continuations)));
    for (int shift = 6 * (continuations - 1); shift >= 0; shift -= 6) {
        put(0x80 | ((codePoint >> shift) & 0x3F));
    }
}

std::size_t Utf8PrefixLength(std::string_view text, std::size_t count) {
    std::size_t offset = 0;
    // A count larger than the text holds stops at its end and gives the whole size.
    for (; count > 0 && offset < text.size(); --count) {
        offset += FirstCharacter(text.substr(offset)).length;
    }
    return offset;
}

std::size_t Utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t offset = 0; offset < text.size(); ++count) {
        offset += FirstCharacter(text.substr(offset)).length;
    }
    return count;
}

}  // namespace kvur
