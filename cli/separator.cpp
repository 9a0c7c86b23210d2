// SPDX-License-Identifier: MIT
#include "cli/separator.h"

namespace kvur::cli {

std::string_view SeparatorFault(std::string_view text) {
    // A lone byte of 0x80 or above would make the texts invalid UTF-8.
    if (text.size() != 1 || static_cast<unsigned char>(text[0]) >= 0x80) {
        return "must be one ASCII character";
    }
    const char c = text[0];
    const bool partOfNumbers = (c >= '0' && c <= '9') || c == 'e' || c == 'E' || c == '+' || c == '-';
    const bool blankOrControl = c <= ' ' || c == '\x7f';
    if (partOfNumbers || blankOrControl) {
        return "cannot be a digit, 'e', 'E', '+', '-', a blank or a control character";
    }
    return "";
}

}  // namespace kvur::cli
