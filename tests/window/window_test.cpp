// SPDX-License-Identifier: MIT
#include "tests/window/window_test.h"

#include "window/forms/label.h"

#include <QEvent>
#include <QFile>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <memory>
#include <utility>

// Sets up the surroundings of the window tests and reads back what was drawn. ShowForm1 and the
// locale switch both go through Application(), so the application object must exist before they
// are used. UserLocale changes the process environment and sends an event on construction, and
// undoes both on destruction. GrabWindow and DrawnLabel return images in the same RGB32 format, in
// which pixels can be compared exactly with a colour, as InkFrom does.
QPalette DarkPalette(const QColor& windowText) {
    // The caller owns a style from the factory; the palette is a value and outlives it.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    QPalette dark = fusion->standardPalette();
    // Without a colour group, setColor sets the active, inactive and disabled colours alike.
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, windowText);
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    return dark;
}

// The cast is unchecked: it relies on KVUR_WINDOW_TEST_MAIN having made the application object a
// TApplication.
kvur::forms::TApplication& Application() { return *static_cast<kvur::forms::TApplication*>(qApp); }

TForm1& ShowForm1() {
    if (Form1 == nullptr) Application().CreateForm(Form1);
    Application().ShowMainForm();
    // A timeout only warns, so the test goes on and checks that depend on focus may fail later.
    if (!QTest::qWaitForWindowActive(Form1)) qWarning("Form1 did not become the active window");
    return *Form1;
}

namespace {

// sendEvent delivers at once, so the event can live on the stack and has been handled when this
// returns.
void TellLocaleChanged() {
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(&Application(), &change);
}

}  // namespace

UserLocale::UserLocale(const char* name)
    : built_(QFile::exists(QStringLiteral(KVUR_TEST_LOCALES "/") + QString::fromLatin1(name))),
      savedAll_(qgetenv("LC_ALL")),
      savedPath_(qgetenv("LOCPATH")) {
    // The old values are already saved by the initialisers above, before anything is overwritten.
    if (!built_) return;
    qputenv("LOCPATH", KVUR_TEST_LOCALES);
    qputenv("LC_ALL", name);
    // Sent after both variables are set, so that handlers reading the environment see the new
    // locale.
    TellLocaleChanged();
}

UserLocale::~UserLocale() {
    if (!built_) return;
    for (const auto& [variable, saved] : {std::pair{"LC_ALL", &savedAll_}, std::pair{"LOCPATH", &savedPath_}}) {
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // "". Testing isNull keeps the two apart when restoring.
        if (saved->isNull()) {
            qunsetenv(variable);
        } else {
            qputenv(variable, *saved);
        }
    }
    TellLocaleChanged();
}

QImage GrabWindow(QWidget& window) {
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage DrawnLabel(const QFont& font, const QString& caption, int room) {
    QWidget surface;
    surface.setAutoFillBackground(true);
    QPalette palette = surface.palette();
    palette.setColor(QPalette::Window, kMoneyGreen);
    surface.setPalette(palette);
    auto* label = new kvur::forms::TLabel(&surface);
    label->setFont(font);
    label->setCaption(caption);
    // Uses the label's size after font and caption are set. With a label 40 wide and a room of 10,
    // the surface is 50 wide and columns 40 to 49 show anything drawn past the label's own width.
    surface.resize(label->width() + room, label->height());
    label->resize(surface.size());
    return surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString InkFrom(const QImage& image, int column) {
    // Columns form the outer loop, so the pixel reported is the leftmost one. A start at or beyond
    // the image's width finds nothing.
    for (int x = column; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) != kMoneyGreen) return QStringLiteral("ink at %1, %2").arg(x).arg(y);
        }
    }
    return {};
}
