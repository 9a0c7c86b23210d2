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

// The eight hex digits of word as the bytes of a 64-bit value, the first
// digit in the top byte: each nibble is spread to a byte of its own, then
// '0' is added, and 'a' − '0' − 10 more where the nibble is above 9.
constexpr std::uint64_t HexDigitBytes(std::uint32_t word) {
    std::uint64_t x = word;
    x = (x | x << 16) & 0x0000ffff0000ffff;
    x = (x | x << 8) & 0x00ff00ff00ff00ff;
    x = (x | x << 4) & 0x0f0f0f0f0f0f0f0f;
    const std::uint64_t letters = ((x + 0x0606060606060606) >> 4) & 0x0101010101010101;
    return x + 0x3030303030303030 + letters * ('a' - '0' - 10);
}
static_assert(HexDigitBytes(0x09afbc3e) == 0x3039616662633365);  // "09afbc3e"

// The eight bytes of value from the top one down (the compiler makes this
// one byte swap and store).
void StoreFromTop(char* text, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        text[i] = static_cast<char>(value >> (56 - 8 * i));
    }
}

struct HexText {
    char digits[16];
};

// All sixteen hex digits of value.
HexText SixteenHexDigits(std::uint64_t value) {
    HexText text;
    StoreFromTop(text.digits, HexDigitBytes(static_cast<std::uint32_t>(value >> 32)));
    StoreFromTop(text.digits + 8, HexDigitBytes(static_cast<std::uint32_t>(value)));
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
