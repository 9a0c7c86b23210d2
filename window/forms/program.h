// SPDX-License-Identifier: MIT
#pragma once
// The program's life from start to end, around its own main sequence.
//
// RunProgram opens the display and creates the application object; then
// `createForms` creates the forms, the first of them the main window, and
// the message loop runs until that window is closed. It returns the
// process's exit code: 0 after the window was closed, 1 when start-up
// failed. Without a display the failure is a line on standard error that
// names the variable of the display Qt tried first ("kvur: cannot open a
// display: DISPLAY is not set"; WAYLAND_DISPLAY on a Wayland session or
// with -platform wayland); once the display is
// open, a failure of `createForms` is shown in the "Application Error" box
// (application_error.h) and the loop never runs.
//
// Before that, the session bus is settled (session_bus.h).
//
// Qt's own arguments (-platform offscreen, -display :1, …) work as with any
// Qt program.
#include "window/forms/application.h"

#include <functional>

namespace kvur::forms {

using MainSequence = std::function<void(TApplication&)>;

int RunProgram(int& argc, char** argv, const MainSequence& createForms);

// The part after the display is open, on an existing application object.
int RunMainSequence(TApplication& application, const MainSequence& createForms);

}  // namespace kvur::forms
