// SPDX-License-Identifier: MIT
// Focus and keys on Form1: the tab order and its wrap-around, the arrows on
// buttons, the keys that press a button and those that press none, and the
// selection that tabbing into an edit box makes.
#include "tests/window/window_test.h"

#include <QSignalSpy>

#include <memory>

// Drives one open Form1 with simulated keys and clicks, then checks which control holds the focus,
// how often each button reports a click and what text is selected. The form is shown once and
// shared, so the focus carries over from one test to the next; the other tests therefore first put
// it on a control of their choice. Qt Test runs the slots in the order they are declared, and the
// check of the opening focus relies on that. The table-driven tests take their rows from the
// functions with the `_data` suffix.
class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ShowForm1(); }
    void init();

    void firstFocus();
    void focusMoves_data();
    void focusMoves();
    void pressKeys_data();
    void pressKeys();
    void tabbingInSelectsAll();
    void clickingInSelectsNothing();
    void clickingALabelMovesNoFocus();
};

namespace {

QWidget* Control(const QString& name) { return Form1->client()->findChild<QWidget*>(name); }

// Waits until the focus has really arrived, so that a key sent next starts from this control
// whatever the previous test or row left behind.
void FocusOn(const QString& name) {
    Control(name)->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), Control(name));
}

}  // namespace

// Called before each test and each row of a table, so text left by one row does not reach the
// next. It leaves the focus alone, which firstFocus() needs.
void KeyboardTest::init() {
    for (kvur::forms::TEdit* edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) edit->clear();
}

// Runs before any other test moves the focus.
void KeyboardTest::firstFocus() { QCOMPARE(QApplication::focusWidget(), Form1->Edit1); }

void KeyboardTest::focusMoves_data() {
    QTest::addColumn<QString>("from");
    // The key travels as an int, so each row converts it and the test converts it back; the type
    // named in QFETCH must match the column's.
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("to");
    const auto row = [](const char* from, Qt::Key key, Qt::KeyboardModifiers modifiers, const char* to) {
        // QTest::toString hands over a string made with new[].
        const std::unique_ptr<char[]> keyName(QTest::toString(key));
        QTest::addRow("%s %s%s", from, keyName.get(), modifiers ? " with modifiers" : "")
            << from << int(key) << modifiers << to;
    };
    const Qt::KeyboardModifiers none;
    row("Edit1", Qt::Key_Tab, none, "Edit2");
    row("Edit2", Qt::Key_Tab, none, "Edit3");
    row("Edit3", Qt::Key_Tab, none, "Button1");
    row("Button1", Qt::Key_Tab, none, "Button2");
    // The wrap-around: the last control in the tab order leads back to the first, and the Backtab
    // row from Edit1 takes the same step in reverse.
    row("Button2", Qt::Key_Tab, none, "Edit1");
    // Qt reports Shift+Tab as Key_Backtab with Shift held, not as Key_Tab.
    row("Edit1", Qt::Key_Backtab, Qt::ShiftModifier, "Button2");
    row("Button2", Qt::Key_Backtab, Qt::ShiftModifier, "Button1");
    // The target equals the start here: Tab with Ctrl or Alt must leave the focus in place.
    row("Edit2", Qt::Key_Tab, Qt::ControlModifier, "Edit2");
    row("Edit2", Qt::Key_Tab, Qt::AltModifier, "Edit2");
    // On a button, Right and Down act like Tab, and Left and Up like Shift+Tab, wrap-around
    // included.
    row("Button2", Qt::Key_Right, none, "Edit1");
    row("Button2", Qt::Key_Down, none, "Edit1");
    row("Button1", Qt::Key_Right, none, "Button2");
    row("Button1", Qt::Key_Left, none, "Edit3");
    row("Button1", Qt::Key_Up, none, "Edit3");
    row("Button2", Qt::Key_Up, none, "Button1");
    // In an edit box the arrows must not move the focus between controls.
    row("Edit1", Qt::Key_Right, none, "Edit1");
    row("Edit3", Qt::Key_Down, none, "Edit3");
}

void KeyboardTest::focusMoves() {
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, to);
    FocusOn(from);
    QTest::keyClick(Control(from), Qt::Key(key), modifiers);
    QCOMPARE(QApplication::focusWidget(), Control(to));
}

