// SPDX-License-Identifier: MIT
// The edit box's model on its own, without a display: how edits join into
// Undo's steps and what Undo and Redo bring back, where the caret goes by
// a character or a word, and ranges cut to the text.
#include "window/forms/edit_model.h"

#include <QStringList>
#include <QTest>

#include <climits>
#include <tuple>
#include <utility>
#include <vector>

using kvur::forms::KeptForUndoCharacters;
using kvur::forms::LargeEditCharacters;
using kvur::forms::LineModel;
using kvur::forms::MaxOwnUndoRecords;
using Kind = LineModel::Kind;

namespace {

// Runs `script` on `model`, one edit a word, as the box's keys make them:
//   t:TEXT  each character typed      p:TEXT  pasted (a step of its own)
//   b       Backspace                 d       Delete
//   B       Ctrl+Backspace            m:N     the caret moved to N
//   s:A,C   the anchor at A, the caret at C
// "L" in a TEXT stands for LargeEditCharacters + 1 sevens.
void Run(LineModel& model, const QString& script) {
    const QString large(LargeEditCharacters + 1, u'7');
    for (const QString& word : script.split(u' ', Qt::SkipEmptyParts)) {
        const QString argument = QString(word.mid(2)).replace(u'L', large);
        if (word.startsWith(u"t:")) {
            for (const QChar c : argument) model.replaceSelection(c, Kind::Typing);
        } else if (word.startsWith(u"p:")) {
            model.separate();
            model.replaceSelection(argument, Kind::Other);
        } else if (word == u"b" || word == u"d" || word == u"B") {
            model.erase(word == u"d", word == u"B");
        } else if (word.startsWith(u"m:")) {
            model.moveCursor(argument.toInt(), false);
        } else if (word.startsWith(u"s:")) {
            const QStringList ends = argument.split(u',');
            model.setAnchorAndCursor(ends.value(0).toInt(), ends.value(1).toInt());
        } else {
            QFAIL(qPrintable("unknown step " + word));
        }
    }
}

// The texts that Undo pressed again and again leaves, up to where it stops.
QStringList Undone(LineModel& model) {
    QStringList texts;
    while (model.stepBack()) texts.append(model.text());
    return texts;
}

QStringList Redone(LineModel& model) {
    QStringList texts;
    while (model.stepForward()) texts.append(model.text());
    return texts;
}

}  // namespace

