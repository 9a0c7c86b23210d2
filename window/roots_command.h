// SPDX-License-Identifier: MIT
#pragma once
// The way to the roots window (roots_window.h) from the main window, which
// otherwise stays as it is:
// - «Корни…» in the report's and the verdict's context menu, after
//   «Копировать»;
// - Ctrl+R anywhere in the main window (a box or a button focused).
// Either reads the boxes as the commands do, in the order a, b, c, with the
// program's decimal separator (answer::SolveEquation); a text that is no
// number, or an overflow, brings up the commands' error box and leaves the
// roots window as it was.
#include <QKeySequence>

class TForm1;

namespace kvur {

inline const QKeySequence kRootsKeys(Qt::CTRL | Qt::Key_R);

void OfferRootsWindow(TForm1& form);

}  // namespace kvur
