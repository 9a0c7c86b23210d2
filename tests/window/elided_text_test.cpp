// SPDX-License-Identifier: MIT
// The labels' shortening of a Qt text: a text short enough in UTF-16 units
// is given back without the round trip through UTF-8, and that shortcut
// gives what the round trip gives, also where characters outside the BMP
// (two units each) put a text over the bound in units but not in
// characters, and where the middle that goes out holds them.
#include <QTest>

#include <string>

#include "text/elide.h"
#include "window/forms/elided_text.h"

namespace {

const QString kFace = QString::fromUtf8("\U0001F600");  // 2 UTF-16 units, 1 character

QString Repeated(const QString& piece, int times) { return piece.repeated(times); }

}  // namespace

class ElidedTextTest : public QObject {
    Q_OBJECT

private slots:
    void sameAsTheRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxCharacters");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("empty") << QString() << 3 << QString();
        QTest::newRow("short") << "abc" << 3 << "abc";
        QTest::newRow("one over") << "abcd" << 3 << "a…d";
        QTest::newRow("ten to five") << "abcdefghij" << 5 << "ab…ij";
        QTest::newRow("ten to six") << "abcdefghij" << 6 << "abc…ij";
        QTest::newRow("at the bound") << Repeated("x", 1000) << 1000 << Repeated("x", 1000);
        QTest::newRow("one over the bound") << Repeated("x", 1001) << 1000
                                            << Repeated("x", 500) + "…" + Repeated("x", 499);
        // 600 characters in 1 200 units: over the bound in units only.
        QTest::newRow("over in units, not in characters") << Repeated(kFace, 600) << 1000 << Repeated(kFace, 600);
        QTest::newRow("wide characters shortened") << Repeated(kFace, 1001) << 1000
                                                   << Repeated(kFace, 500) + "…" + Repeated(kFace, 499);
        QTest::newRow("Cyrillic") << QString::fromUtf8("ёжикжук") << 5 << QString::fromUtf8("ёж…ук");
    }
    void sameAsTheRoundTrip() {
        QFETCH(QString, text);
        QFETCH(int, maxCharacters);
        QFETCH(QString, drawn);
        const auto bound = static_cast<std::size_t>(maxCharacters);
        const QString shortened = kvur::forms::ElidedInMiddle(text, bound);
        QCOMPARE(shortened, drawn);
        QCOMPARE(shortened, QString::fromStdString(kvur::ElideMiddle(text.toStdString(), bound)));
    }
};

QTEST_APPLESS_MAIN(ElidedTextTest)
#include "elided_text_test.moc"
