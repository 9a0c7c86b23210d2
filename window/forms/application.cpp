#include "window/forms/application.h"

#include "window/forms/application_title.h"
#include "evaluation/decimal_separator.h"

#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>

namespace kvur::forms {
namespace {

// MAINICON holds bare 32 × 32 ARGB pixels: no image decoder, and none of
// Qt's image plugins, is loaded for it.
QIcon MainIcon() {
    constexpr int side = 32;
    const QByteArray pixels = QResource(QStringLiteral(":/MAINICON")).uncompressedData();
    if (pixels.size() != side * side * 4) return {};
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), side, side, QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(image.copy()));
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(QString::fromStdString(ApplicationTitle())) {
    setApplicationName(title_);
    setWindowIcon(MainIcon());
}

TApplication::~TApplication() = default;

int TApplication::Run() {
    if (MainForm() == nullptr) return 0;
    ShowMainForm();
    return exec();
}

void TApplication::ShowMainForm() {
    MainForm()->show();
    // The shown window becomes the active one, with a window manager or
    // without one.
    MainForm()->activateWindow();
}

bool TApplication::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) LoadDecimalSeparator();
    return QApplication::event(event);
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
    form->setWindowIconText(title_);
    forms_.push_back(std::move(form));
}

void UseFormScaling() {
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

}  // namespace kvur::forms
