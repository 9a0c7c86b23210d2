// SPDX-License-Identifier: MIT
#include "window/forms/failure_frame.h"

#include "window/forms/application.h"
#include "window/forms/error_box.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace kvur::forms {

void RunInFailureFrame(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Exception& failure) {
        ReportFailure(failure);
    }
}

void ReportFailure(const Exception& failure) {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    // Under another application object than the program's (a test's), the
    // box has no main window to stand over and no title.
    const auto* application = qobject_cast<const TApplication*>(QCoreApplication::instance());
    // Without a window manager nothing activates a window when the box
    // goes, and the focus would be nowhere.
    const QPointer<QWidget> active = QApplication::activeWindow();
    ShowErrorBox(application != nullptr ? application->MainForm() : nullptr,
                 application != nullptr ? application->Title() : QString(), failure.Message());
    if (active != nullptr) active->activateWindow();
}

}  // namespace kvur::forms
