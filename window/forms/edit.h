#pragma once
// TEdit: a single-line edit box with a sunken border, on its own window
// background, with no length limit.
//
// Its height follows its font: the line height (Windows metrics, see
// text_metrics.h) plus four pixels of border and margin above and below
// the text, 33 + 8 = 41 for Tahoma at 27 px; the width stays as set.
//
// Moving the focus into the box with the keyboard selects all of its text,
// so that typing replaces it; a mouse click places the caret and selects
// nothing. The selection goes when the focus leaves. (QLineEdit does both
// by itself.) Enter and Escape are left to the box, so they press no button.
#include <QLineEdit>

namespace kvur::forms {

class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent);

    // Sets the height that the font gives.
    void AdjustHeight();

protected:
    void changeEvent(QEvent* event) override;
};

}  // namespace kvur::forms
