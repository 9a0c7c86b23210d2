// SPDX-License-Identifier: MIT
#pragma once
// A seeded source of random numbers for generated test cases. SplitMix64
// gives the same sequence for a seed with every compiler, standard library
// and platform, unlike the <random> distributions, so a generated case file
// is the same wherever it is made.
#include <cstddef>
#include <cstdint>

namespace kvur::testsupport {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = state_ += 0x9e3779b97f4a7c15;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
    // 0 … n − 1, for n ≥ 1 (the bias of the modulo is far below what matters here).
    uint64_t Below(uint64_t n) { return Next() % n; }
    // 0 … n − 1 as an index, for n ≥ 1.
    std::size_t Index(std::size_t n) { return static_cast<std::size_t>(Below(n)); }
    // lo … hi, both included.
    int Between(int lo, int hi) {
        return lo + static_cast<int>(Below(static_cast<uint64_t>(hi - lo) + 1));
    }
    bool Percent(unsigned percent) { return Below(100) < percent; }
    template <class T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Index(N)];
    }

private:
    uint64_t state_;
};

}  // namespace kvur::testsupport
