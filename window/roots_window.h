// SPDX-License-Identifier: MIT
#pragma once
// The roots window: the roots of the equation as the boxes hold it, the
// exact answer where it differs from the binary one, the working and the
// plot, in a window of its own beside the main window, which it leaves as
// it is. Its texts and plot come whole from answer::Explain:
//   1 5 6 → "a = 1; b = 5; c = 6", "x₁ = -3; x₂ = -2",
//           "x = (-b ± √D)/(2a) = (-5 ± √1)/(2*1)", the parabola
// A text that is empty (no exact note, no working for a = 0) hides its row.
//
// Each text is a selectable label, named by its row's caption for screen
// readers («Корни», «Точно», «Решение»); Ctrl+C with nothing selected
// copies every row, "caption: text" a line. Escape closes the window, as
// does its «Закрыть».
#include "answer/solve_equation.h"

#include <QDialog>
#include <QString>

class QFormLayout;
class QLabel;

namespace kvur {

class PlotView;

class RootsWindow : public QDialog {
    Q_OBJECT

public:
    explicit RootsWindow(QWidget* parent);
    // Fills the window for `solution` and shows it, in front.
    void showSolution(const answer::Solution& solution);
    // What Ctrl+C copies with nothing selected.
    QString shownText() const;

private:
    QLabel* addRow(const QString& caption, const QString& name);
    void setRow(QLabel* value, const std::string& text);

    QFormLayout* rows_;
    QLabel* coefficients_;
    QLabel* roots_;
    QLabel* exact_;
    QLabel* working_;
    PlotView* plot_;
};

}  // namespace kvur
