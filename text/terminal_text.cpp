// SPDX-License-Identifier: MIT
#include "text/terminal_text.h"

#include "text/utf8.h"

namespace kvur {
namespace {

// C0, DEL and C1.
bool IsControl(char32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0); }

void AppendEscapedBytes(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char c : bytes) {
        // Shifting a negative char would give a negative index into kHex; as unsigned, 0x9b yields
        // '9' and 'b'.
        auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
    }
}

std::string Escaped(std::string_view text, bool keepLineBreaks) {
    std::string out;
    // Enough when nothing is escaped; an escaped byte takes four characters and may make the
    // string grow.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Character character = FirstCharacter(text.substr(i));
        std::string_view sequence = text.substr(i, character.length);
        const bool lineBreak = keepLineBreaks && character.codePoint == '\n';
        // Malformed bytes need their own test, because their code point is just the byte's value:
        // 0xFF would not count as a control. A well-formed U+009B is escaped byte by byte, as
        // \xc2\x9b.
        if (!character.wellFormed || (IsControl(character.codePoint) && !lineBreak)) {
            AppendEscapedBytes(out, sequence);
        } else {
            out += sequence;
        }
        // The length is at least 1 even for a malformed byte, so the loop ends.
        i += sequence.size();
    }
    return out;
}

}  // namespace

std::string TerminalText(std::string_view text) { return Escaped(text, false); }

std::string TerminalLines(std::string_view text) { return Escaped(text, true); }

}  // namespace kvur