void KeyboardTest::pressKeys_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("button1Presses");
    QTest::addColumn<int>("button2Presses");
    const auto row = [](const char* name, const char* focus, Qt::Key key, Qt::KeyboardModifiers modifiers, int one,
                        int two) { QTest::newRow(name) << focus << int(key) << modifiers << one << two; };
    const Qt::KeyboardModifiers none;
    row("Space on Button1", "Button1", Qt::Key_Space, none, 1, 0);
    row("Return on Button1", "Button1", Qt::Key_Return, none, 1, 0);
    // Keypad Enter carries a modifier of its own and still presses the button, unlike Return with
    // Shift, Ctrl or Alt below. A test for "no modifiers at all" would fail this row.
    row("keypad Enter on Button1", "Button1", Qt::Key_Enter, Qt::KeypadModifier, 1, 0);
    row("Return on Button2", "Button2", Qt::Key_Return, none, 0, 1);
    row("Space on Button2", "Button2", Qt::Key_Space, none, 0, 1);
    row("Shift+Return on Button1", "Button1", Qt::Key_Return, Qt::ShiftModifier, 0, 0);
    row("Ctrl+Return on Button2", "Button2", Qt::Key_Return, Qt::ControlModifier, 0, 0);
    row("Alt+Return on Button2", "Button2", Qt::Key_Return, Qt::AltModifier, 0, 0);
    row("Escape on Button1", "Button1", Qt::Key_Escape, none, 0, 0);
    // With the focus in an edit box no button may act as the default one, so Return and Enter
    // press nothing.
    row("Return in Edit1", "Edit1", Qt::Key_Return, none, 0, 0);
    row("keypad Enter in Edit3", "Edit3", Qt::Key_Enter, Qt::KeypadModifier, 0, 0);
    row("Escape in Edit2", "Edit2", Qt::Key_Escape, none, 0, 0);
    row("Space in Edit1", "Edit1", Qt::Key_Space, none, 0, 0);
    row("Alt+D in Edit1", "Edit1", Qt::Key_D, Qt::AltModifier, 0, 0);
}

void KeyboardTest::pressKeys() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, button1Presses);
    QFETCH(int, button2Presses);
    // Numbers, so that a command that a key runs succeeds and shows no box.
    Form1->Edit1->setText(QStringLiteral("1"));
    Form1->Edit2->setText(QStringLiteral("5"));
    Form1->Edit3->setText(QStringLiteral("6"));
    // Both buttons are watched in every row, so a key that presses the wrong one is caught as
    // well. The spies count only clicks made after this point.
    QSignalSpy button1(Form1->Button1, &QAbstractButton::clicked);
    QSignalSpy button2(Form1->Button2, &QAbstractButton::clicked);
    FocusOn(focus);
    QTest::keyClick(Control(focus), Qt::Key(key), modifiers);
    QCOMPARE(button1.count(), button1Presses);
    QCOMPARE(button2.count(), button2Presses);
    // Pressing a button, or failing to, must not move the focus.
    QCOMPARE(QApplication::focusWidget(), Control(focus));
}

void KeyboardTest::tabbingInSelectsAll() {
    Form1->Edit2->setText(QStringLiteral("12.5"));
    Form1->Edit1->setText(QStringLiteral("1"));
    FocusOn(QStringLiteral("Edit1"));
    QTest::keyClick(Form1->Edit1, Qt::Key_Tab);
    QCOMPARE(Form1->Edit2->selectedText(), QStringLiteral("12.5"));
    QTest::keyClick(Form1->Edit2, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(Form1->Edit1->selectedText(), QStringLiteral("1"));
    QVERIFY(!Form1->Edit2->hasSelectedText());  // gone with the focus
    // Typing shows that the selection is real: had "1" not been selected, the 7 would be added to
    // it and the text would have two characters.
    QTest::keyClicks(Form1->Edit1, QStringLiteral("7"));
    QCOMPARE(Form1->Edit1->text(), QStringLiteral("7"));  // typing replaced it
}

void KeyboardTest::clickingInSelectsNothing() {
    Form1->Edit3->setText(QStringLiteral("-4.25"));
    // The focus starts elsewhere, so that the click itself brings it into Edit3. The box must hold
    // text, or there would be nothing to select and the check would prove nothing.
    FocusOn(QStringLiteral("Button2"));
    QTest::mouseClick(Form1->Edit3, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(QApplication::focusWidget(), Form1->Edit3);
    QVERIFY(!Form1->Edit3->hasSelectedText());
}

void KeyboardTest::clickingALabelMovesNoFocus() {
    FocusOn(QStringLiteral("Edit2"));
    for (kvur::forms::TLabel* label : {Form1->Label1, Form1->Label6, Form1->Label8}) {
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
    }
    // A bare spot of the client area: Button2 ends above y = 273 and Label4 lies far to the left.
    QTest::mouseClick(Form1->client(), Qt::LeftButton, {}, QPoint(300, 300));
    QCOMPARE(QApplication::focusWidget(), Form1->Edit2);
}

KVUR_WINDOW_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
