// SPDX-License-Identifier: MIT
#include "window/accessibility.h"

#include "window/Unit1.h"
#include "window/forms/accessible_label.h"

namespace kvur {

void DescribeForScreenReaders(TForm1& form) {
    form.Edit1->setAccessibleName(form.Label6->caption());
    form.Edit2->setAccessibleName(form.Label7->caption());
    form.Edit3->setAccessibleName(form.Label8->caption());
    forms::MakeLive(*form.Label3);
    forms::MakeLive(*form.Label4);
}

}  // namespace kvur
