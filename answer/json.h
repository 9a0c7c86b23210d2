// SPDX-License-Identifier: MIT
#pragma once
// The pieces of compact JSON the answers are written with, into a sink: the
// inside of a string and lower-case hex digits. The texts written are valid
// UTF-8 already; only '"', '\' and the control characters are escaped.
//   AppendJsonEscaped(out, "a\"b\n\x1b") → a\"b\n\u001b
//   AppendHexDigits(out, 0x3fff, 4) → 3fff      AppendDoubleBits(out, 1.5) → 3ff8000000000000
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "evaluation/hot_inline.h"
#include "answer/text_sink.h"

namespace kvur::answer {

// Whether c stands inside a JSON string as it is.
constexpr bool JsonVerbatim(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte != '"' && byte != '\\';
}

// text as the inside of a JSON string: "\"", "\\", "\n" and the like for
// their characters, "\u001b" for the other control characters.
void AppendJsonEscaped(TextSink& out, std::string_view text);

inline constexpr char kHexDigits[] = "0123456789abcdef";

// The two hex digits of each byte value, the high one first.
inline constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        pairs[byte] = {kHexDigits[byte >> 4], kHexDigits[byte & 0xf]};
    }
    return pairs;
}();

struct HexText {
    char digits[16];
};

// All sixteen lower-case hex digits of value, the highest first, a byte's
// two at a time from the table (fewer instructions than spreading nibbles
// over a 64-bit word).
inline HexText SixteenHexDigits(std::uint64_t value) {
    HexText text;
    for (int i = 7; i >= 0; --i) {
        std::memcpy(text.digits + 2 * i, kHexPairs[value & 0xff].data(), 2);
        value >>= 8;
    }
    return text;
}

// The `digits` (even, at most 16) lower-case hex digits of value.
void AppendHexDigits(TextSink& out, std::uint64_t value, int digits);

// The 16 hex digits of a double's IEEE bits, to a TextSink or to what
// writes like one (text_room.h). Always inlined in the native build
// (hot_inline.h): called out of line, it cost the batch's answer some 55
// instructions a line (bench/instructions.sh), and the counting pass needs
// none of the digits.
template <class Out>
KVUR_HOT_INLINE void AppendDoubleBits(Out& out, double value) {
    const HexText text = SixteenHexDigits(std::bit_cast<std::uint64_t>(value));
    out.Append(std::string_view(text.digits, sizeof text.digits));
}

}  // namespace kvur::answer
