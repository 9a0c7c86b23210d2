#include "application.h"

#include "decimal_separator.h"

#include <QEvent>
#include <QIcon>

namespace kvur::forms {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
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

void TApplication::Adopt(std::unique_ptr<TForm> form) { forms_.push_back(std::move(form)); }

void UseFormScaling() {
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

}  // namespace kvur::forms
