// SPDX-License-Identifier: MIT
#pragma once
// What a screen reader learns of the windows over AT-SPI besides what their
// controls say of themselves (accessible_label.h for the labels):
// - a form is a frame named by its caption, as the main windows of other
//   desktop programs are ("frame Программа определения кол-ва корней
//   КВУР"); below it, what Qt shows of a scroll area, the surfaces that
//   hold the controls and the scroll bars that are shown;
// - the message of a message box is static text named by what it draws,
//   whose text interface holds the whole message the box was given
//   (OfferMessageText), or else what it draws, so that a reader can go
//   over it as over the labels.
class QMessageBox;
class QString;

namespace kvur::forms {

// Lets Qt ask this layer about forms and message boxes: once, after the
// application object is created and before the first form is. Qt asks the
// describer installed last first, and its own one for QLabel comes with
// the application object; it keeps the description it got first for each
// widget.
void InstallWindowAccessibility();

// Makes `message` the text that `box`'s message offers to screen readers,
// and tells them once that the message has taken it; call it once the box
// has its text. The message is then drawn by its label alone, without the
// text document that Qt gives it for selection by mouse: that document
// tells screen readers its whole text anew, old text as blanks, each time
// the box lays it out (four times from one box), so that a reader would
// hear one message as four changes.
void OfferMessageText(QMessageBox& box, const QString& message);

}  // namespace kvur::forms
