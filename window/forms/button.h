// SPDX-License-Identifier: MIT
#pragma once
// TButton: a push button with a one-line caption centred on it.
//
// While it has the focus it is drawn as the default button, and Space or
// Enter presses it: Space on release, Enter (without Shift, Ctrl or Alt) at
// once. Escape never presses it. Right and Down move the focus to the next
// control in tab order, Left and Up to the previous one, wrapping around.
#include <QPushButton>

namespace kvur::forms {

class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kvur::forms
