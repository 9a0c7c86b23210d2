// SPDX-License-Identifier: MIT
// The roots window: opened from the results' context menu and with Ctrl+R,
// its texts for the equation as the boxes hold it, the error box for a box
// that holds no number, Escape, copying, what screen readers read, the plot
// in light and dark schemes, and the main window left as it was.
#include "tests/window/modal_box.h"
#include "tests/window/window_test.h"
#include "window/copy_results.h"
#include "window/forms/colors.h"
#include "window/plot_view.h"
#include "window/roots_command.h"
#include "window/roots_window.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QWindow>

using kvur::RootsWindow;
using kvur::forms::TLabel;

namespace {

// Takes text and not numbers, so a test can also enter what no number can be read from, such as
// "abc".
void SetCoefficients(TForm1& form, const QString& a, const QString& b, const QString& c) {
    form.Edit1->setText(a);
    form.Edit2->setText(b);
    form.Edit3->setText(c);
}

RootsWindow* Shown() {
    // Null stands both for a window never created and for one that is hidden, so callers can wait
    // on this for opening and check it for absence.
    auto* window = Form1->findChild<RootsWindow*>();
    return window != nullptr && window->isVisible() ? window : nullptr;
}

void CloseRootsWindow() {
    if (RootsWindow* window = Shown()) window->close();
}

QString Row(const char* name) {
    // Neither search is checked for null: call this only after Shown() has returned a window, and
    // with the object name of a label in it.
    const auto* value = Form1->findChild<RootsWindow*>()->findChild<QLabel*>(name);
    // A hidden row reads as empty, so "" in the tables below means that the row isn't shown or has
    // no text.
    return value->isVisible() ? value->text() : QString();
}

// Ctrl+R on the main window, as the window system delivers it to the focus
// of the active window.
void PressRootsKeys(QWidget* focus) {
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    focus->setFocus(Qt::TabFocusReason);
    // Sent to the native window and not to a widget, so Qt chooses the receiver and tries its
    // shortcuts as for a real key press. The window must be active by then, hence the wait above.
    QTest::keyClick(Form1->windowHandle(), Qt::Key_R, Qt::ControlModifier);
}

// What must be the same before and after the roots window. The focus is compared by address, so
// the very same widget must hold it.
struct Snapshot {
    QString a, b, c, report, verdict;
    QWidget* focus = nullptr;
    QRect geometry;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// The window as its widgets draw it now: not the screen, which on a busy
// machine shows the last repaint some events late.
QImage Drawn(QWidget& window) { return window.grab().toImage(); }

Snapshot Take(const TForm1& form) {
    // The values fill the fields by position, so their order must follow the declarations in
    // Snapshot.
    return {form.Edit1->text(), form.Edit2->text(),    form.Edit3->text(),
            form.report()->caption(), form.verdict()->caption(), QApplication::focusWidget(),
            form.geometry()};
}

// Right-clicks `label` and picks «Корни…»; the items the menu had.
QStringList OpenFromMenu(TLabel* label) {
    QStringList items;
    // Set up before the right click, so that it is in place when the menu opens. The items are
    // collected up to the picked one, where the loop stops.
    const auto shown = OnPopupMenu([&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            items << action->text();
            if (action->text() == "Корни…") {
                QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
                break;
            }
        }
        // Closes the menu if no item matched, so that it doesn't stay open over the later tests.
        if (menu.isVisible()) menu.close();
    });
    QWidget* window = label->window();
    // At most 20 pixels from the left edge: a label 100 wide is clicked at 20, one 30 wide at 15.
    // The point is mapped to the window because the click goes to the window's handle.
    const QPoint at = label->mapTo(window, QPoint(qMin(label->width() / 2, 20), label->height() / 2));
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
    // "no menu" equals no list that a caller expects, so a menu that failed to open shows plainly
    // in the failure.
    return *shown ? items : QStringList{"no menu"};
}

// A dark scheme whose link colour is too dark to read on its boxes.
QPalette DarkPaletteWithDimLinks() {
    // The highlight colour is meant to be kept for the curve, and the dim link colour to be
    // refused for the marks.
    QPalette dark = DarkPalette(Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::Link, QColor(0x1A, 0x1A, 0x60));
    return dark;
}

// Counts exact matches only; pixels blended at the smoothed edges of lines and letters are left
// out.
int PixelsOf(const QImage& image, const QColor& color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == color;
    }
    return count;
}

}  // namespace

class RootsWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the other slots. Copying is offered before the roots window, the order in
    // which the menu test expects the two items. The expected texts are written with a decimal
    // point, hence the check of the separator.
    void initTestCase() {
        ShowForm1();
        kvur::OfferResultsForCopying(*Form1);
        kvur::OfferRootsWindow(*Form1);
        QCOMPARE(kvur::forms::ProgramDecimalSeparator(), '.');
    }
    // Runs after each test and each table row, failed ones included, so the next Shown() can't
    // find a window left from before.
    void cleanup() { CloseRootsWindow(); }

    void opensFromEitherResultsMenu_data() {
        QTest::addColumn<bool>("report");
        QTest::newRow("report") << true;
        QTest::newRow("verdict") << false;
    }
    void opensFromEitherResultsMenu() {
        QFETCH(bool, report);
        // D = 25 - 24 = 1, so the roots are (-5 - 1)/2 = -3 and (-5 + 1)/2 = -2.
        SetCoefficients(*Form1, "1", "5", "6");
        const QStringList items = OpenFromMenu(report ? Form1->report() : Form1->verdict());
        QCOMPARE(items, (QStringList{"Копировать", "Корни…"}));
        QTRY_VERIFY(Shown() != nullptr);
        QCOMPARE(Row("roots"), QString("x₁ = -3; x₂ = -2"));
    }

    void opensWithCtrlR_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("a button") << "Button1";
        // An edit box with the focus gets a say before a shortcut is tried, so this row shows that
        // it doesn't keep Ctrl+R to itself.
        QTest::newRow("a box") << "Edit2";
    }
    void opensWithCtrlR() {
        QFETCH(QString, focus);
        // D = 4 - 4 = 0, which gives the text for a single root.
        SetCoefficients(*Form1, "1", "2", "1");
        PressRootsKeys(Form1->findChild<QWidget*>(focus));
        QTRY_VERIFY(Shown() != nullptr);
        QCOMPARE(Row("roots"), QString("x = -1"));
    }

    void showsTheRootsOfTheBoxes_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("coefficients");
        QTest::addColumn<QString>("roots");
        // Filled where the numbers as typed and the doubles read from them lead to different
        // answers: for 1, 0.2 and 0.01 the exact D is 0.04 - 0.04 = 0, while the doubles leave a
        // tiny positive one.
        QTest::addColumn<QString>("exact");
        QTest::addColumn<QString>("working");
        QTest::newRow("two") << "1" << "5" << "6" << "a = 1; b = 5; c = 6" << "x₁ = -3; x₂ = -2" << ""
                             << "x = (-b ± √D)/(2a) = (-5 ± √1)/(2*1)";
        // A box of a million characters gives the same short rows.
        QTest::newRow("long a") << QString(1000000, u'0') + "1" << "5" << "6" << "a = 1; b = 5; c = 6"
                                << "x₁ = -3; x₂ = -2" << "" << "x = (-b ± √D)/(2a) = (-5 ± √1)/(2*1)";
        // D = 3.60836035530332E-18 of the doubles: -0.1 ± √D/2.
        QTest::newRow("binary fractions") << "1" << "0.2" << "0.01" << "a = 1; b = 0.2; c = 0.01"
                                          << "x₁ = -0.100000000949784; x₂ = -0.0999999990502158"
                                          << "Точно D = 0: уравнение имеет один корень x = -0.1"
                                          << "x = (-b ± √D)/(2a) = (-0.2 ± √3.60836035530332E-18)/(2*1)";
        // D = 4 - 20 = -16, so the root is taken of 16: -2/2 = -1 and 4/2 = 2 give -1 ± 2i.
        QTest::newRow("complex") << "1" << "2" << "5" << "a = 1; b = 2; c = 5" << "x = -1 ± 2i" << ""
                                 << "x = (-b ± i√(-D))/(2a) = (-2 ± i√16)/(2*1)";
        QTest::newRow("linear") << "0" << "2" << "6" << "a = 0; b = 2; c = 6" << "a = 0: x = -3" << ""
                                << "x = -c/b = -6/2";
        // The smallest positive double is about 4.9e-324, so 1e-400 is read as 0 and the equation
        // is solved as linear: -1/1 = -1.
        QTest::newRow("a below the doubles")
            << "1e-400" << "1" << "1" << "a = 0; b = 1; c = 1" << "a = 0: x = -1"
            << "Точно a ≠ 0: a по модулю меньше наименьшего числа double и прочитано как 0" << "x = -c/b = -1/1";
        // With a and b both 0 there is no formula to fill in, so the working stays empty.
        QTest::newRow("none") << "0" << "0" << "1" << "a = 0; b = 0; c = 1" << "a = b = 0, c ≠ 0: решений нет"
                              << "" << "";
        QTest::newRow("all") << "0" << "0" << "0" << "a = 0; b = 0; c = 0" << "a = b = c = 0: x — любое число"
                             << "" << "";
    }
    void showsTheRootsOfTheBoxes() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(QString, coefficients);
        QFETCH(QString, roots);
        QFETCH(QString, exact);
        QFETCH(QString, working);
        SetCoefficients(*Form1, a, b, c);
        PressRootsKeys(Form1->Button2);
        QTRY_VERIFY(Shown() != nullptr);
        QCOMPARE(Row("coefficients"), coefficients);
        QCOMPARE(Row("roots"), roots);
        QCOMPARE(Row("exact"), exact);
        QCOMPARE(Row("working"), working);
        const auto* plot = Shown()->findChild<kvur::PlotView*>();
        // Compared with the plot's own description and not with a fixed text, which ties what is
        // read aloud to what is drawn.
        QCOMPARE(plot->accessibleDescription(), QString::fromStdString(plot->plot().description));
    }

    void readsTheBoxesWithTheLocalesSeparator() {
        const UserLocale user("de_DE.UTF-8");
        if (!user.Built()) QSKIP("the test locales were not built (localedef missing)");
        QCOMPARE(kvur::forms::ProgramDecimalSeparator(), ',');
        // Whole numbers read the same under either separator, so only the output depends on the
        // locale: D = 1 + 8 = 9 and (1 - 3)/4 = -0.5, written with a comma.
        SetCoefficients(*Form1, "2", "-1", "-1");
        PressRootsKeys(Form1->Button1);
        QTRY_VERIFY(Shown() != nullptr);
        QCOMPARE(Row("coefficients"), QString("a = 2; b = -1; c = -1"));
        QCOMPARE(Row("roots"), QString("x₁ = -0,5; x₂ = 1"));
    }

    void failureShowsTheErrorBoxAndNoWindow() {
        SetCoefficients(*Form1, "1", "abc", "1");
        QString message;
        // Has to be in place before the keys are pressed, as the box waits for an answer. The text
        // is copied out before the click that dismisses the box.
        const auto box = OnModalBox([&](QMessageBox& shown) {
            message = shown.text();
            shown.button(QMessageBox::Ok)->click();
        });
        PressRootsKeys(Form1->Button1);
        QTRY_VERIFY(*box);
        QCOMPARE(message, QString("'abc' is not a valid floating point value."));
        QVERIFY(Shown() == nullptr);
    }

    void escapeCloses() {
        SetCoefficients(*Form1, "1", "5", "6");
        PressRootsKeys(Form1->Button1);
        QTRY_VERIFY(Shown() != nullptr);
        RootsWindow* window = Shown();
        QTRY_VERIFY(window->isActiveWindow());
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        // The pointer is still read after the key press, so closing has to hide the window and not
        // delete it.
        QTRY_VERIFY(!window->isVisible());
    }

    void ctrlCCopiesEveryRow() {
        SetCoefficients(*Form1, "1", "2", "5");
        PressRootsKeys(Form1->Button1);
        QTRY_VERIFY(Shown() != nullptr);
        RootsWindow* window = Shown();
        QTRY_VERIFY(window->isActiveWindow());
        // A known text first, so that a copy left by an earlier test can't make this one pass.
        QGuiApplication::clipboard()->setText("before");
        QTest::keyClick(window->windowHandle(), Qt::Key_C, Qt::ControlModifier);
        const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
        // value() gives an empty string for a line that isn't there, so too short a copy fails the
        // comparison instead of reading past the list.
        QCOMPARE(lines.value(0), QString("Уравнение: a = 1; b = 2; c = 5"));
        QCOMPARE(lines.value(1), QString("Корни: x = -1 ± 2i"));
        QCOMPARE(lines.value(2), QString("Решение: x = (-b ± i√(-D))/(2a) = (-2 ± i√16)/(2*1)"));
        QCOMPARE(lines.value(3), QString("Действительных корней нет: парабола не пересекает ось x"));
        // The row for the exact result is empty for these coefficients and must add no line.
        QCOMPARE(lines.size(), 4);
    }

    void screenReadersReadEveryRow() {
        SetCoefficients(*Form1, "1", "5", "6");
        PressRootsKeys(Form1->Button1);
        QTRY_VERIFY(Shown() != nullptr);
        RootsWindow* window = Shown();
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(window);
        QCOMPARE(dialog->text(QAccessible::Name), QString("Корни уравнения"));
        auto* roots = window->findChild<QLabel*>("roots");
        QAccessibleInterface* rootsText = QAccessible::queryAccessibleInterface(roots);
        QCOMPARE(rootsText->role(), QAccessible::StaticText);
        QCOMPARE(rootsText->text(QAccessible::Name), QString("x₁ = -3; x₂ = -2"));
        // The row's value is the name and its heading the description, so a reader gets both from
        // the one label.
        QCOMPARE(rootsText->text(QAccessible::Description), QString("Корни"));
        QAccessibleInterface* plot = QAccessible::queryAccessibleInterface(window->findChild<kvur::PlotView*>());
        QCOMPARE(plot->text(QAccessible::Name), QString("График"));
        // The vertex is at x = -5/2 = -2.5, where y = 6.25 - 12.5 + 6 = -0.25.
        QCOMPARE(plot->text(QAccessible::Description), QString("График: x₁ = -3, x₂ = -2, вершина (-2.5; -0.25)"));
    }

    void leavesTheMainWindowAsItWas() {
        SetCoefficients(*Form1, "1", "5", "6");
        // Set by hand, so that both labels hold text and clearing or recomputing either would show
        // in the snapshot.
        Form1->report()->setCaption("D=5*5-4*1*6=1");
        Form1->verdict()->setCaption("Уравнение имеет два корня");
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        // PressRootsKeys gives the focus to this same button. Focused only there, it would differ
        // from the snapshot through the test's own doing.
        Form1->Button1->setFocus(Qt::TabFocusReason);
        const Snapshot before = Take(*Form1);
        const QImage drawn = Drawn(*Form1);
        PressRootsKeys(Form1->Button1);
        QTRY_VERIFY(Shown() != nullptr);
        CloseRootsWindow();
        // Where no window manager gives the activation back, as it would.
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QCOMPARE(Take(*Form1), before);
        QCOMPARE(Drawn(*Form1), drawn);
    }

    // The plot's inks contrast with its background in a dark scheme, a link
    // colour too dark for it giving way to the text's.
    void plotReadableInDarkScheme() {
        const QPalette dark = DarkPaletteWithDimLinks();
        const kvur::PlotInks inks = kvur::PlotInksOf(dark);
        QCOMPARE(inks.background, dark.color(QPalette::Base));
        QCOMPARE(inks.curve, dark.color(QPalette::Highlight));
        // The link colour is too close to the background, so the marks must take the text's
        // colour.
        QCOMPARE(inks.marks, dark.color(QPalette::Text));
        for (const QColor& ink : {inks.text, inks.curve, inks.marks}) {
            QVERIFY(kvur::forms::ContrastRatio(ink, inks.background) >= kvur::MinimumGraphicsContrast);
        }
        kvur::PlotView view;
        view.setPalette(dark);
        // The view has no window to lay it out, so it gets its preferred size before it is drawn.
        view.resize(view.sizeHint());
        // The plot of x² + 5x + 6, given with its finished results: roots -3 and -2 and vertex
        // (-2.5, -0.25). Nothing is read from the form.
        view.setPlot(kvur::answer::DescribePlot({1, 5, 6}, {kvur::RootKind::Two, {-3, -2}, 2, false},
                                                {-2.5, -0.25, false}, '.'));
        // A format without alpha makes each pixel opaque, so it can equal the palette's opaque
        // colours.
        const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.pixelColor(1, 1), inks.background);
        // More than 100 exact pixels rules out a few stray dots, without tying the test to one
        // font or line width.
        QVERIFY(PixelsOf(image, inks.curve) > 100);
        QVERIFY(PixelsOf(image, inks.text) > 100);
    }
};

KVUR_WINDOW_TEST_MAIN(RootsWindowTest)
#include "roots_window_test.moc"
