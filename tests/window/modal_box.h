#pragma once
// Reaching the error box from a test: the box runs its own loop, so the test
// acts on it from a zero timer that fires once the box is up.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Runs `act` on the application-modal message box that the next call
// shows; `act` must close it. Returns a flag that tells whether it ran.
inline std::shared_ptr<bool> OnModalBox(std::function<void(QMessageBox&)> act) {
    auto seen = std::make_shared<bool>(false);
    QTimer::singleShot(0, qApp, [act = std::move(act), seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        *seen = true;
        act(*box);
    });
    return seen;
}
