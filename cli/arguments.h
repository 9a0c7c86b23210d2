#pragma once
// kvur-cli's command line (see usage.h). Only the exact words --separator,
// --batch, --help and -- are options, so a coefficient may start with '-':
//   -1 0 1                 → evaluate "-1" "0" "1"
//   --separator , 2,5 1 1  → separator ',', evaluate "2,5" "1" "1"
//   -- --help 1 1          → evaluate "--help" "1" "1"
//   --batch                → batch mode, the locale's separator
//   1 2 --help             → help
//   1 2, --separator ab, --separator é, --batch 1 2 3 → UsageError
#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

namespace kvur::cli {

enum class Mode { Evaluate, Batch, Help };

struct Arguments {
    Mode mode = Mode::Evaluate;
    std::optional<char> separator;                  // absent: the locale decides
    std::array<std::string_view, 3> coefficients;  // a, b, c for Mode::Evaluate
};

// A command line of none of the forms above; what() says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// args: argv without the program name. The views point into args.
Arguments ParseArguments(std::span<const char* const> args);

}  // namespace kvur::cli
