// SPDX-License-Identifier: MIT
// The yardstick for kvur's start-up: the same twelve widgets, texts, places,
// fonts and colours in the plainest Qt 6 program, with nothing read from
// resources and no font loaded by path.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace {

// The widget is a child of the window, which shows it along with itself and deletes it, so the
// caller must not. Widget needs a constructor taking a text and a parent.
template <class Widget>
Widget* Place(QWidget& window, QRect bounds, int pixelSize, const char* text = "") {
    auto* widget = new Widget(QString::fromUtf8(text), &window);
    QFont font(QStringLiteral("Tahoma"));
    // A size in pixels, unlike one in points, does not change with the screen's DPI.
    font.setPixelSize(pixelSize);
    widget->setFont(font);
    widget->setGeometry(bounds);
    return widget;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8("Программа определения кол-ва корней КВУР"));
    // This is a copy, so the new colour takes effect only once setPalette hands it back.
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setGeometry(462, 72, 517, 541);

    // The order of these calls is also the Tab order: the three edits from top to bottom, then the
    // two buttons.
    Place<QLabel>(window, {64, 8, 207, 33}, 27, "a*x^2+b*x+c=0");
    Place<QLabel>(window, {16, 48, 234, 25}, 21, "Введите коэффициенты");
    Place<QLabel>(window, {184, 146, 9, 35}, 29);
    Place<QLabel>(window, {40, 288, 8, 33}, 27);
    Place<QLabel>(window, {59, 79, 15, 35}, 29, "a");
    Place<QLabel>(window, {59, 126, 15, 33}, 27, "b");
    Place<QLabel>(window, {59, 177, 12, 33}, 27, "c");
    // The window is not shown yet, so the focus is remembered and takes effect once the window
    // becomes active.
    Place<QLineEdit>(window, {80, 79, 81, 41}, 27)->setFocus();
    Place<QLineEdit>(window, {80, 127, 81, 41}, 27);
    Place<QLineEdit>(window, {80, 174, 81, 41}, 27);
    Place<QPushButton>(window, {184, 79, 177, 41}, 24, "Дискриминант");
    Place<QPushButton>(window, {184, 216, 169, 57}, 29, "Корень");

    window.show();
    window.activateWindow();
    return application.exec();
}
