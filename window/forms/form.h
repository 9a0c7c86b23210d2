// SPDX-License-Identifier: MIT
#pragma once
// TForm: a top-level window whose contents come from a stored description
// (form_description.h), read by readDescription.
//
// Its client area has a colour of its own and holds the controls at fixed
// places: resizing the window never moves them. When they do not fit,
// scroll bars appear: the scroll range reaches the largest right and
// bottom edge among the visible controls, and is settled again whenever a
// control moves or changes size and whenever the window does. The
// controls scroll together, and a control that takes the focus while
// partly hidden is scrolled into view, however the focus comes: by Tab, by
// a click or from the program. After a click the scroll waits for the
// mouse button's release, so that the click ends on the control where it
// began.
//
// The description's outer size counts the window manager's frame: once
// the frame is known, the client area shrinks so that frame and client
// together keep that size. Without a frame the client area has it.
#include "window/forms/scaling.h"

#include <QColor>
#include <QPointer>
#include <QScrollArea>
#include <QSize>

namespace kvur::forms {

class TForm : public QScrollArea {
    Q_OBJECT

public:
    // Reads the description stored for the form's class (TForm1 →
    // ":/TFORM1"), scales it to the screen and creates the controls, bound to
    // the fields and handlers of the same names. EResNotFound or EReadError
    // when there is no description or it cannot be read.
    void readDescription();

    // The surface that holds the controls, scrolled as one.
    QWidget* client() const { return widget(); }
    void setColor(const QColor& color);
    // Screen position and outer size, frame included.
    void setOuterBounds(Bounds bounds);
    // Makes `control`, a child of client(), count for the scroll range.
    void addControl(QWidget* control);

protected:
    TForm();

    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateScrollRange();
    void fitOuterSizeToFrame();
    void scrollIntoViewOnFocus(QWidget* control, const QFocusEvent& event);
    void scrollIntoViewAfterRelease(QWidget* control);

    QColor color_;
    QPointer<QWidget> scrollAfterRelease_;
    QSize outerSize_;
    bool fittedToFrame_ = false;
};

}  // namespace kvur::forms
