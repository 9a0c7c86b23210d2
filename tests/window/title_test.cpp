// SPDX-License-Identifier: MIT
// The application title from the executable's path, in a UTF-8 locale and in
// the C locale, whose lower-casing knows ASCII only.
#include <QTest>

#include <locale.h>

#include <string>

#include "window/forms/application_title.h"

// Checks the rule that turns an executable's path into a title: take what follows the last slash,
// cut it at the first dot, keep the first character as it is and lower the rest. The table in
// fromPath_data feeds fromPath, which converts each path twice, once with either locale object.
// initTestCase makes these two objects before the cases run, and cleanupTestCase frees them
// afterwards. The remaining cases cover the length limit and the running program's own path.
class TitleTest : public QObject {
    Q_OBJECT

    locale_t utf8 = nullptr;
    locale_t plain = nullptr;

private slots:
    void initTestCase() {
        // LC_CTYPE is the category that decides letter case, so nothing else is requested. The
        // process's global locale stays untouched, because the objects are passed as arguments.
        utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        plain = newlocale(LC_CTYPE_MASK, "C", nullptr);
        QVERIFY(utf8 != nullptr && plain != nullptr);
    }
    void cleanupTestCase() {
        freelocale(utf8);
        freelocale(plain);
    }

    void fromPath_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("utf8Title");
        QTest::addColumn<QByteArray>("cTitle");
        QTest::newRow("lower already") << QByteArray("/usr/bin/kvur") << QByteArray("kvur") << QByteArray("kvur");
        QTest::newRow("upper with extension") << QByteArray("/opt/QUAD.EXE") << QByteArray("Quad") << QByteArray("Quad");
        QTest::newRow("lower with extension") << QByteArray("/opt/quad.exe") << QByteArray("quad") << QByteArray("quad");
        // The cut is at the first dot, not the last: "Solver", not "Solver.new".
        QTest::newRow("two dots") << QByteArray("/tmp/Solver.new.exe") << QByteArray("Solver") << QByteArray("Solver");
        // The folder goes before the dot is looked for; otherwise "Old.Versions" would end the
        // title early.
        QTest::newRow("dot in a folder only") << QByteArray("/x/Old.Versions/ROOT_FINDER") << QByteArray("Root_finder") << QByteArray("Root_finder");
        QTest::newRow("no folder") << QByteArray("KVUR") << QByteArray("Kvur") << QByteArray("Kvur");
        // The first dot is the name's first character, so nothing is left before it.
        QTest::newRow("name starts with a dot") << QByteArray("/opt/.Hidden") << QByteArray("") << QByteArray("");
        QTest::newRow("first character lower stays") << QByteArray("/opt/qUAD") << QByteArray("quad") << QByteArray("quad");
        // The two titles differ here: the C locale has no lower case for bytes above ASCII, so the
        // Cyrillic capitals stay.
        QTest::newRow("Cyrillic") << QByteArray("/opt/КВУР.bin") << QByteArray("Квур") << QByteArray("КВУР");
        QTest::newRow("Latin-1 letters") << QByteArray("/opt/ÖLÄÜ") << QByteArray("Öläü") << QByteArray("ÖlÄÜ");
        // 0xC3 opens a two-byte sequence, but 'Z' cannot continue it. The byte passes through
        // alone and 'Z' is still lowered.
        QTest::newRow("stray byte kept") << QByteArray("/opt/AB\xC3Z") << QByteArray("Ab\xC3z") << QByteArray("Ab\xC3z");
        QTest::newRow("backslash is no separator") << QByteArray("/opt/C:\\CALC\\QUAD") << QByteArray("C:\\calc\\quad") << QByteArray("C:\\calc\\quad");
    }
    void fromPath() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, utf8Title);
        QFETCH(QByteArray, cTitle);
        // Compared as bytes, since converting to QString would replace the stray 0xC3 and hide a
        // difference.
        QCOMPARE(QByteArray::fromStdString(kvur::forms::TitleFromExecutablePath(path.toStdString(), utf8)), utf8Title);
        QCOMPARE(QByteArray::fromStdString(kvur::forms::TitleFromExecutablePath(path.toStdString(), plain)), cTitle);
    }

    // 300 two-byte letters: the title keeps 255 of them, 510 bytes, never half a letter.
    void cutAt255Characters() {
        std::string name;
        for (int i = 0; i < 300; ++i) name += "Ж";
        std::string expected = "Ж";
        // Starts at 1 because the capital already stands in front: 1 + 254 letters make 255.
        for (int i = 1; i < 255; ++i) expected += "ж";
        QCOMPARE(kvur::forms::TitleFromExecutablePath("/opt/" + name + ".exe", utf8), expected);
        // Exactly 255 one-byte characters, so the limit is reached and nothing is cut.
        QCOMPARE(kvur::forms::TitleFromExecutablePath("/opt/" + std::string(255, 'A'), plain),
                 "A" + std::string(254, 'a'));
    }

    // This test's own file, which Qt also reads from /proc/self/exe.
    void ownExecutable() {
        QCOMPARE(QString::fromStdString(kvur::forms::ExecutablePath()), QCoreApplication::applicationFilePath());
        // The expected title is the test program's file name, so renaming the executable means
        // changing this string.
        QCOMPARE(QString::fromStdString(kvur::forms::ApplicationTitle()), "title_test");
    }
};

QTEST_GUILESS_MAIN(TitleTest)
#include "title_test.moc"
