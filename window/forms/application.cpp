// SPDX-License-Identifier: MIT
#include "window/forms/application.h"

#include "text/decimal_separator.h"
#include "window/forms/application_title.h"

#include <QDir>
#include <QEvent>
#include <QFont>
#include <QPlatformSurfaceEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>

namespace kvur::forms {
namespace {

// The icon's pictures are bare ARGB pixels of squares: MAINICON at 32 × 32
// and the other sizes under :/icons. No image decoder, and none of Qt's
// image plugins, is loaded for them.
void AddPicture(QIcon& icon, const QString& resource) {
    const QByteArray pixels = QResource(resource).uncompressedData();
    const auto side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(pixels.size() / 4))));
    if (side == 0 || pixels.size() != qsizetype{side} * side * 4) return;
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), side, side, QImage::Format_ARGB32);
    icon.addPixmap(QPixmap::fromImage(image.copy()));
}

QIcon MainIcon() {
    QIcon icon;
    AddPicture(icon, QStringLiteral(":/MAINICON"));
    for (const QString& size : QDir(QStringLiteral(":/icons")).entryList()) {
        AddPicture(icon, QStringLiteral(":/icons/") + size);
    }
    return icon;
}

// A window's WM_CLASS names the title twice. Qt writes none where its
// names are empty, so for an empty title it is written here, on each
// top-level X window as it is made.
class EmptyWindowClass : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::PlatformSurface && window != nullptr && window->parent() == nullptr &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated) {
            WriteEmptyClass(static_cast<xcb_window_t>(window->winId()));
        }
        return false;
    }

private:
    static void WriteEmptyClass(xcb_window_t window) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        static constexpr char twoEmptyNames[] = {'\0', '\0'};
        xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof twoEmptyNames, twoEmptyNames);
    }
};

// QT_SCALE_FACTOR as UseFormScaling took it from Qt; 1 where it took none.
double takenScaleFactor = 1;

// The application's font, in which message boxes and menus write, grown by
// `factor`, as a screen of that many times the resolution draws it.
void ScaleApplicationFont(double factor) {
    QFont font = QApplication::font();
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    } else {
        font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * factor)));
    }
    QApplication::setFont(font);
}

}  // namespace

// Qt keeps the arguments it is given for as long as the application lives.
struct TApplication::QtArguments {
    int argc = 0;
    std::string title;
    std::vector<char*> argv;
};

TApplication::QtArguments& TApplication::TitledArguments(int argc, char** argv) {
    static QtArguments arguments;
    arguments.title = ApplicationTitle();
    arguments.argv.assign(argv, argv + argc);
    arguments.argv.push_back(nullptr);
    arguments.argv[0] = arguments.title.data();
    arguments.argc = argc;
    return arguments;
}

TApplication::TApplication(int& argc, char** argv) : TApplication(argc, argv, TitledArguments(argc, argv)) {}

TApplication::TApplication(int& argc, char** argv, QtArguments& qtArguments)
    : QApplication(qtArguments.argc, qtArguments.argv.data()),
      title_(QString::fromStdString(qtArguments.title)),
      decimalSeparator_(LoadDecimalSeparator()) {
    std::copy_n(qtArguments.argv.begin() + 1, qtArguments.argc - 1, argv + 1);
    argc = qtArguments.argc;
    argv[argc] = nullptr;
    setApplicationName(title_);
    setDesktopFileName(QStringLiteral(KVUR_APP_ID));
    if (takenScaleFactor != 1) ScaleApplicationFont(takenScaleFactor);
    setWindowIcon(MainIcon());
    if (title_.isEmpty() && nativeInterface<QNativeInterface::QX11Application>() != nullptr) {
        installEventFilter(new EmptyWindowClass(this));
    }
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
    if (event->type() == QEvent::LocaleChange) decimalSeparator_ = LoadDecimalSeparator();
    return QApplication::event(event);
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
    form->setWindowIconText(title_);
    forms_.push_back(std::move(form));
}

char ProgramDecimalSeparator() {
    const auto* application = qobject_cast<const TApplication*>(QCoreApplication::instance());
    return application != nullptr ? application->DecimalSeparator() : LoadDecimalSeparator();
}

void UseFormScaling() {
    if (qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) return;
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Read as Qt reads it; a value Qt would not take stays Qt's.
    bool valid = false;
    const double factor = qgetenv("QT_SCALE_FACTOR").toDouble(&valid);
    if (!valid || !std::isfinite(factor) || factor <= 0) return;
    takenScaleFactor = factor;
    qunsetenv("QT_SCALE_FACTOR");
}

int FormResolution(const QScreen& screen) {
    return static_cast<int>(std::lround(screen.logicalDotsPerInchY() * takenScaleFactor));
}

}  // namespace kvur::forms
