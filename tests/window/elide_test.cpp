// SPDX-License-Identifier: MIT
// What is drawn of a very long text.
#include <QTest>

#include <string>

#include "window/forms/elide.h"
#include "evaluation/utf8.h"

class ElideTest : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(kvur::Utf8CharacterCount(drawn), std::size_t{1000});
        QVERIFY(drawn.starts_with("'10000"));
        QVERIFY(drawn.ends_with("0002' is not a valid floating point value"));
    }

    void characters_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("one of each length") << QByteArray("aé€😀") << 4;
        QTest::newRow("lone lead byte") << QByteArray("\xC3" "a") << 2;
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << 2;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << 3;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 4;
        QTest::newRow("cut short") << QByteArray("\xE2\x82") << 2;
    }
    void characters() {
        QFETCH(QByteArray, text);
        QFETCH(int, count);
        QCOMPARE(kvur::Utf8CharacterCount(text.toStdString()), static_cast<std::size_t>(count));
    }

    // Encoding a decoded character gives its bytes back, at each length.
    void roundTrip() {
        for (const std::string character : {"a", "é", "€", "😀", "\u07FF", "\uFFFF", "\U0010FFFF"}) {
            const kvur::Utf8Character decoded = kvur::FirstCharacter(character);
            QVERIFY(decoded.wellFormed);
            QCOMPARE(decoded.length, character.size());
            std::string encoded;
            kvur::AppendUtf8(encoded, decoded.codePoint);
            QCOMPARE(encoded, character);
        }
    }
};

QTEST_GUILESS_MAIN(ElideTest)
#include "elide_test.moc"
