// kvur-cli: the evaluation of the quadratic equation on the command line.
#include <unistd.h>

#include <iostream>
#include <system_error>

#include "cli/arguments.h"
#include "cli/batch_loop.h"
#include "evaluation/decimal_separator.h"
#include "cli/one_shot.h"
#include "cli/usage.h"

int main(int argc, char** argv) {
    using namespace kvur::cli;
    Arguments arguments;
    try {
        arguments = ParseArguments({argv + 1, static_cast<std::size_t>(argc - 1)});
    } catch (const UsageError& error) {
        std::cerr << "kvur-cli: " << error.what() << "\n\n" << kUsage;
        return 2;
    }
    if (arguments.mode == Mode::Help) {
        std::cout << kUsage;
        return 0;
    }
    if (arguments.separator) {
        kvur::SetDecimalSeparator(*arguments.separator);
    } else {
        kvur::LoadDecimalSeparator();
    }
    if (arguments.mode == Mode::Evaluate) {
        return EvaluateOnce(arguments.coefficients, std::cout, std::cerr);
    }
    try {
        ServeBatch(STDIN_FILENO, std::cout);
    } catch (const std::system_error& error) {
        std::cerr << "kvur-cli: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
