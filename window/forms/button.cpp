// SPDX-License-Identifier: MIT
#include "window/forms/button.h"

#include <QKeyEvent>

namespace kvur::forms {

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    // Outside a dialog an auto-default button becomes the default button
    // while it has the focus: drawn so, and pressed by Enter.
    setAutoDefault(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TButton::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            focusNextPrevChild(true);
            return;
        case Qt::Key_Left:
        case Qt::Key_Up:
            focusNextPrevChild(false);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (held) {
                event->ignore();
                return;
            }
            break;
        default:
            break;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace kvur::forms
