// SPDX-License-Identifier: MIT
#include "evaluation/failures.h"

#include <utility>

namespace kvur {

EConvertError InvalidNumberText(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message.append("'").append(text).append("' is not a valid floating point value");
    return EConvertError(std::move(message));
}

}  // namespace kvur
