// SPDX-License-Identifier: MIT
#pragma once
// The results that the user can copy: the report and the verdict
// (TForm1::report and verdict), each from its context menu, whole
// (forms/label.h). The other labels are the form's fixed captions.
class TForm1;

namespace kvur {

void OfferResultsForCopying(TForm1& form);

}  // namespace kvur
