#include "cli/arguments.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kvur::cli {
namespace {

char SeparatorArgument(std::span<const char* const> args, std::size_t& i) {
    if (i + 1 >= args.size()) {
        throw UsageError("--separator needs a character");
    }
    std::string_view separator = args[++i];
    // A lone byte of 0x80 or above would make the texts invalid UTF-8.
    if (separator.size() != 1 || static_cast<unsigned char>(separator[0]) >= 0x80) {
        throw UsageError("the separator must be one ASCII character, not '" +
                         std::string(separator) + "'");
    }
    return separator[0];
}

}  // namespace

Arguments ParseArguments(std::span<const char* const> args) {
    Arguments parsed;
    bool batch = false;
    bool optionsEnded = false;
    std::vector<std::string_view> coefficients;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (optionsEnded) {
            coefficients.push_back(arg);
        } else if (arg == "--help") {
            parsed.mode = Mode::Help;
            return parsed;
        } else if (arg == "--separator") {
            if (parsed.separator) {
                throw UsageError("--separator given twice");
            }
            parsed.separator = SeparatorArgument(args, i);
        } else if (arg == "--batch") {
            batch = true;
        } else if (arg == "--") {
            optionsEnded = true;
        } else {
            coefficients.push_back(arg);
        }
    }
    if (batch) {
        if (!coefficients.empty()) {
            throw UsageError("--batch takes no coefficients");
        }
        parsed.mode = Mode::Batch;
        return parsed;
    }
    if (coefficients.size() != parsed.coefficients.size()) {
        throw UsageError("expected three coefficients A B C, got " +
                         std::to_string(coefficients.size()));
    }
    std::copy(coefficients.begin(), coefficients.end(), parsed.coefficients.begin());
    return parsed;
}

}  // namespace kvur::cli
