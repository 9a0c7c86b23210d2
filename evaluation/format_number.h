// SPDX-License-Identifier: MIT
#pragma once
// The general number format with 15 significant digits: the value is scaled
// to an 18-digit whole number in extended arithmetic, rounded to 15 digits
// by its 16th, stripped of trailing zeros, and written in fixed notation for
// decimal exponents −3 … 15 (0.0001 ≤ |v| < 10^15), scientific otherwise.
//   0, -0 → "0"       12.25 → "12.25"       1/3 → "0.333333333333333"
//   0.00001 → "1E-5"  999999999999999.5 → "1E15"   -1.5e-7 → "-1.5E-7"
//   largest double → "1.79769313486232E308"   +inf → "INF"   NaN → "NAN"
// With ',' as separator 12.25 → "12,25". The text has at most 22 characters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kvur {

// The text of a number held in place, so that writing one takes no memory.
class NumberText {
public:
    static constexpr std::size_t kCapacity = 24;

    // size_ never passes kCapacity; the bound tells the compiler so, for the
    // copies of a view that it inlines (g++ 12 warns of reads past the end).
    std::string_view View() const { return {chars_, std::min(size_, kCapacity)}; }
    operator std::string_view() const { return View(); }  // NOLINT: it is a text

    // Only within kCapacity, which the number format never passes.
    void Append(std::string_view piece) {
        std::memcpy(chars_ + size_, piece.data(), piece.size());
        size_ += piece.size();
    }
    void Append(char c) { chars_[size_++] = c; }
    // The first `size` of the `width` bytes at `from`, copied as all `width`
    // at once: a copy of a size known ahead, a move or two without a call
    // or a branch on the size. The bytes past the piece are left for what
    // follows to overwrite, or lie past the text. Only where the room holds
    // all `width` of them: size_ + width ≤ kRoom.
    template <std::size_t width>
    void AppendPrefix(const char* from, std::size_t size) {
        std::memcpy(chars_ + size_, from, width);
        size_ += size;
    }

    // The text and, past it, what the number format's copies of 16 bytes
    // overshoot: they start at 16 at most.
    static constexpr std::size_t kRoom = 32;

private:
    char chars_[kRoom];
    std::size_t size_ = 0;
};

NumberText FormatNumberText(double value, char separator);
// The same text as a string.
std::string FormatNumber(double value, char separator);

}  // namespace kvur
