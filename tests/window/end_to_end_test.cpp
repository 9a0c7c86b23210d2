// SPDX-License-Identifier: MIT
// kvur as the user meets it: the real program on an X display with a window
// manager, typed into
// and clicked with real X input (xdotool, through the XTEST extension), its
// labels read back from the screen. A label's region on the screen is
// compared, pixel for pixel, with the expected text drawn by this test in
// the same font on the form's colour: only the right text matches.
#include "tests/window/window_test.h"
#include "window/forms/fonts.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

namespace {

// Runs xdotool with `arguments`; its standard output, trimmed, or nothing
// when it fails (a search that finds no window, say).
QString Xdotool(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.start("xdotool", arguments);
    if (!xdotool.waitForFinished(30000) || xdotool.exitCode() != 0) return {};
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

QString WindowTitle(const QString& window) { return Xdotool({"getwindowname", window}); }

// `caption` as a label of the form draws it: the form's font of that
// height, on the form's colour.
QImage Drawn(const QString& caption, int fontHeight) {
    kvur::forms::FontDescription font;
    font.height = fontHeight;
    return DrawnLabel(kvur::forms::FontFromDescription(font), caption);
}

}  // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

    QProcess program;
    QString window;  // kvur's main window, as xdotool names it

    // What the screen shows in `window` at `place`, as large as `like`.
    QImage OnScreen(const QPoint& place, const QImage& like) const {
        return QGuiApplication::primaryScreen()
            ->grabWindow(window.toULongLong(), place.x(), place.y(), like.width(), like.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    void Click(const QPoint& at) const {
        Xdotool({"mousemove", "--sync", "--window", window, QString::number(at.x()), QString::number(at.y())});
        Xdotool({"click", "1"});
    }
    static void Type(const QString& text) { Xdotool({"type", "--delay", "30", text}); }
    static void Key(const QString& key) { Xdotool({"key", key}); }

    // The middles of the controls, from their stored places.
    const QPoint edit1{120, 99}, edit3{120, 194}, button1{272, 99};
    // The top-left corners of the labels that the commands write.
    const QPoint label3{184, 146}, label4{40, 288};

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != u"xcb") QSKIP("needs an X display");
        program.start(KVUR_BINARY, QStringList());
        QVERIFY(program.waitForStarted());
        window = Xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(program.processId())})
                     .section(u'\n', 0, 0);
        QVERIFY(!window.isEmpty());
        // Keys go where the X input focus is; the window manager gives it to
        // the new window.
        QTRY_COMPARE(Xdotool({"getwindowfocus"}), window);
    }
    void cleanupTestCase() {
        program.kill();
        program.waitForFinished();
    }

    // 1, 5, 6 typed with Tab between; Button1 clicked with the mouse, then
    // Tab to Button2 and Space.
    void reportAndVerdict() {
        const QImage report = Drawn("D=5*5-4*1*6=1", -29);
        const QImage verdict = Drawn("Уравнение имеет два корня", -27);
        QVERIFY(OnScreen(label3, report) != report);
        Type("1");
        Key("Tab");
        Type("5");
        Key("Tab");
        Type("6");
        Click(button1);
        QTRY_VERIFY(OnScreen(label3, report) == report);
        QVERIFY(OnScreen(label4, verdict) != verdict);
        Key("Tab");
        Key("space");
        QTRY_VERIFY(OnScreen(label4, verdict) == verdict);
    }

    // «abc» for a: the error box, captioned with the title, closed with
    // Enter; the report stays, and the window goes on working.
    void errorBoxAndOn() {
        Click(edit1);
        Key("ctrl+a");
        Type("abc");
        Click(button1);
        QString box;
        QTRY_VERIFY((box = Xdotool({"search", "--onlyvisible", "--name", "^kvur$"})) != QString());
        QCOMPARE(WindowTitle(box), QString("kvur"));
        Key("Return");
        QTRY_COMPARE(Xdotool({"search", "--onlyvisible", "--name", "^kvur$"}), QString());
        const QImage report = Drawn("D=5*5-4*1*6=1", -29);
        QVERIFY(OnScreen(label3, report) == report);
        Click(edit1);
        Key("ctrl+a");
        Type("1");
        Click(edit3);
        Key("ctrl+a");
        Type("7");
        Key("Tab");
        Key("Return");
        const QImage next = Drawn("D=5*5-4*1*7=-3", -29);
        QTRY_VERIFY(OnScreen(label3, next) == next);
    }
};

KVUR_WINDOW_TEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
