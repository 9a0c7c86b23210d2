// SPDX-License-Identifier: MIT
#pragma once
// The failure frame: the one place where a failure that escapes an event
// handler of a form ends. The forms layer calls every handler it binds (a
// button's OnClick) through RunInFailureFrame, so a failure of the
// Exception family is shown by ReportFailure and the event ends as if the
// handler had returned; the message loop goes on with the next message,
// and the handlers themselves never catch.
//
// The frame sits between Qt and the handler rather than around Qt's event
// dispatch (QApplication::notify): Qt's widget code is built without
// exception support, so a failure unwinding through it would skip its
// clean-up.
#include "evaluation/failures.h"

#include <functional>

namespace kvur::forms {

void RunInFailureFrame(const std::function<void()>& handler);

// Shows `failure` in the error box (error_box.h) and returns once the user
// has closed it. A mouse grab is released first, so that nothing stays
// pressed while the box is up. The text is the message by the full-stop
// rule, the caption the application's title, and the box stands over the
// main window (with another application object than TApplication, the
// caption is empty and the box stands alone); when it has gone, the window
// that was active is active again with the focus where it was.
//   EConvertError «'abc' is not a valid floating point value» →
//     "'abc' is not a valid floating point value."
//   EOverflow «Floating point overflow» → "Floating point overflow."
void ReportFailure(const Exception& failure);

}  // namespace kvur::forms
