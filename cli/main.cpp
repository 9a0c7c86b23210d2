// SPDX-License-Identifier: MIT
// kvur-cli: the evaluation of the quadratic equation on the command line.
#include <unistd.h>

#include <new>
#include <string>
#include <system_error>

#include "answer/failure_answer.h"
#include "cli/arguments.h"
#include "cli/batch_loop.h"
#include "cli/error_line.h"
#include "cli/one_shot.h"
#include "cli/output.h"
#include "cli/usage.h"
#include "text/decimal_separator.h"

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

// A batch stopped by a signal ends with the shell's status for it.
int Batch(const Arguments& arguments, char separator, Output& out) {
    BatchStop stop;
    stop.CatchSignals();
    out.GiveUpOnStop(stop);
    const unsigned jobs = BatchJobs(arguments.jobs, AvailableCpus());
    ServeBatch(STDIN_FILENO, out, {arguments.maxRequest, jobs, separator}, stop);
    return stop.Signal() == 0 ? 0 : 128 + stop.Signal();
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
            return EvaluateOnce(arguments.coefficients, separator, arguments.roots, out, err);
        case Mode::Batch:
            return Batch(arguments, separator, out);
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
        Complain(err, ErrorLine(error.what()) + "Try 'kvur-cli --help' for more information.\n");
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
        Complain(err, ErrorLine("standard output: " + error.code().message()));
    } catch (const InputError& error) {
        FlushBefore(out, err, ErrorLine("standard input: " + error.code().message()));
    } catch (const std::bad_alloc&) {
        FlushBefore(out, err, ErrorLine(kvur::answer::kOutOfMemoryMessage));
    } catch (const std::system_error& error) {
        FlushBefore(out, err, ErrorLine(error.what()));
    }
    return 1;
}
