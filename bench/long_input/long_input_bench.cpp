// SPDX-License-Identifier: MIT
// What a coefficient of many kilobytes costs the window: a key typed at the
// end of its box (or inside its text) and the box painted again, and the
// caret's blink, for digits, characters that draw nothing and combining
// marks, each kind also as a multiple of digits of its length; the report
// it gives in the report's label, drawn and painted; and the error box of a text of that size, from the
// press of the button until the box is up and closed again. Runs on Qt's
// offscreen platform unless QT_QPA_PLATFORM says otherwise. (The real
// window's figures under X: window_cost.sh.)
#include "window/Unit1.h"
#include "window/forms/application.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

QString Digits(benchmark::State& state, QChar last) {
    return QString(static_cast<qsizetype>(state.range(0)), u'0') + last;
}

// The kinds of text a box is timed with, each against ASCII digits of the
// same length: characters that draw nothing (U+200B ZERO WIDTH SPACE), and
// one character under a run of combining marks (U+0301), one grapheme.
enum class Kind { Digits, ZeroWidth, Combining };
constexpr const char* kindNames[] = {"digits", "zero-width", "combining"};

// `length` characters of `kind`.
QString Text(Kind kind, qsizetype length) {
    switch (kind) {
    case Kind::Digits:
        return QString(length - 1, u'0') + u'5';
    case Kind::ZeroWidth:
        return QString(length, QChar(0x200B));
    case Kind::Combining:
        return u'1' + QString(length - 1, QChar(0x0301));
    }
    return {};
}

// A digit typed into b, holding range(0) characters of `kind`, and erased
// again, the box painted after each key: at the end of the text, or in
// its middle (inside the run of marks, for Kind::Combining).
void Key(benchmark::State& state, Kind kind, bool middle) {
    kvur::forms::TEdit* b = Form1->coefficients()[1].box;
    b->setText(Text(kind, state.range(0)));
    b->setFocus(Qt::OtherFocusReason);
    b->setCursorPosition(middle ? static_cast<int>(state.range(0) / 2) : static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QTest::keyClick(b, Qt::Key_7);
        b->repaint();
        QTest::keyClick(b, Qt::Key_Backspace);
        b->repaint();
    }
    state.SetItemsProcessed(2 * state.iterations());
}

// The caret's blink over b, holding range(0) characters of `kind`, the
// caret at their end: what an idle window with the focus in b costs, twice
// a second.
void Blink(benchmark::State& state, Kind kind) {
    kvur::forms::TEdit* b = Form1->coefficients()[1].box;
    b->setText(Text(kind, state.range(0)));
    b->setFocus(Qt::OtherFocusReason);
    b->end(false);
    const QRect caret = b->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    for (auto _ : state) b->repaint(b->inputMethodQuery(Qt::ImCursorRectangle).toRect());
    // The caret's rectangle, repainted each time: empty would time nothing.
    state.counters["caret_px"] = caret.width() * caret.height();
}

// A screen reader's rectangle of a range, as Qt's AT-SPI bridge makes it:
// characterRect for each offset from 0 to range(1), the box holding
// range(0) characters of `kind` with the caret at their end; most offsets
// lie past the text.
void RangeExtents(benchmark::State& state, Kind kind) {
    kvur::forms::TEdit* b = Form1->coefficients()[1].box;
    b->setText(Text(kind, state.range(0)));
    b->end(false);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(b)->textInterface();
    const int last = static_cast<int>(state.range(1));
    QRect extents;
    for (auto _ : state) {
        extents = text->characterRect(0);
        for (int offset = 1; offset <= last; ++offset) extents |= text->characterRect(offset);
        benchmark::DoNotOptimize(extents);
    }
    // The time over the offsets asked: seconds each.
    state.counters["per_offset"] = benchmark::Counter(static_cast<double>(state.iterations()) * (last + 1),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Prints, after the table, each row's time as a multiple of the row of
// ASCII digits of the same benchmark and length:
//   Key/zero-width/1048576  1.1 × Key/digits/1048576
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_.emplace_back(run.benchmark_name(), run.GetAdjustedRealTime());
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, time] : times_) {
            const std::string peer = Peer(name);
            const auto found =
                std::find_if(times_.begin(), times_.end(), [&](const auto& t) { return t.first == peer; });
            if (peer == name || found == times_.end()) continue;
            std::printf("%-32s %8.2f x %s\n", name.c_str(), time / found->second, peer.c_str());
        }
    }

private:
    // "Key/zero-width/1048576" → "Key/digits/1048576"
    static std::string Peer(const std::string& name) {
        const std::size_t first = name.find('/');
        const std::size_t second = name.find('/', first + 1);
        if (first == std::string::npos || second == std::string::npos) return name;
        return name.substr(0, first + 1) + kindNames[0] + name.substr(second);
    }
    std::vector<std::pair<std::string, double>> times_;
};

void RegisterTextKinds() {
    for (const Kind kind : {Kind::Digits, Kind::ZeroWidth, Kind::Combining}) {
        const std::string name = kindNames[static_cast<int>(kind)];
        benchmark::RegisterBenchmark(("Key/" + name).c_str(), Key, kind, false)
            ->Unit(benchmark::kMicrosecond)
            ->Arg(1 << 10)
            ->Arg(1 << 20)
            ->Arg(4 << 20)
            ->Arg(10 << 20);
        benchmark::RegisterBenchmark(("KeyInside/" + name).c_str(), Key, kind, true)
            ->Unit(benchmark::kMicrosecond)
            ->Arg(256 << 10);
        benchmark::RegisterBenchmark(("Blink/" + name).c_str(), Blink, kind)
            ->Unit(benchmark::kMicrosecond)
            ->Arg(10 << 20);
        benchmark::RegisterBenchmark(("RangeExtents/" + name).c_str(), RangeExtents, kind)
            ->Unit(benchmark::kMillisecond)
            ->Args({1 << 10, 1 << 24});
    }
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

BENCHMARK(Report)->Unit(benchmark::kMillisecond)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);
BENCHMARK(ErrorBox)->Unit(benchmark::kMillisecond)->Arg(1 << 10)->Arg(1 << 16)->Arg(1 << 20);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kvur::forms::UseFormScaling();
    kvur::forms::TApplication application(argc, argv);
    application.CreateForm(Form1);
    Form1->show();
    RegisterTextKinds();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
