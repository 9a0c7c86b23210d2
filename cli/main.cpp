// SPDX-License-Identifier: MIT
// kvur-cli: the evaluation of the quadratic equation on the command line.
#include <unistd.h>

#include <new>
#include <string>

#include "cli/arguments.h"
#include "cli/batch_loop.h"
#include "cli/one_shot.h"
#include "cli/output.h"
#include "cli/usage.h"
#include "evaluation/decimal_separator.h"
#include "evaluation/terminal_text.h"

namespace {

using namespace kvur::cli;

// Standard error is the last resort: when it cannot be written either, the
// exit status still says that something failed.
void Complain(Output& err, std::string_view text) {
    try {
        err.Append(text);
        err.Flush();
    } catch (const OutputError&) {
    }
}

// Keeps the answers made before a failure that is not the output's own.
void FlushBefore(Output& out, Output& err, std::string_view complaint) {
    try {
        out.Flush();
    } catch (const OutputError&) {
    }
    Complain(err, complaint);
}

int Run(const Arguments& arguments, char separator, Output& out, std::string& err) {
    switch (arguments.mode) {
        case Mode::Help:
            out.Append(kUsage);
            return 0;
        case Mode::Version:
            out.Append("kvur-cli " KVUR_VERSION "\n");
            return 0;
        case Mode::Evaluate:
            return EvaluateOnce(arguments.coefficients, separator, out, err);
        case Mode::Batch:
            ServeBatch(STDIN_FILENO, out, arguments.maxRequest, separator);
            return 0;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Output out(STDOUT_FILENO);
    Output err(STDERR_FILENO);
    Arguments arguments;
    try {
        arguments = ParseArguments({argv + 1, static_cast<std::size_t>(argc - 1)});
    } catch (const UsageError& error) {
        Complain(err, "kvur-cli: " + kvur::TerminalText(error.what()) + "\n\n" + std::string(kUsage));
        return 2;
    }
    const char separator = arguments.separator ? *arguments.separator : kvur::LoadDecimalSeparator();
    try {
        std::string failure;
        int status = Run(arguments, separator, out, failure);
        out.Flush();
        Complain(err, failure);
        return status;
    } catch (const OutputError& error) {
        Complain(err, "kvur-cli: standard output: " + error.code().message() + "\n");
    } catch (const InputError& error) {
        FlushBefore(out, err, "kvur-cli: standard input: " + error.code().message() + "\n");
    } catch (const std::bad_alloc&) {
        FlushBefore(out, err, "kvur-cli: out of memory\n");
    }
    return 1;
}
