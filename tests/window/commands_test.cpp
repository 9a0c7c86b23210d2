// SPDX-License-Identifier: MIT
// The two commands as the user runs them: texts typed into the boxes, a
// button pressed by mouse, Space or Enter; the error box of each failure,
// and the window unchanged and usable after it.
#include "tests/window/modal_box.h"
#include "tests/window/window_test.h"
#include "window/forms/failure_frame.h"

#include <QAccessible>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <string>

using kvur::forms::TButton;
using kvur::forms::TEdit;
using kvur::forms::TLabel;

namespace {

enum class Press { Mouse, Space, Enter };

// Replaces the box's text by typing, as the user does after tabbing in.
void Type(TEdit* edit, const QString& text) {
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    } else {
        QTest::keyClicks(edit, text);
    }
}

void TypeCoefficients(TForm1& form, const QString& a, const QString& b, const QString& c) {
    Type(form.Edit1, a);
    Type(form.Edit2, b);
    Type(form.Edit3, c);
}

// A click at the middle of `target`, delivered to its window as the window
// system delivers it, so that a modal box blocks it.
void ClickInWindow(QWidget* target) {
    QWidget* window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, target->rect().center()));
}

// Presses `button` the way the user would: a click moves the focus to it;
// for Space and Enter the focus is tabbed onto it first.
void PressButton(TButton* button, Press press) {
    if (press == Press::Mouse) {
        ClickInWindow(button);
        return;
    }
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button->window()->windowHandle(), press == Press::Space ? Qt::Key_Space : Qt::Key_Return);
}

struct Snapshot {
    QString a, b, c, label3, label4;
    QWidget* focus = nullptr;

    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot Take(const TForm1& form) {
    return {form.Edit1->text(),      form.Edit2->text(),      form.Edit3->text(),
            form.Label3->caption(),  form.Label4->caption(),  QApplication::focusWidget()};
}

struct BoxSeen {
    bool shown = false;
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// Presses `button`, expecting an error box, and closes the box with OK.
BoxSeen PressExpectingBox(TButton* button, Press press) {
    BoxSeen seen;
    OnModalBox([&](QMessageBox& box) {
        seen = {true, box.windowTitle(), box.text(), box.icon(), static_cast<int>(box.buttons().size())};
        box.button(QMessageBox::Ok)->click();
    });
    PressButton(button, press);
    return seen;
}

// Counts what a label goes through between two looks.
class Watch : public QObject {
public:
    explicit Watch(QWidget* watched) { watched->installEventFilter(this); }
    int paints = 0, moves = 0, resizes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        if (event->type() == QEvent::Move) ++moves;
        if (event->type() == QEvent::Resize) ++resizes;
        return false;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Press)

class CommandsTest : public QObject {
    Q_OBJECT

    TForm1* form = nullptr;

private slots:
    void initTestCase() { form = &ShowForm1(); }
    void init() {
        form->Label3->setCaption(QString());
        form->Label4->setCaption(QString());
        TypeCoefficients(*form, "", "", "");
    }