class EditModelTest : public QObject {
    Q_OBJECT

private slots:
    // What a run of edits leaves, what Undo brings back step by step, and
    // what Redo then does again.
    void undoSteps_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("undone");
        QTest::addColumn<int>("cursor");  // after the last Undo
        const QString large(LargeEditCharacters + 1, u'7');
        QTest::newRow("characters typed are one step") << "" << "t:123" << "123" << QStringList{""} << 0;
        QTest::newRow("a paste is a step of its own")
            << "" << "t:123 p:45 t:6" << "123456" << QStringList{"12345", "123", ""} << 0;
        QTest::newRow("backspaces are one step") << "12345" << "b b b" << "12" << QStringList{"12345"} << 5;
        QTest::newRow("deletes are one step") << "12345" << "m:0 d d" << "345" << QStringList{"12345"} << 0;
        QTest::newRow("backspace then delete, one step") << "12345" << "m:3 b d" << "125" << QStringList{"12345"} << 3;
        QTest::newRow("a move ends the typed step")
            << "" << "t:12 m:0 t:3" << "312" << QStringList{"12", ""} << 0;
        QTest::newRow("typing and erasing are steps apart")
            << "" << "t:123 b" << "12" << QStringList{"123", ""} << 0;
        QTest::newRow("the selection typed over, one step")
            << "12345" << "s:1,4 t:67" << "1675" << QStringList{"12345"} << 4;
        QTest::newRow("the selection erased, its anchor back")
            << "12345" << "s:4,1 b" << "15" << QStringList{"12345"} << 1;
        QTest::newRow("a word erased") << "12 345" << "B" << "12 " << QStringList{"12 345"} << 6;
        QTest::newRow("backspace takes a code point, not a grapheme")
            << QString("e\u0301") << "b" << "e" << QStringList{QString("e\u0301")} << 2;
        QTest::newRow("backspace takes a surrogate pair whole")
            << QString("a\U0001F600") << "b" << "a" << QStringList{QString("a\U0001F600")} << 3;
        QTest::newRow("a large paste forgets the steps before it")
            << "" << "t:12 p:L" << "12" + large << QStringList{"12"} << 2;
        QTest::newRow("a large removal is one step")
            << large << "s:0,4097 b t:5" << "5" << QStringList{"", large} << 4097;
    }
    void undoSteps() {
        QFETCH(QString, start);
        QFETCH(QString, script);
        QFETCH(QString, text);
        QFETCH(QStringList, undone);
        QFETCH(int, cursor);
        LineModel model;
        model.setText(start);
        Run(model, script);
        QCOMPARE(model.text(), text);
        QCOMPARE(Undone(model), undone);
        QCOMPARE(model.cursor(), cursor);
        QStringList redone(undone.rbegin() + 1, undone.rend());
        redone.append(text);
        QCOMPARE(Redone(model), redone);
        QVERIFY(!model.canRedo());
    }

    // A text set from outside is where Undo stops; a new edit ends Redo.
    void whereUndoAndRedoStop() {
        LineModel model;
        Run(model, "t:12");
        model.setText("5");
        QVERIFY(!model.canUndo());
        QCOMPARE(Undone(model), QStringList());
        Run(model, "t:6 p:7");
        QVERIFY(model.stepBack());
        Run(model, "t:8");
        QVERIFY(!model.canRedo());
        QCOMPARE(Undone(model), QStringList({"56", "5"}));
    }

    // Megabytes: a text of more than KeptForUndoCharacters cleared is not
    // kept for Undo; an Undo from such a text keeps one step to redo.
    void megabytes() {
        const QString huge(KeptForUndoCharacters + 1, u'7');
        LineModel model;
        model.setText(huge);
        Run(model, "s:0,1048577 b");
        QCOMPARE(model.text(), QString());
        QVERIFY(!model.canUndo());

        const QString pasted(KeptForUndoCharacters, u'8');
        model.setText("1234567890123");
        model.replaceSelection(pasted, Kind::Other);
        QVERIFY(model.stepBack());
        QCOMPARE(model.text(), QString("1234567890123"));
        QCOMPARE(Redone(model), QStringList{"1234567890123" + pasted});
        QCOMPARE(Undone(model), QStringList{"1234567890123"});
    }

    // Once the steps hold more than MaxOwnUndoRecords records they are due
    // to merge, and merged, Undo goes back over all of them at once.
    void manyStepsMergeIntoOne() {
        LineModel model;
        model.setText("9");
        for (int i = 0; i < MaxOwnUndoRecords / 3 + 1; ++i) {
            QVERIFY(!model.mergeDue());
            Run(model, "t:1 m:1");
        }
        QVERIFY(model.mergeDue());
        const QString typed = model.text();
        model.mergeSteps();
        QVERIFY(!model.mergeDue());
        Run(model, "t:x");
        QCOMPARE(Undone(model), QStringList({typed, "9"}));
    }

    // The caret's moves by a grapheme and to a word's start, both ways; a
    // run of marks longer than the first slice read is crossed whole.
    void caretMoves_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("nextCharacter");
        QTest::addColumn<int>("previousCharacter");
        QTest::addColumn<int>("nextWord");
        QTest::addColumn<int>("previousWord");
        QTest::newRow("digits and spaces") << "12 345 678" << 4 << 5 << 3 << 7 << 3;
        QTest::newRow("at the start") << "12 345" << 0 << 1 << 0 << 3 << 0;
        QTest::newRow("at the end") << "12 345" << 6 << 6 << 5 << 6 << 3;
        QTest::newRow("a surrogate pair") << QString("a\U0001F600b") << 1 << 3 << 0 << 3 << 0;
        QTest::newRow("a combining mark") << QString("e\u0301x") << 0 << 2 << 0 << 3 << 0;
        QTest::newRow("300 marks") << "1" + QString(300, QChar(0x0301)) + "2" << 0 << 301 << 0 << 302 << 0;
        QTest::newRow("past the end") << "12" << INT_MAX << 2 << 1 << 2 << 0;
        QTest::newRow("before the start") << "12" << INT_MIN << 1 << 0 << 2 << 0;
    }
    void caretMoves() {
        QFETCH(QString, text);
        QFETCH(int, position);
        LineModel model;
        model.setText(text);
        QTEST(model.nextCursorPosition(position, false), "nextCharacter");
        QTEST(model.previousCursorPosition(position, false), "previousCharacter");
        QTEST(model.nextCursorPosition(position, true), "nextWord");
        QTEST(model.previousCursorPosition(position, true), "previousWord");
    }

    // The word that a double click selects.
    void wordAt() {
        LineModel model;
        model.setText("12 345");
        const std::pair<int, std::pair<int, int>> cases[] = {
            {0, {0, 2}}, {1, {0, 2}}, {4, {3, 6}}, {6, {3, 6}}, {INT_MAX, {3, 6}}, {INT_MIN, {0, 2}},
        };
        for (const auto& [position, word] : cases) QCOMPARE(model.wordAt(position), word);
    }

    // The caret and the selection are cut to the text, with sums that
    // cannot overflow.
    void selectionStaysInTheText() {
        const std::tuple<int, int, int, int> cases[] = {
            // start, length → anchor, cursor
            {2, INT_MAX, 2, 5}, {INT_MIN, 3, 0, 3}, {INT_MAX, INT_MIN, 5, 0}, {4, -2, 4, 2}, {-5, -5, 0, 0},
        };
        LineModel model;
        model.setText("12345");
        for (const auto& [start, length, anchor, cursor] : cases) {
            model.setSelection(start, length);
            QCOMPARE(std::pair(model.anchor(), model.cursor()), std::pair(anchor, cursor));
        }
        model.setAnchorAndCursor(-1, 99);
        QCOMPARE(std::pair(model.anchor(), model.cursor()), std::pair(0, 5));
        model.moveCursor(INT_MIN, false);
        model.moveCursor(INT_MAX, true);
        QCOMPARE(model.selectedText(), QString("12345"));
    }

    // The listener hears of each change before it is made: edits, Undo
    // and Redo, with the text still as it was.
    void listenerHearsBeforeEachChange() {
        LineModel model;
        model.setText("123");
        std::vector<std::tuple<QString, int, int, QString>> heard;
        model.setListener([&](int position, int length, const QString& text) {
            heard.emplace_back(model.text(), position, length, text);
        });
        Run(model, "m:1 t:x s:0,2 b");
        model.stepBack();
        model.stepForward();
        const std::vector<std::tuple<QString, int, int, QString>> expected{
            {"123", 1, 0, "x"}, {"1x23", 0, 2, ""}, {"23", 0, 0, "1x"}, {"1x23", 0, 2, ""}};
        QCOMPARE(heard, expected);
    }
};

QTEST_GUILESS_MAIN(EditModelTest)
#include "edit_model_test.moc"
