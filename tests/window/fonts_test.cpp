// SPDX-License-Identifier: MIT
// Where the window's fonts come from. The program is started here, as
// everywhere, in a folder that holds a planted font at the relative path
// ":/non-existent/planted.ttf" (a name Qt's font code once used to make
// fontconfig create its set of application fonts): no font may be read
// from the current folder, and Tahoma comes from its file alone.
#include "tests/window/window_test.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace {

// The files of the faces the program has added to fontconfig's own.
QStringList ApplicationFontFiles() {
    QStringList files;
    const FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; set != nullptr && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
            files << QString::fromUtf8(reinterpret_cast<const char*>(file));
        }
    }
    return files;
}

}  // namespace

class FontsTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QString started;

private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        // Qt reads ":/…" as a path into its resources: the folder is made
        // with the standard library.
        const std::filesystem::path planted = std::filesystem::path(folder.path().toStdString()) / ":" / "non-existent";
        std::filesystem::create_directories(planted);
        std::filesystem::copy_file(KVUR_TAHOMA_FILE, planted / "planted.ttf");
        started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        QVERIFY(std::filesystem::exists(":/non-existent/planted.ttf"));
        ShowForm1();
    }
    void cleanupTestCase() { QDir::setCurrent(started); }

    // Only the Tahoma file, by its absolute path, and only once: it was known
    // before Qt first listed the fonts, so the list was not made again.
    void onlyTahomaIsAdded() {
        QCOMPARE(ApplicationFontFiles(), QStringList({KVUR_TAHOMA_FILE}));
        QCOMPARE(QFontDatabase::applicationFontFamilies(0), QStringList());
    }

    void formUsesTahoma() {
        for (const QWidget* control : Form1->client()->findChildren<QWidget*>()) {
            QCOMPARE(QFontInfo(control->font()).family(), QStringLiteral("Tahoma"));
        }
    }
};

KVUR_WINDOW_TEST_MAIN(FontsTest)
#include "fonts_test.moc"
