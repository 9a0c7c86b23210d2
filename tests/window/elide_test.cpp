// SPDX-License-Identifier: MIT
// What is drawn of a very long text.
#include <QTest>

#include <string>

#include "evaluation/utf8.h"
#include "window/forms/elide.h"

// Checks that shortening a UTF-8 text keeps its beginning and end around one ellipsis, within a
// budget counted in characters rather than bytes. Table rows feed the small cases, and a separate
// slot covers a text of over a million characters.
class ElideTest : public QObject {
    Q_OBJECT

private slots:
    // The ellipsis takes one character of the budget, and an odd one left over goes to the
    // beginning: 6 leaves 5, split 3 and 2, so "abc…ij".
    void elideMiddle_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("maxCharacters");
        QTest::addColumn<QByteArray>("drawn");
        QTest::newRow("fits") << QByteArray("abc") << 3 << QByteArray("abc");
        QTest::newRow("empty") << QByteArray("") << 3 << QByteArray("");
        QTest::newRow("odd budget") << QByteArray("abcdefghij") << 5 << QByteArray("ab…ij");
        QTest::newRow("even budget") << QByteArray("abcdefghij") << 6 << QByteArray("abc…ij");
        QTest::newRow("one over") << QByteArray("abcd") << 3 << QByteArray("a…d");
        QTest::newRow("two-byte letters") << QByteArray("ёжикжук") << 5 << QByteArray("ёж…ук");
        QTest::newRow("four-byte characters") << QByteArray("😀😁😂😃😄") << 3 << QByteArray("😀…😄");
        QTest::newRow("stray bytes count one each") << QByteArray("\xC3\xC3\xC3\xC3") << 3 << QByteArray("\xC3…\xC3");
    }
    void elideMiddle() {
        QFETCH(QByteArray, text);
        QFETCH(int, maxCharacters);
        QFETCH(QByteArray, drawn);
        QCOMPARE(QByteArray::fromStdString(kvur::forms::ElideMiddle(text.toStdString(), static_cast<std::size_t>(maxCharacters))), drawn);
    }

    // A mebibyte of digits comes down to the budget, beginning and end kept.
    void mebibyte() {
        const std::string text = "'1" + std::string(1 << 20, '0') + "2' is not a valid floating point value";
        const std::string drawn = kvur::forms::ElideMiddle(text, 1000);
        // Counting bytes would give 1002 here, since the ellipsis takes three bytes in UTF-8
        // beside 999 ASCII characters.
        QCOMPARE(kvur::Utf8CharacterCount(drawn), std::size_t{1000});
        QVERIFY(drawn.starts_with("'10000"));
        QVERIFY(drawn.ends_with("0002' is not a valid floating point value"));
    }
};

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(ElideTest)
#include "elide_test.moc"
