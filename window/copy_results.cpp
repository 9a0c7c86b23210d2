// SPDX-License-Identifier: MIT
#include "window/copy_results.h"

#include "window/Unit1.h"

namespace kvur {

void OfferResultsForCopying(TForm1& form) {
    form.report()->offerCopy();
    form.verdict()->offerCopy();
}

}  // namespace kvur
