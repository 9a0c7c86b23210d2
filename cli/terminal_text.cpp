/*
 * Makes text fit to show on a terminal, one UTF-8 sequence at a time: well-formed sequences are
 * copied, control characters and stray bytes become \x and two hex digits.
 */
#include "cli/terminal_text.h"

#include "cli/utf8.h"

namespace kvur::cli {
namespace {

bool IsControl(std::string_view sequence) {
    auto lead = static_cast<unsigned char>(sequence[0]);
    // U+0080 to U+009F are the bytes c2 80 to c2 9f. Reading sequence[1] is in range because
    // TerminalText passes only whole sequences, and a c2 lead means two bytes.
    bool c1 = lead == 0xc2 && static_cast<unsigned char>(sequence[1]) < 0xa0;
    return lead < 0x20 || lead == 0x7f || c1;
}

void AppendEscapedBytes(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        // High half first: 0x1b gives '1', then 'b'.
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
    }
}

}  // namespace

std::string TerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = Utf8SequenceLength(text, i);
        // A malformed byte is taken alone, so i still advances and the next byte is judged afresh:
        // c3 followed by 'A' gives "\xc3A".
        std::string_view sequence = text.substr(i, length == 0 ? 1 : length);
        if (length == 0 || IsControl(sequence)) {
            AppendEscapedBytes(out, sequence);
        } else {
            out += sequence;
        }
        i += sequence.size();
    }
    return out;
}

}  // namespace kvur::cli
