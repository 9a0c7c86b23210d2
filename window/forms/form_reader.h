// SPDX-License-Identifier: MIT
#pragma once
// Turns a form description into the form's controls.
//
// The form's own properties come first; then the description is scaled to
// the screen's resolution `pixelsPerInch` (scaling.h: the form's font
// follows the resolution, and when the height of "0" in it is not the
// stored text height, every control and its font is scaled); then each
// control is created in stored order, given its properties and bound by
// name: to the form's field of its own name (a Q_PROPERTY of the form's
// class), and its OnClick to the form's slot of that name taking the
// sender, `void Button1Click(QObject* Sender)`, which each click runs inside
// the failure frame (failure_frame.h); a click that comes while another
// modal window (the error box) blocks the form runs nothing. Last the labels
// size themselves, the edit boxes take their fonts' heights, a label too wide
// for its place beside a control is drawn smaller, the focus follows
// TabOrder (the first control in it takes the focus when the window first
// becomes active), and every label lies beneath every other control.
//
// EReadError for a class other than TLabel, TEdit and TButton, an unknown
// colour, a field of another class or a handler that the form lacks.
#include "window/forms/form_description.h"

namespace kvur::forms {

class TForm;

void ReadForm(TForm& form, FormDescription description, int pixelsPerInch);

}  // namespace kvur::forms
