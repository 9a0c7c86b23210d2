// SPDX-License-Identifier: MIT
#include "window/roots_command.h"

#include "answer/solve_equation.h"
#include "window/Unit1.h"
#include "window/forms/application.h"
#include "window/forms/failure_frame.h"
#include "window/roots_window.h"

#include <QAction>
#include <QShortcut>

#include <string>

namespace kvur {
namespace {

// Ties a menu action and a window-wide shortcut to ShowRoots, which reads the boxes, solves the
// equation and shows the result. Solving comes before the window is looked up or created, so an
// exception from it skips both steps.
void ShowRoots(TForm1& form) {
    forms::RunInFailureFrame([&form] {
        const auto [a, b, c] = form.coefficients();
        const std::string aText = a.box->text().toStdString();
        const std::string bText = b.box->text().toStdString();
        const std::string cText = c.box->text().toStdString();
        const answer::Solution solution =
            answer::SolveEquation(aText, bText, cText, forms::ProgramDecimalSeparator());
        // The window is created on first use as a child of the form, which owns it, and is found
        // again here later.
        auto* window = form.findChild<RootsWindow*>();
        if (window == nullptr) window = new RootsWindow(&form);
        window->showSolution(solution);
    });
}

}  // namespace

void OfferRootsWindow(TForm1& form) {
    auto* open = new QAction(QStringLiteral("Корни…"), &form);
    // Shown in the menu; the keys themselves are the shortcut's below.
    open->setShortcut(kRootsKeys);
    // With window context here too, the same keys could match both action and QShortcut, which Qt
    // reports as ambiguous instead of activating either.
    open->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(open, &QAction::triggered, &form, [&form] { ShowRoots(form); });
    form.report()->offerAction(open);
    form.verdict()->offerAction(open);
    auto* keys = new QShortcut(kRootsKeys, &form);
    keys->setContext(Qt::WindowShortcut);
    QObject::connect(keys, &QShortcut::activated, &form, [&form] { ShowRoots(form); });
}

}  // namespace kvur
