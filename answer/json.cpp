// SPDX-License-Identifier: MIT
#include "answer/json.h"

#include <array>
#include <bit>
#include <cstring>

namespace kvur::answer {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

constexpr std::array<bool, 256> kVerbatim = [] {
    std::array<bool, 256> verbatim{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        verbatim[byte] = JsonVerbatim(static_cast<char>(byte));
    }
    return verbatim;
}();

// The two hex digits of each byte value, the high one first.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        pairs[byte] = {kHexDigits[byte >> 4], kHexDigits[byte & 0xf]};
    }
    return pairs;
}();

struct HexText {
    char digits[16];
};

// All sixteen hex digits of value, a byte's two digits at a time from the
// table (fewer instructions than spreading nibbles over a 64-bit word).
HexText SixteenHexDigits(std::uint64_t value) {
    HexText text;
    for (int i = 7; i >= 0; --i) {
        std::memcpy(text.digits + 2 * i, kHexPairs[value & 0xff].data(), 2);
        value >>= 8;
    }
    return text;
}

}  // namespace

void AppendJsonEscaped(TextSink& out, std::string_view text) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (kVerbatim[byte]) {
            continue;
        }
        out.Append(text.substr(run, i - run));
        run = i + 1;
        switch (byte) {
            case '"': out.Append("\\\""); break;
            case '\\': out.Append("\\\\"); break;
            case '\b': out.Append("\\b"); break;
            case '\f': out.Append("\\f"); break;
            case '\n': out.Append("\\n"); break;
            case '\r': out.Append("\\r"); break;
            case '\t': out.Append("\\t"); break;
            default: {
                const char escape[] = {'\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xf]};
                out.Append(std::string_view(escape, sizeof escape));
            }
        }
    }
    out.Append(text.substr(run));
}

void AppendHexDigits(TextSink& out, std::uint64_t value, int digits) {
    const HexText text = SixteenHexDigits(value);
    out.Append(std::string_view(text.digits + 16 - digits, static_cast<std::size_t>(digits)));
}

// Sixteen digits always: a copy of known size.
void AppendDoubleBits(TextSink& out, double value) {
    const HexText text = SixteenHexDigits(std::bit_cast<std::uint64_t>(value));
    out.Append(std::string_view(text.digits, sizeof text.digits));
}

}  // namespace kvur::answer
