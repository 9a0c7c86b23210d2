// SPDX-License-Identifier: MIT
#include "window/forms/program.h"

#include "text/terminal_text.h"
#include "window/forms/application_error.h"
#include "window/forms/fonts.h"
#include "window/forms/session_bus.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kvur::forms {
namespace {

QtMessageHandler qtHandler = nullptr;
const char* displayVariable = "DISPLAY";

// The variable that names the display Qt goes to first, by Qt's own rules:
// the platform a -platform argument or QT_QPA_PLATFORM asks for, else a
// Wayland session's (XDG_SESSION_TYPE, WAYLAND_DISPLAY) before X's.
//   -platform wayland → WAYLAND_DISPLAY    XDG_SESSION_TYPE=x11 → DISPLAY
const char* DisplayVariable(int argc, char** argv) {
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform") platform = argv[i + 1];
    }
    const bool wayland = platform.isEmpty()
                             ? qgetenv("XDG_SESSION_TYPE") == "wayland" || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
                             : platform.startsWith("wayland");
    return wayland ? "WAYLAND_DISPLAY" : "DISPLAY";
}

// Qt ends the process with abort() when no platform can be opened. While the
// application object is created, that fatal message ends it instead with
// exit code 1 and a line that says which display could not be opened. The
// display's name and the program's come from whoever started it, and Qt's
// own messages of that time repeat the name: all of it reaches the
// terminal escaped.
void ExitOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        qtHandler(type, context, QString::fromStdString(TerminalText(message.toStdString())));
        return;
    }
    const std::string program = TerminalText(program_invocation_short_name);
    const QByteArray display = qgetenv(displayVariable);
    if (display.isEmpty()) {
        std::fprintf(stderr, "%s: cannot open a display: %s is not set\n", program.c_str(), displayVariable);
    } else {
        std::fprintf(stderr, "%s: cannot open the display %s\n", program.c_str(),
                     TerminalText(display.toStdString()).c_str());
    }
    std::_Exit(EXIT_FAILURE);
}

// Returns the address in the code that called it.
[[gnu::noinline]] const void* CallerAddress() { return __builtin_return_address(0); }

}  // namespace

int RunProgram(int& argc, char** argv, const MainSequence& createForms) {
    UseFormScaling();
    UseUserSessionBus();
    StartFontconfig();
    displayVariable = DisplayVariable(argc, argv);
    qtHandler = qInstallMessageHandler(ExitOnFatalMessage);
    TApplication application(argc, argv);
    qInstallMessageHandler(qtHandler);
    return RunMainSequence(application, createForms);
}

int RunMainSequence(TApplication& application, const MainSequence& createForms) {
    try {
        createForms(application);
    } catch (const std::exception& failure) {
        ShowApplicationError(failure, CallerAddress());
        return EXIT_FAILURE;
    }
    return application.Run();
}

}  // namespace kvur::forms
