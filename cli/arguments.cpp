// SPDX-License-Identifier: MIT
#include "cli/arguments.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "evaluation/decimal_separator.h"

namespace kvur::cli {
namespace {

// The word after option args[i], which i then passes.
std::string_view OptionValue(std::span<const char* const> args, std::size_t& i, const char* needs) {
    if (i + 1 >= args.size()) {
        throw UsageError(std::string(args[i]) + " needs " + needs);
    }
    return args[++i];
}

char SeparatorArgument(std::span<const char* const> args, std::size_t& i) {
    std::string_view separator = OptionValue(args, i, "a character");
    if (std::string_view fault = SeparatorFault(separator); !fault.empty()) {
        throw UsageError("the separator " + std::string(fault) + ", not '" + std::string(separator) + "'");
    }
    return separator[0];
}

std::size_t MaxRequestArgument(std::span<const char* const> args, std::size_t& i) {
    std::string_view text = OptionValue(args, i, "a number of bytes");
    std::size_t bytes = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    if (error != std::errc() || end != text.data() + text.size() || bytes == 0) {
        throw UsageError("--max-request needs a number of bytes from 1 up, not '" + std::string(text) + "'");
    }
    return bytes;
}

}  // namespace

Arguments ParseArguments(std::span<const char* const> args) {
    Arguments parsed;
    bool batch = false;
    bool optionsEnded = false;
    bool separatorGiven = false;
    std::vector<std::string_view> coefficients;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (optionsEnded) {
            coefficients.push_back(arg);
        } else if (arg == "--help" || arg == "-h") {
            parsed.mode = Mode::Help;
            return parsed;
        } else if (arg == "--version") {
            parsed.mode = Mode::Version;
            return parsed;
        } else if (arg == "--separator") {
            if (separatorGiven) {
                throw UsageError("--separator given twice");
            }
            separatorGiven = true;
            parsed.separator = SeparatorArgument(args, i);
        } else if (arg == "--max-request") {
            parsed.maxRequest = MaxRequestArgument(args, i);
        } else if (arg == "--batch") {
            batch = true;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg.starts_with("--")) {
            throw UsageError("unknown option '" + std::string(arg) + "'");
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
