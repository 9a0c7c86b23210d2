// SPDX-License-Identifier: MIT
// kvur: the discriminant of a quadratic equation, in a window.
#include "window/Unit1.h"
#include "window/accessibility.h"
#include "window/command_line.h"
#include "window/copy_results.h"
#include "window/forms/accessible_label.h"
#include "window/forms/accessible_window.h"
#include "window/forms/program.h"
#include "window/roots_command.h"

// Gives AnswerOwnArguments the first look at the command line and returns its exit code if it has
// one; otherwise RunProgram gets a lambda that sets up the main form.
int main(int argc, char** argv) {
    if (const std::optional<int> exitCode = kvur::AnswerOwnArguments(argc, argv)) return *exitCode;
    kvur::forms::InstallLabelAccessibility();
    return kvur::forms::RunProgram(argc, argv, [](kvur::forms::TApplication& application) {
        kvur::forms::InstallWindowAccessibility();
        application.CreateForm(Form1);
        // These calls dereference Form1, so they have to follow CreateForm.
        kvur::DescribeForScreenReaders(*Form1);
        kvur::OfferResultsForCopying(*Form1);
        kvur::OfferRootsWindow(*Form1);
    });
}
