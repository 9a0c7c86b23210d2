// SPDX-License-Identifier: MIT
#include "text/elide.h"

#include "text/utf8.h"

namespace kvur {

// Counts and cuts by characters through text/utf8.h, so that neither cut splits a well-formed
// UTF-8 sequence.
std::string ElideMiddle(std::string_view text, std::size_t maxCharacters) {
    const std::size_t count = Utf8CharacterCount(text);
    if (count <= maxCharacters) return std::string(text);
    const std::size_t kept = maxCharacters - 1;
    // The head takes the odd character: 5 kept are split into 3 and 2.
    const std::size_t head = kept - kept / 2;
    const std::size_t tailStart = Utf8PrefixLength(text, count - kept / 2);
    std::string drawn(text.substr(0, Utf8PrefixLength(text, head)));
    drawn += "…";
    drawn += text.substr(tailStart);
    return drawn;
}

}  // namespace kvur
