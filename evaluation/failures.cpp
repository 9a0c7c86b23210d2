// SPDX-License-Identifier: MIT
#include "evaluation/failures.h"

namespace kvur {

// Kind::None also gives "EConvertError", so the name means something only when Failed() is true.
std::string_view Failure::ClassName() const {
    return kind_ == Kind::Overflow ? "EOverflow" : "EConvertError";
}

std::string Failure::Message() const {
    std::string message;
    // The fixed wording around the text takes 38 characters, so 40 spares the appends a
    // reallocation.
    message.reserve(text_.size() + 40);
    WriteMessage([&message](std::string_view piece) { message.append(piece); });
    return message;
}

void Failure::Throw() const {
    if (kind_ == Kind::Overflow) throw EOverflow();
    throw EConvertError(Message());
}

}  // namespace kvur
