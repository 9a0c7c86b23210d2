#pragma once
// Reaching the error box from a test: the box runs its own loop, so the test
// acts on it from a timer that looks for it until it is up.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>

// Runs `act` on the next application-modal message box once it is shown;
// `act` must close it. Returns a flag that tells whether it ran. Gives up
// after five seconds without a box.
inline std::shared_ptr<bool> OnModalBox(std::function<void(QMessageBox&)> act) {
    auto seen = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    auto ticks = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks, seen, act = std::move(act)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            if (++*ticks == 500) timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        *seen = true;
        act(*box);
    });
    timer->start();
    return seen;
}
