// SPDX-License-Identifier: MIT
#pragma once
// The pieces of compact JSON the answers are written with, into a sink: the
// inside of a string and lower-case hex digits. The texts written are valid
// UTF-8 already; only '"', '\' and the control characters are escaped.
//   AppendJsonEscaped(out, "a\"b\n\x1b") → a\"b\n\u001b
//   AppendHexDigits(out, 0x3fff, 4) → 3fff      AppendDoubleBits(out, 1.5) → 3ff8000000000000
#include <cstdint>
#include <string_view>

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

// The `digits` (even, at most 16) lower-case hex digits of value.
void AppendHexDigits(TextSink& out, std::uint64_t value, int digits);

// The 16 hex digits of a double's IEEE bits.
void AppendDoubleBits(TextSink& out, double value);

}  // namespace kvur::answer
