// SPDX-License-Identifier: MIT
// What the window keeps in memory: after box a and box b have each held a
// text of 10 MiB, pasted and then cleared, as a user does; and over 10^4
// evaluations. Prints the resident size of the process at each step.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
//   window_memory_bench [cycles]
#include "window/Unit1.h"
#include "window/accessibility.h"
#include "window/copy_results.h"
#include "window/forms/accessible_label.h"
#include "window/forms/application.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Pastes 10 MiB of digits into `box` with Ctrl+V and clears it with
// Ctrl+A, Delete; then the clipboard is emptied, so that only the box could
// still hold the text.
void PasteAndClear(kvur::forms::TEdit* box) {
    constexpr qsizetype tenMiB = 10 << 20;
    box->setFocus(Qt::TabFocusReason);
    QGuiApplication::clipboard()->setText(QString(tenMiB, u'7'));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    if (box->text().size() != tenMiB) {
        std::fprintf(stderr, "window_memory_bench: the paste did not arrive\n");
        std::exit(EXIT_FAILURE);
    }
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QGuiApplication::clipboard()->clear();
}

// b = i typed over the old one, as a user does after tabbing into the box;
// then both commands, and what the event loop does after them: painting,
// and what screen readers are told.
void Evaluate(int i) {
    kvur::forms::TEdit* b = Form1->coefficients()[1].box;
    b->setFocus(Qt::TabFocusReason);
    b->selectAll();
    QTest::keyClicks(b, QString::number(i));
    Form1->Button1->click();
    Form1->Button2->click();
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kvur::forms::UseFormScaling();
    kvur::forms::InstallLabelAccessibility();
    kvur::forms::TApplication application(argc, argv);
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 3;
    // Form1 as the program sets it up.
    application.CreateForm(Form1);
    kvur::DescribeForScreenReaders(*Form1);
    kvur::OfferResultsForCopying(*Form1);
    Form1->show();
    std::printf("start: %.1f MiB\n", ResidentMiB());

    const auto [a, b, c] = Form1->coefficients();
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        PasteAndClear(a.box);
        PasteAndClear(b.box);
        std::printf("boxes a and b, 10 MiB pasted and cleared, cycle %d: %.1f MiB\n", cycle, ResidentMiB());
    }
    a.box->setText("1");
    c.box->setText("1");
    for (int i = 0; i < 1000; ++i) Evaluate(i);
    const double before = ResidentMiB();
    constexpr int evaluations = 10000;
    for (int i = 0; i < evaluations; ++i) Evaluate(1000 + i);
    const double after = ResidentMiB();
    std::printf("%d evaluations: %.2f → %.2f MiB, %.1f bytes each\n", evaluations, before, after,
                (after - before) * (1 << 20) / evaluations);
    return 0;
}
