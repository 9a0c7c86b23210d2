// SPDX-License-Identifier: MIT
#pragma once
// What the window's Qt Test programs share: a main that runs the tests under
// the program's own application object, and Form1 as the program shows it.
#include "window/Unit1.h"
#include "window/forms/application.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QString>
#include <QTest>

// Runs the slots of TestClass as Qt Test cases.
#define KVUR_WINDOW_TEST_MAIN(TestClass)                            \
    int main(int argc, char** argv) {                               \
        kvur::forms::UseFormScaling();                              \
        kvur::forms::TApplication application(argc, argv);          \
        TestClass test;                                             \
        return QTest::qExec(&test, argc, argv);                     \
    }

kvur::forms::TApplication& Application();

// Creates Form1 from its description on the first call, as the program does
// at start-up, shows it as the main window and waits until it is active.
TForm1& ShowForm1();

// For its lifetime the user's locale is `name`, one of the test locales
// (tests/locales.cmake), as if the user had just switched to it: LC_ALL and
// LOCPATH are set and the application is told (QEvent::LocaleChange); then
// the locale before it is put back the same way. Built() is false when the
// locale was not built, and nothing is changed.
class UserLocale {
public:
    explicit UserLocale(const char* name);
    ~UserLocale();
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

    bool Built() const { return built_; }

private:
    bool built_;
    QByteArray savedAll_, savedPath_;
};

// What the window shows, read back from the screen.
QImage GrabWindow(QWidget& window);

// Fusion's colours turned dark, as desktops' dark schemes do: light text on
// dark windows, boxes and buttons; `windowText` the windows' text.
QPalette DarkPalette(const QColor& windowText);

// The form's colour clMoneyGreen, as it is drawn.
inline const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);

// `caption` as a label in `font` draws it on the form's colour, on a surface
// that leaves `room` pixels to spare on the label's right (the label
// widened to it).
QImage DrawnLabel(const QFont& font, const QString& caption, int room = 0);

// The first pixel of `image`, column by column from `column` on, that is not
// the form's colour: "ink at X, Y"; empty where there is none.
QString InkFrom(const QImage& image, int column);
