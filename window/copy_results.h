// SPDX-License-Identifier: MIT
#pragma once
// The results that the user can copy: the report and the verdict
// (TForm1::report and verdict), whole, also where they are drawn shortened
// (forms/label.h). The other labels are the form's fixed captions.
// - Each from its context menu.
// - Both with the desktop's Copy keys (Ctrl+C) while a button has the
//   focus: the report's caption, a line break, the verdict's caption; a
//   label with no caption gives no line, and with nothing shown the
//   clipboard keeps what it had.
class TForm1;

namespace kvur {

void OfferResultsForCopying(TForm1& form);

}  // namespace kvur
