#include "evaluation/failures.h"

namespace kvur {

EConvertError InvalidNumberText(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message.append("'").append(text).append("' is not a valid floating point value");
    return EConvertError(message);
}

}  // namespace kvur
