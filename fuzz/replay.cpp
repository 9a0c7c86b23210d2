// SPDX-License-Identifier: MIT
// Runs every file of the given corpus folders through the fuzzer's
// properties, without libFuzzer: exit 0 when all hold for all of them.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "fuzz/properties.h"

int main(int argc, char** argv) {
    int inputs = 0;
    int violations = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            if (!entry.is_regular_file()) {
                continue;
            }
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream input;
            input << file.rdbuf();
            ++inputs;
            std::string violation = kvur::fuzz::PropertyViolation(input.str());
            if (!violation.empty()) {
                ++violations;
                std::cerr << entry.path().string() << ": " << violation << '\n';
            }
        }
    }
    std::cout << inputs << " inputs replayed, " << violations << " violations\n";
    return inputs > 0 && violations == 0 ? 0 : 1;
}