    void examples_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<Press>("press");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("verdict");
        const QString two = "Уравнение имеет два корня", one = "Уравнение имеет один корень",
                      none = "Уравнение не имеет  корней";
        QTest::newRow("two roots") << "1" << "5" << "6" << Press::Mouse << "D=5*5-4*1*6=1" << two;
        QTest::newRow("one root") << "1" << "2" << "1" << Press::Space << "D=2*2-4*1*1=0" << one;
        QTest::newRow("no roots") << "2" << "1" << "3" << Press::Enter << "D=1*1-4*2*3=-23" << none;
        QTest::newRow("negatives unbracketed") << "-1" << "0" << "1" << Press::Mouse << "D=0*0-4*-1*1=4" << two;
        QTest::newRow("texts as typed") << "1" << "+5.0" << "6" << Press::Space << "D=+5.0*+5.0-4*1*6=1" << two;
        QTest::newRow("exponent") << "1" << "1e2" << "1" << Press::Enter << "D=1e2*1e2-4*1*1=9996" << two;
        QTest::newRow("blank copied") << "1" << " 2" << "1" << Press::Mouse << "D= 2* 2-4*1*1=0" << one;
        QTest::newRow("bare separator") << "1" << "." << "1" << Press::Space << "D=.*.-4*1*1=-4" << none;
        QTest::newRow("rounding noise") << "1" << "3.3" << "2.7225" << Press::Enter
                                        << "D=3.3*3.3-4*1*2.7225=-1.74079500814273E-15" << none;
        QTest::newRow("underflow to -0") << "1e-200" << "0" << "1e-200" << Press::Mouse
                                         << "D=0*0-4*1e-200*1e-200=0" << one;
        QTest::newRow("subnormal") << "0" << "1e-160" << "0" << Press::Space
                                   << "D=1e-160*1e-160-4*0*0=9.99988867182683E-321" << two;
        QTest::newRow("rounded to 1E16") << "1" << "1e8" << "1" << Press::Enter << "D=1e8*1e8-4*1*1=1E16" << two;
    }
    // Button1 writes only Label3 and Button2 only Label4; neither touches the
    // boxes, and the focus stays on the button pressed.
    void examples() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(Press, press);
        QFETCH(QString, report);
        QFETCH(QString, verdict);
        TypeCoefficients(*form, a, b, c);
        PressButton(form->Button1, press);
        QCOMPARE(form->Label3->caption(), report);
        QCOMPARE(form->Label4->caption(), QString());
        PressButton(form->Button2, press);
        QCOMPARE(form->Label4->caption(), verdict);
        QCOMPARE(form->Label3->caption(), report);
        QCOMPARE(form->Edit1->text(), a);
        QCOMPARE(form->Edit2->text(), b);
        QCOMPARE(form->Edit3->text(), c);
        QCOMPARE(QApplication::focusWidget(), form->Button2);
    }

