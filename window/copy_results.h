// SPDX-License-Identifier: MIT
#pragma once
// The results that the user can copy: the report in Label3 and the verdict
// in Label4, each from its context menu, whole (forms/label.h). The other
// labels are the form's fixed captions.
class TForm1;

namespace kvur {

void OfferResultsForCopying(TForm1& form);

}  // namespace kvur
