// SPDX-License-Identifier: MIT
// libFuzzer entry: any property that fails aborts with what failed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string violation =
        kvur::fuzz::PropertyViolation({reinterpret_cast<const char*>(data), size});
    if (!violation.empty()) {
        std::fprintf(stderr, "property violated: %s\n", violation.c_str());
        std::abort();
    }
    return 0;
}
