// SPDX-License-Identifier: MIT
#include "cli/arguments.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>
#include <vector>

#include "text/decimal_separator.h"

namespace kvur::cli {
namespace {

// The word after option args[i], which i then passes.
std::string_view OptionValue(std::span<const char* const> args, std::size_t& i, const char* needs) {
    // The word after the option is its value even if it looks like an option itself: "--jobs
    // --batch" fails on the number '--batch'.
    if (i + 1 >= args.size()) {
        throw UsageError(std::string(args[i]) + " needs " + needs);
    }
    // Leaves i on the value, so that the ++i of ParseArguments' loop goes on to the word after it.
    return args[++i];
}

char SeparatorArgument(std::span<const char* const> args, std::size_t& i) {
    std::string_view separator = OptionValue(args, i, "a character");
    if (std::string_view fault = SeparatorFault(separator); !fault.empty()) {
        throw UsageError("the separator " + std::string(fault) + ", not '" + std::string(separator) + "'");
    }
    // Only one byte is kept, so the check above must come first and must have refused an empty
    // text and one of several characters.
    return separator[0];
}

// The number after option args[i], from 1 to most; needs says what it counts.
template <typename Number>
Number CountArgument(std::span<const char* const> args, std::size_t& i, const std::string& needs, Number most) {
    // Copied before OptionValue moves i on; after that, args[i] is the value and no longer the
    // option the message has to name.
    const std::string option = args[i];
    std::string_view text = OptionValue(args, i, needs.c_str());
    Number count = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // "4x" reads as 4 but stops before the x, "" and "-4" read nothing, and a number too big for
    // Number gives an error instead of wrapping. "--jobs 2000" parses, and is refused by the bound
    // of 1024.
    if (error != std::errc() || end != text.data() + text.size() || count == 0 || count > most) {
        throw UsageError(option + " needs " + needs + ", not '" + std::string(text) + "'");
    }
    return count;
}

// Options given at most once.
class Given {
public:
    void Once(std::string_view option) {
        if (std::find(given_.begin(), given_.end(), option) != given_.end()) {
            throw UsageError(std::string(option) + " given twice");
        }
        given_.push_back(option);
    }
    bool Has(std::string_view option) const { return std::find(given_.begin(), given_.end(), option) != given_.end(); }

private:
    std::vector<std::string_view> given_;
};

}  // namespace

Arguments ParseArguments(std::span<const char* const> args) {
    Arguments parsed;
    Given given;
    bool batch = false;
    bool optionsEnded = false;
    std::vector<std::string_view> coefficients;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (optionsEnded) {
            coefficients.push_back(arg);
        } else if (arg == "--help" || arg == "-h") {
            // Returns at once, so later words are not looked at: "--help --frobnicate" shows the
            // help, while "--frobnicate --help" has already thrown.
            parsed.mode = Mode::Help;
            return parsed;
        } else if (arg == "--version") {
            parsed.mode = Mode::Version;
            return parsed;
        } else if (arg == "--separator") {
            given.Once(arg);
            parsed.separator = SeparatorArgument(args, i);
        } else if (arg == "--max-request") {
            given.Once(arg);
            parsed.maxRequest = CountArgument<std::size_t>(args, i, "a number of bytes from 1 up", SIZE_MAX);
        } else if (arg == "--jobs" || arg == "-j") {
            // Both spellings are recorded under one name, so "-j 2 --jobs 3" counts as given twice
            // and the check after the loop finds either.
            given.Once("--jobs");
            parsed.jobs = CountArgument<unsigned>(
                args, i, "a number of threads from 1 to " + std::to_string(kMaxJobs), kMaxJobs);
        } else if (arg == "--batch") {
            batch = true;
        } else if (arg == "--roots") {
            given.Once(arg);
            parsed.roots = true;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg.starts_with("--")) {
            throw UsageError("unknown option '" + std::string(arg) + "'");
        } else {
            // Words with a single '-' land here too, so "-j4" written as one word is a coefficient
            // and not a number of threads.
            coefficients.push_back(arg);
        }
    }
    // Which options go together is checked only once every word is read, so "--max-request 100
    // --batch" and "--batch --max-request 100" mean the same.
    if (batch) {
        if (!coefficients.empty()) {
            throw UsageError("--batch takes no coefficients");
        }
        if (parsed.roots) {
            throw UsageError("--roots goes with A B C only; a batch request asks with \"roots\":true");
        }
        parsed.mode = Mode::Batch;
        return parsed;
    }
    for (std::string_view batchOption : {"--max-request", "--jobs"}) {
        if (given.Has(batchOption)) {
            throw UsageError(std::string(batchOption) + " goes with --batch only");
        }
    }
    // The words were gathered in a vector of any length so that the message can give their number;
    // the copy below needs exactly as many as the array holds.
    if (coefficients.size() != parsed.coefficients.size()) {
        throw UsageError("expected three coefficients A B C, got " +
                         std::to_string(coefficients.size()));
    }
    std::copy(coefficients.begin(), coefficients.end(), parsed.coefficients.begin());
    return parsed;
}

// Counts the CPUs this process may run on, not those of the machine. The kernel refuses a set
// smaller than its own with EINVAL, so the size doubles from 1024 until the call succeeds; any
// other failure, or no memory, gives 1.
unsigned AvailableCpus() {
    // A set of the kernel's size, however many CPUs the machine has.
    for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(static_cast<std::size_t>(cpus));
        if (set == nullptr) {
            break;
        }
        const std::size_t size = CPU_ALLOC_SIZE(static_cast<std::size_t>(cpus));
        const bool got = sched_getaffinity(0, size, set) == 0;
        const int count = got ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (got) {
            return static_cast<unsigned>(std::max(count, 1));
        }
        if (errno != EINVAL) {
            break;
        }
    }
    return 1;
}

unsigned BatchJobs(std::optional<unsigned> jobs, unsigned cpus) {
    // More threads than CPUs are never used: 8 jobs on 4 CPUs give 4, no --jobs on 4 CPUs gives 4,
    // and 0 CPUs still gives 1.
    return std::max(1u, std::min({jobs.value_or(cpus), cpus, kMaxJobs}));
}

}  // namespace kvur::cli
