// SPDX-License-Identifier: MIT
#include "evaluation/decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace kvur {
namespace {

char separator = '.';

}  // namespace

// One byte that stands for a character by itself: a lone byte of 0x80 or
// above is a piece of a UTF-8 sequence, or a character of a legacy code
// page, and would never match a UTF-8 text.
char SeparatorFromRadix(const char* radix) {
    if (radix == nullptr || std::strlen(radix) != 1) return '.';
    const auto byte = static_cast<unsigned char>(radix[0]);
    return byte < 0x80 ? radix[0] : '.';
}

void LoadDecimalSeparator() {
    // newlocale with "" resolves LC_ALL, LC_NUMERIC and LANG as setlocale
    // would, but into a locale object of our own.
    locale_t user = newlocale(LC_NUMERIC_MASK, "", nullptr);
    if (user == nullptr) {
        separator = '.';
        return;
    }
    separator = SeparatorFromRadix(nl_langinfo_l(RADIXCHAR, user));
    freelocale(user);
}

char DecimalSeparator() { return separator; }

void SetDecimalSeparator(char newSeparator) { separator = newSeparator; }

}  // namespace kvur
