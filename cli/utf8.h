#pragma once
// Well-formed UTF-8: no overlong form, no surrogate, nothing above U+10FFFF.
//   ("a", 0) → 1   ("é", 0) → 2   ("\xff", 0) → 0   ("\xc3", 0) → 0 (cut short)
//   ("\xed\xa0\x80", 0) → 0 (a surrogate)   ("\xc0\x80", 0) → 0 (overlong)
#include <cstddef>
#include <string_view>

namespace kvur::cli {

// The length of the sequence that starts at text[i], 0 when none does.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

}  // namespace kvur::cli
