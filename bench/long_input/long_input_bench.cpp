// SPDX-License-Identifier: MIT
// What a coefficient of many kilobytes costs the window: a key typed at the
// end of its box and the box painted again; the report it gives in the report's label,
// drawn and painted; and the error box of a text of that size, from the
// press of the button until the box is up and closed again. Runs on Qt's
// offscreen platform unless QT_QPA_PLATFORM says otherwise. (The real
// window's figures under X: window_cost.sh.)
#include "window/Unit1.h"
#include "window/forms/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

QString Digits(benchmark::State& state, QChar last) {
    return QString(static_cast<qsizetype>(state.range(0)), u'0') + last;
}

// A digit typed at the end of b, of range(0) characters, and erased again,
// the box painted after each key.
void Key(benchmark::State& state) {
    kvur::forms::TEdit* b = Form1->coefficients()[1].box;
    b->setText(Digits(state, u'5'));
    b->setFocus(Qt::OtherFocusReason);
    b->end(false);
    for (auto _ : state) {
        QTest::keyClick(b, Qt::Key_7);
        b->repaint();
        QTest::keyClick(b, Qt::Key_Backspace);
        b->repaint();
    }
    state.SetItemsProcessed(2 * state.iterations());
}

// Button1 with b of range(0) zeros and a 5 or a 6: a new report each time.
void Report(benchmark::State& state) {
    const QString texts[] = {Digits(state, u'5'), Digits(state, u'6')};
    const auto [a, b, c] = Form1->coefficients();
    a.box->setText("1");
    c.box->setText("6");
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.box->setText(texts[turn ^= 1]);
        state.ResumeTiming();
        Form1->Button1->click();
        Form1->repaint();
    }
    state.counters["label_px"] = Form1->report()->width();
}

// Button1 with an a of range(0) characters that is no number.
void ErrorBox(benchmark::State& state) {
    const auto [a, b, c] = Form1->coefficients();
    a.box->setText(u'x' + Digits(state, u'0'));
    for (auto _ : state) {
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
        Form1->Button1->click();
    }
}

BENCHMARK(Key)->Unit(benchmark::kMicrosecond)->Arg(1 << 10)->Arg(1 << 20)->Arg(10 << 20);
BENCHMARK(Report)->Unit(benchmark::kMillisecond)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);
BENCHMARK(ErrorBox)->Unit(benchmark::kMillisecond)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kvur::forms::UseFormScaling();
    kvur::forms::TApplication application(argc, argv);
    application.CreateForm(Form1);
    Form1->show();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
