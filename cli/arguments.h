// SPDX-License-Identifier: MIT
#pragma once
// kvur-cli's command line (see usage.h). Only the exact words --separator,
// --max-request, --jobs, -j, --batch, --roots, --help, -h, --version and -- are
// options; any other word that starts with "--" is a usage error, since no
// number can, while a coefficient may start with a single '-':
//   -1 0 1                 → evaluate "-1" "0" "1"
//   --separator , 2,5 1 1  → separator ',', evaluate "2,5" "1" "1"
//   -- --help 1 1          → evaluate "--help" "1" "1"
//   --batch                → batch mode, the locale's separator
//   --max-request 100 --batch → batch mode, requests of up to 100 bytes
//   --batch -j 4           → batch mode on four threads
//   --roots 1 5 6          → evaluate "1" "5" "6", and the roots
//   1 2 --help, -h         → help          --version → version
//   1 2, --separator ab, --separator e, --batch 1 2 3, --frobnicate 1 2 3,
//   --max-request 0 --batch, --jobs 0 --batch, --jobs 2 1 2 3,
//   --jobs 2 --jobs 3 --batch, --roots --batch, --roots --roots 1 2 3 → UsageError
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "answer/answer.h"

namespace kvur::cli {

enum class Mode { Evaluate, Batch, Help, Version };

using answer::kDefaultMaxRequest;
// The most threads --jobs asks for; each brings two blocks of memory.
inline constexpr unsigned kMaxJobs = 1024;

struct Arguments {
    Mode mode = Mode::Evaluate;
    std::optional<char> separator;                  // absent: the locale decides
    std::size_t maxRequest = kDefaultMaxRequest;    // bytes, for Mode::Batch
    std::optional<unsigned> jobs;                   // for Mode::Batch; absent: one a CPU
    std::array<std::string_view, 3> coefficients;  // a, b, c for Mode::Evaluate
    bool roots = false;                             // for Mode::Evaluate: the roots too
};

// A command line of none of the forms above; what() says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// args: argv without the program name. The views point into args.
Arguments ParseArguments(std::span<const char* const> args);

}  // namespace kvur::cli
