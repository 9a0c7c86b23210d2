#include "window/forms/program.h"

#include "window/forms/application_error.h"
#include "window/forms/session_bus.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace kvur::forms {
namespace {

QtMessageHandler qtHandler = nullptr;

// Qt ends the process with abort() when no platform can be opened. While the
// application object is created, that fatal message ends it instead with
// exit code 1 and a line that says which display could not be opened.
void ExitOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        qtHandler(type, context, message);
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        std::fprintf(stderr, "%s: cannot open a display: DISPLAY is not set\n", program_invocation_short_name);
    } else {
        std::fprintf(stderr, "%s: cannot open the display %s\n", program_invocation_short_name, display.constData());
    }
    std::_Exit(EXIT_FAILURE);
}

// Returns the address in the code that called it.
[[gnu::noinline]] const void* CallerAddress() { return __builtin_return_address(0); }

}  // namespace

int RunProgram(int& argc, char** argv, const MainSequence& createForms) {
    UseFormScaling();
    UseUserSessionBus();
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
