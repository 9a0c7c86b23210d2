// SPDX-License-Identifier: MIT
#pragma once
// The generated-case tests against the x87 unit, in Google Test: `oneCase`
// draws one case, compares it (hardware_comparison.h) and gives the
// mismatch text. Each mismatch is a failure that names the case and the
// seed; after ten of them the run stops.
//   ExpectAgreement("Add", 7, 1'000'000, [&] { return CompareBinary(…).mismatch; })
//     → "Add case 41 (seed 7): 3fff:… → …, x87 gives …"
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kvur::testsupport {

template <class OneCase>
void ExpectAgreement(const char* name, uint64_t seed, int cases, OneCase oneCase) {
    int mismatches = 0;
    for (int i = 0; i < cases && mismatches < 10; ++i) {
        const std::string mismatch = oneCase();
        if (mismatch.empty()) continue;
        ++mismatches;
        ADD_FAILURE() << name << " case " << i << " (seed " << seed << "): " << mismatch;
    }
}

}  // namespace kvur::testsupport