    // The locale's separator is the one the boxes are read with and D is
    // written with; one that the separator rule refuses is read as '.', so
    // 0.6 never shows as "06".
    void localeSeparator_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("report");
        QTest::newRow("a quotation mark") << QByteArray("xx_QUOTE.UTF-8") << '"' << "1\"5e-1" << "D=1*1-4*1*1\"5e-1=0\"4";
        QTest::newRow("a backslash") << QByteArray("xx_BACKSLASH.UTF-8") << '\\' << "0\\1" << "D=1*1-4*1*0\\1=0\\6";
        for (const char* refused : {"xx_DIGIT.UTF-8", "xx_E.UTF-8", "xx_MINUS.UTF-8", "xx_NEWLINE.UTF-8", "xx_ESC.UTF-8"}) {
            QTest::newRow(refused) << QByteArray(refused) << '.' << "0.1" << "D=1*1-4*1*0.1=0.6";
        }
    }
    void localeSeparator() {
        QFETCH(QByteArray, locale);
        QFETCH(char, separator);
        QFETCH(QString, c);
        QFETCH(QString, report);
        const UserLocale user(locale.constData());
        if (!user.Built()) QSKIP("the test locales were not built (localedef missing)");
        // Checked first: with another separator the command would fail and
        // its error box wait for a click.
        QCOMPARE(kvur::forms::ProgramDecimalSeparator(), separator);
        TypeCoefficients(*form, "1", "1", c);
        PressButton(form->Button1, Press::Mouse);
        QCOMPARE(form->Label3->caption(), report);
    }

    void failures_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<int>("button");
        QTest::addColumn<Press>("press");
        QTest::addColumn<QString>("text");
        const QString overflow = "Floating point overflow.";
        QTest::newRow("all empty, Button1") << "" << "" << "" << 1 << Press::Mouse << "'' is not a valid floating point value.";
        QTest::newRow("abc, Button2") << "abc" << "1" << "1" << 2 << Press::Space << "'abc' is not a valid floating point value.";
        QTest::newRow("only the first bad text") << "abc" << "x" << "1" << 1 << Press::Enter << "'abc' is not a valid floating point value.";
        QTest::newRow("bad c") << "1" << "2" << "1,5" << 2 << Press::Mouse << "'1,5' is not a valid floating point value.";
        QTest::newRow("markup shown as typed") << "1" << "<b>2</b>" << "1" << 1 << Press::Space << "'<b>2</b>' is not a valid floating point value.";
        QTest::newRow("D overflows, Button1") << "1" << "1e200" << "1" << 1 << Press::Enter << overflow;
        QTest::newRow("D overflows, Button2") << "1" << "1e200" << "1" << 2 << Press::Mouse << overflow;
        QTest::newRow("a coefficient overflows") << "1e309" << "1" << "1" << 2 << Press::Space << overflow;
    }
    // After a good run of both commands, a failure shows its box, captioned
    // with the title, and leaves labels, boxes and focus as they were.
    void failures() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(int, button);
        QFETCH(Press, press);
        QFETCH(QString, text);
        TypeCoefficients(*form, "1", "5", "6");
        PressButton(form->Button1, Press::Mouse);
        PressButton(form->Button2, Press::Mouse);
        TypeCoefficients(*form, a, b, c);
        TButton* pressed = button == 1 ? form->Button1 : form->Button2;
        pressed->setFocus(Qt::TabFocusReason);
        const Snapshot before = Take(*form);
        const BoxSeen box = PressExpectingBox(pressed, press);
        QVERIFY(box.shown);
        QCOMPARE(box.text, text);
        QCOMPARE(box.caption, QString("commands_test"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, 1);
        QTRY_COMPARE(QApplication::focusWidget(), pressed);
        QCOMPARE(Take(*form), before);
        QCOMPARE(form->Label3->caption(), QString("D=5*5-4*1*6=1"));
    }

    // The next command after a failure behaves as if none had happened.
    void correctedAfterFailure() {
        TypeCoefficients(*form, "1", "abc", "6");
        QVERIFY(PressExpectingBox(form->Button1, Press::Mouse).shown);
        Type(form->Edit2, "5");
        PressButton(form->Button1, Press::Enter);
        QCOMPARE(form->Label3->caption(), QString("D=5*5-4*1*6=1"));
    }

    // While the box is up the main window takes no input: a click on Button2
    // runs nothing.
    // While the box is up, a press on the window's buttons does nothing:
    // by the mouse, which Qt's modality stops, and by the button's press
    // action, which a screen reader sends and Qt's modality lets through.
    void boxBlocksTheWindow_data() {
        QTest::addColumn<bool>("byAction");
        QTest::newRow("mouse") << false;
        QTest::newRow("press action") << true;
    }
    void boxBlocksTheWindow() {
        QFETCH(bool, byAction);
        TypeCoefficients(*form, "1", "1e200", "1");
        form->Label4->setCaption("before");
        QString label4WhileShown;
        bool boxStillUp = false;
        bool secondBox = false;
        OnModalBox([&](QMessageBox& box) {
            if (byAction) {
                const auto second = OnShown<QMessageBox>(
                    [&box] { return QApplication::activeModalWidget() != &box ? QApplication::activeModalWidget() : nullptr; },
                    [](QMessageBox& other) { other.button(QMessageBox::Ok)->click(); }, 50);
                QAccessibleInterface* button = QAccessible::queryAccessibleInterface(form->Button2);
                button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                QTest::qWait(600);
                secondBox = *second;
            } else {
                ClickInWindow(form->Button2);
            }
            label4WhileShown = form->Label4->caption();
            boxStillUp = QApplication::activeModalWidget() == &box;
            box.button(QMessageBox::Ok)->click();
        });
        PressButton(form->Button1, Press::Mouse);
        QVERIFY(!secondBox);
        QVERIFY(boxStillUp);
        QCOMPARE(label4WhileShown, QString("before"));
        QCOMPARE(form->Label4->caption(), QString("before"));
    }

    // A mouse grab is let go before the box comes up, so that nothing stays
    // captured while it is shown.
    void reportReleasesTheMouse() {
        form->Label4->grabMouse();
        QWidget* grabberWhileShown = form->Label4;
        OnModalBox([&](QMessageBox& box) {
            grabberWhileShown = QWidget::mouseGrabber();
            box.button(QMessageBox::Ok)->click();
        });
        kvur::forms::ReportFailure(kvur::EOverflow());
        QCOMPARE(grabberWhileShown, nullptr);
    }

    // The same texts twice: the second caption is the first, and the label
    // is neither repainted nor moved nor resized.
    void sameCaptionTwice() {
        TypeCoefficients(*form, "1", "5", "6");
        PressButton(form->Button1, Press::Mouse);
        QTest::qWait(50);
        Watch watch(form->Label3);
        PressButton(form->Button1, Press::Mouse);
        QTest::qWait(50);
        QCOMPARE(form->Label3->caption(), QString("D=5*5-4*1*6=1"));
        QCOMPARE(watch.paints, 0);
        QCOMPARE(watch.moves, 0);
        QCOMPARE(watch.resizes, 0);
    }

    // A report past the window's right edge brings up the horizontal scroll
    // bar; a short one afterwards takes it away. The label grows to the right.
    void scrollBarComesAndGoes() {
        QScrollBar* bar = form->horizontalScrollBar();
        TypeCoefficients(*form, "1", "123456789", "1");
        PressButton(form->Button1, Press::Mouse);
        QCOMPARE(form->Label3->caption(), QString("D=123456789*123456789-4*1*1=1.52415787501905E16"));
        QCOMPARE(form->Label3->pos(), QPoint(184, 146));
        QTRY_VERIFY(bar->isVisible());
        Type(form->Edit2, "5");
        Type(form->Edit3, "6");
        PressButton(form->Button1, Press::Mouse);
        QTRY_VERIFY(!bar->isVisible());
        QCOMPARE(form->Label3->pos(), QPoint(184, 146));
    }

    // A mebibyte pasted into a box is kept whole, and its report of two
    // mebibytes becomes Label3's caption whole. What the label draws is
    // shortened, so that it stays narrower than a widget can be and the
    // scroll bar still reaches its right end.
    void mebibyteCoefficient() {
        const QString b = QString(1 << 20, u'0') + u'5';
        TypeCoefficients(*form, "1", "", "6");
        form->Edit2->setText(b);
        QCOMPARE(form->Edit2->text(), b);
        PressButton(form->Button1, Press::Mouse);
        QCOMPARE(form->Label3->caption(), "D=" + b + u'*' + b + "-4*1*6=1");
        const QRect label = form->Label3->geometry();
        QVERIFY2(label.width() < QWIDGETSIZE_MAX, qPrintable(QString::number(label.width())));
        const QScrollBar* bar = form->horizontalScrollBar();
        QTRY_VERIFY(bar->isVisible());
        QCOMPARE(bar->maximum() + form->viewport()->width(), label.right() + 1);
    }

    // A mebibyte that is not a number: the box names it, shortened in the
    // middle as it is drawn, and fits on the screen.
    void mebibyteBadText() {
        TypeCoefficients(*form, "", "1", "1");
        form->Edit1->setText(u'x' + QString(1 << 20, u'0'));
        QRect box, screen;
        QString text;
        OnModalBox([&](QMessageBox& shown) {
            box = shown.frameGeometry();
            screen = shown.screen()->availableGeometry();
            text = shown.text();
            shown.button(QMessageBox::Ok)->click();
        });
        PressButton(form->Button1, Press::Mouse);
        text.remove(u'\n');
        QVERIFY(text.startsWith("'x000"));
        QVERIFY(text.contains(u'…'));
        QVERIFY(text.endsWith("000' is not a valid floating point value."));
        QVERIFY2(box.width() <= screen.width() && box.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 × %2").arg(box.width()).arg(box.height())));
        QCOMPARE(form->Label3->caption(), QString());
    }
};

KVUR_WINDOW_TEST_MAIN(CommandsTest)
#include "commands_test.moc"
