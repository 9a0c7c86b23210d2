// SPDX-License-Identifier: MIT
#include "window/accessibility.h"

#include "window/Unit1.h"
#include "window/forms/accessible_label.h"

namespace kvur {

// Call this once the form's controls are bound: until then the fields behind coefficients(),
// report() and verdict() are null.
void DescribeForScreenReaders(TForm1& form) {
    for (const TForm1::Coefficient& coefficient : form.coefficients()) {
        coefficient.box->setAccessibleName(coefficient.letter->caption());
    }
    forms::MakeLive(*form.report());
    forms::MakeLive(*form.verdict());
}

}  // namespace kvur
