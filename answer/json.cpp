// SPDX-License-Identifier: MIT
#include "answer/json.h"

#include <array>

namespace kvur::answer {
namespace {

// Escapes text in runs: bytes that the table, built at compile time, marks verbatim are passed
// over and appended together, while any other byte ends the run and is written as its escape.
// Bytes from 0x80 up are verbatim, so UTF-8 sequences stay whole.
constexpr std::array<bool, 256> kVerbatim = [] {
    std::array<bool, 256> verbatim{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        verbatim[byte] = JsonVerbatim(static_cast<char>(byte));
    }
    return verbatim;
}();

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
    // Keeps the lowest digits: 4 of 0x3fff start at offset 12, past twelve zeros. Higher digits of
    // a larger value are dropped.
    out.Append(std::string_view(text.digits + 16 - digits, static_cast<std::size_t>(digits)));
}

}  // namespace kvur::answer
