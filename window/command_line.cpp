// SPDX-License-Identifier: MIT
#include "window/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace kvur {
namespace {

constexpr std::string_view kUsage =
    R"(Usage: kvur [QT-OPTION...]
       kvur --help | --version

Opens kvur's window for the quadratic equation a·x² + b·x + c = 0: the
discriminant as a worked expression, in x87 extended arithmetic, and
whether the equation has two, one or no real roots.

  --help     print this text
  --version  print the version

Every other argument is Qt's, such as -platform offscreen or -display :1.

Exit status: 0 after the window is closed, 1 when it cannot start.
)";

// Writes `text` to standard output and flushes it; EXIT_SUCCESS, or
// EXIT_FAILURE with a message when any of it could not be written.
int Print(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
        return EXIT_SUCCESS;
    }
    std::fprintf(stderr, "kvur: standard output: %s\n", std::strerror(errno));
    return EXIT_FAILURE;
}

}  // namespace

std::optional<int> AnswerOwnArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version") return Print("kvur " KVUR_VERSION "\n");
        if (argument == "--help") return Print(kUsage);
    }
    return std::nullopt;
}

}  // namespace kvur
