// SPDX-License-Identifier: MIT
#pragma once
// Reaching the error box or a popup menu from a test: each runs its own
// loop, so the test acts on it from a timer that looks for it until it is up.
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>

// Runs `act` on the Widget that `find` returns once it is shown; `act` must
// close it. Returns a flag that tells whether it ran. Gives up after
// `ticks` tries, 10 ms apart.
template <class Widget>
std::shared_ptr<bool> OnShown(std::function<QWidget*()> find, std::function<void(Widget&)> act, int ticks) {
    auto seen = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    auto tried = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=, act = std::move(act)] {
        auto* widget = qobject_cast<Widget*>(find());
        if (widget == nullptr || !widget->isVisible()) {
            if (++*tried == ticks) timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        *seen = true;
        act(*widget);
    });
    timer->start();
    return seen;
}

// The next application-modal message box; five seconds at most.
inline std::shared_ptr<bool> OnModalBox(std::function<void(QMessageBox&)> act) {
    return OnShown<QMessageBox>(&QApplication::activeModalWidget, std::move(act), 500);
}

// The next popup menu; two seconds at most.
inline std::shared_ptr<bool> OnPopupMenu(std::function<void(QMenu&)> act) {
    return OnShown<QMenu>(&QApplication::activePopupWidget, std::move(act), 200);
}
