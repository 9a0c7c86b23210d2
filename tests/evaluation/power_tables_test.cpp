// SPDX-License-Identifier: MIT
#include "evaluation/power_tables.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/support/extended_testing.h"

namespace kvur {
namespace {

using testsupport::Hex;

// A natural number in base 2^32, least significant digit first: enough to
// hold 10^4608, about 15 300 bits, and to multiply it by 10.
class Natural {
public:
    void MultiplyBy(uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t& digit : digits_) {
            const uint64_t product = uint64_t{digit} * factor + carry;
            digit = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) digits_.push_back(static_cast<uint32_t>(carry));
    }

    int BitLength() const {
        const uint32_t top = digits_.back();
        int length = 32 * static_cast<int>(digits_.size() - 1);
        for (uint32_t rest = top; rest != 0; rest >>= 1) ++length;
        return length;
    }

    // Bit i, counted from the least significant; 0 below bit 0.
    bool Bit(int i) const {
        if (i < 0) return false;
        return ((digits_[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1) != 0;
    }

    bool AnyBitBelow(int i) const {
        for (int j = 0; j < i; ++j) {
            if (Bit(j)) return true;
        }
        return false;
    }

private:
    std::vector<uint32_t> digits_{1};
};

struct Nearest {
    Extended value;
    bool exact;
};

// The extended value nearest to n, ties to even: its top 64 bits, plus one
// when the bits below are more than half a unit, or exactly half and the
// 64 bits odd.
Nearest NearestExtended(const Natural& n) {
    const int length = n.BitLength();
    uint64_t significand = 0;
    for (int i = 1; i <= 64; ++i) significand = (significand << 1) | uint64_t{n.Bit(length - i)};
    const bool half = n.Bit(length - 65);
    const bool belowHalf = n.AnyBitBelow(length - 65);
    int exponent = length - 1;
    if (half && (belowHalf || (significand & 1) != 0)) {
        if (++significand == 0) {  // carried out: 2^64 is 2^63 one place up
            significand = uint64_t{1} << 63;
            ++exponent;
        }
    }
    return {{static_cast<uint16_t>(16383 + exponent), significand}, !half && !belowHalf};
}

TEST(PowerTables, EveryEntryIsTheNearestExtendedValue) {
    Natural power;  // 10^k
    for (int k = 0; k <= 4608; ++k, power.MultiplyBy(10)) {
        const Nearest nearest = NearestExtended(power);
        if (k < 32) {
            EXPECT_EQ(Hex(T1[static_cast<std::size_t>(k)]), Hex(nearest.value)) << "T1[" << k << "]";
            EXPECT_EQ(nearest.exact, k <= 27) << "10^" << k;
        }
        if (k % 32 == 0 && k / 32 >= 1 && k / 32 <= 15) {
            EXPECT_EQ(Hex(T2[static_cast<std::size_t>(k / 32)]), Hex(nearest.value)) << "T2[" << k / 32 << "]";
        }
        if (k % 512 == 0 && k / 512 >= 1) {
            EXPECT_EQ(Hex(T3[static_cast<std::size_t>(k / 512)]), Hex(nearest.value)) << "T3[" << k / 512 << "]";
        }
    }
}

}  // namespace
}  // namespace kvur
