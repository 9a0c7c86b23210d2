// SPDX-License-Identifier: MIT
#include "text/decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

namespace kvur {

std::string_view SeparatorFault(std::string_view text) {
    // A lone byte of 0x80 or above is a piece of a UTF-8 sequence, or a
    // character of a legacy code page, and would make the texts invalid UTF-8.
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

char SeparatorFromRadix(const char* radix) {
    if (radix == nullptr || !SeparatorFault(radix).empty()) return '.';
    return radix[0];
}

char LoadDecimalSeparator() {
    // newlocale with "" resolves LC_ALL, LC_NUMERIC and LANG as setlocale
    // would, but into a locale object of our own.
    locale_t user = newlocale(LC_NUMERIC_MASK, "", nullptr);
    if (user == nullptr) return '.';
    const char separator = SeparatorFromRadix(nl_langinfo_l(RADIXCHAR, user));
    freelocale(user);
    return separator;
}

}  // namespace kvur
