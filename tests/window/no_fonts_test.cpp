// SPDX-License-Identifier: MIT
// The window where fontconfig knows no font at all and the Tahoma file holds
// none: Qt draws every character as a box, a whole font size wide, and the
// form still keeps each label clear of the controls beside it. Run with
// FONTCONFIG_FILE naming a configuration without any font folder.
#include "tests/window/window_test.h"
#include "window/forms/fonts.h"

#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

using kvur::forms::TLabel;

class NoFontsTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

private slots:
    void initTestCase();
    void noFontStandsIn();
    void labelsClearOfControls_data();
    void labelsClearOfControls();
};

void NoFontsTest::initTestCase() {
    QFile broken(folder.filePath("tahoma.ttf"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    QCOMPARE(broken.write("no font\n"), 8);
    QVERIFY(broken.flush());
    kvur::forms::UseTahomaFile(broken.fileName());
    ShowForm1();
}

void NoFontsTest::noFontStandsIn() {
    const FcFontSet* system = FcConfigGetFonts(nullptr, FcSetSystem);
    QCOMPARE(system == nullptr ? 0 : system->nfont, 0);
    QVERIFY(QFontInfo(Form1->Label6->font()).family() != u"Tahoma");
}

void NoFontsTest::labelsClearOfControls_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label6", "Label7", "Label8"}) {
        QTest::newRow(name) << name;
    }
}

// Each control right of the label in its rows starts past the label's
// width, and the label's caption draws nothing beyond that width.
void NoFontsTest::labelsClearOfControls() {
    QFETCH(QString, name);
    const auto* label = Form1->client()->findChild<TLabel*>(name);
    QVERIFY(label != nullptr);
    for (const QWidget* control : Form1->client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool sharesRows =
            control->y() < label->y() + label->height() && label->y() < control->y() + control->height();
        if (qobject_cast<const TLabel*>(control) != nullptr || control->x() < label->x() || !sharesRows) continue;
        QVERIFY2(label->x() + label->width() <= control->x(),
                 qPrintable(QStringLiteral("%1 reaches to %2, %3 starts at %4")
                                .arg(name)
                                .arg(label->x() + label->width())
                                .arg(control->objectName())
                                .arg(control->x())));
    }
    const int room = 2 * label->font().pixelSize();
    const QImage drawn = DrawnLabel(label->font(), label->caption(), room);
    const QString ink = InkFrom(drawn, label->width());
    QVERIFY2(ink.isEmpty(), qPrintable(ink));
}

KVUR_WINDOW_TEST_MAIN(NoFontsTest)
#include "no_fonts_test.moc"
