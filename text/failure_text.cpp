// SPDX-License-Identifier: MIT
#include "text/failure_text.h"

#include "text/elide.h"

namespace kvur {

// Finishes messages for display; the full stop is added before shortening, so it counts towards
// the limit and survives in the kept end.
std::string WithFullStop(std::string_view message) {
    std::string text(message);
    // Where char is signed, bytes from 0x80 up would compare as negative, and a Cyrillic ending
    // would get no full stop.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

std::string ErrorBoxText(std::string_view message) {
    return ElideMiddle(WithFullStop(message), kMaxErrorBoxCharacters);
}

}  // namespace kvur
