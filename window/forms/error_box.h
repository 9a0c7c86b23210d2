// SPDX-License-Identifier: MIT
#pragma once
// The error box: the window system's message box with the error icon and a
// single OK button, modal to the whole application.
#include <string_view>

class QString;
class QWidget;

namespace kvur::forms {

// Shows a failure's message as the user reads it (text/failure_text.h)
// under `caption`, centred over `owner`, and returns once the user has
// closed the box: OK, Enter, Escape or its close button. While it is shown
// no other window of the program takes input.
//
// The text is drawn as plain text, never as markup («<b>1</b>» shows as
// typed). What is drawn is ErrorBoxText, shortened in its middle, and
// broken into lines, at blanks where it can and anywhere else where it
// must, so that the box stays within the screen and comes up at once even
// for a message of megabytes.
//
// Ctrl+C (the desktop's Copy keys) puts the whole message with its full
// stop on the clipboard, as message boxes of other desktops do; the box
// stays open. Screen readers find the same whole text in the message's text
// interface (accessible_window.h).
void ShowErrorBox(QWidget* owner, const QString& caption, std::string_view message);

}  // namespace kvur::forms
