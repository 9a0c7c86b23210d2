// SPDX-License-Identifier: MIT
#include "evaluation/full_stop.h"

namespace kvur {

std::string WithFullStop(std::string_view message) {
    std::string text(message);
    // Without the cast, UTF-8 bytes would compare as negative where char is signed; back() needs a
    // nonempty text.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

}  // namespace kvur
