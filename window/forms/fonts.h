// SPDX-License-Identifier: MIT
#pragma once
// The fonts of a form description as Qt fonts.
//
// "Tahoma" is taken from the file KVUR_TAHOMA_FILE (Debian's fonts-wine
// ships a Tahoma with the same metrics there, which fontconfig does not
// list), an absolute path: nothing is read from the current folder. It is
// registered the first time a description asks for it, so a form without
// Tahoma pays nothing for it; where the file is missing or no font,
// fontconfig picks the nearest font it has.
#include "window/forms/form_description.h"

#include <QFont>

namespace kvur::forms {

// Height −27 → a font whose characters are 27 pixels high (its em height),
// whatever the screen's resolution. Advances are left unhinted, so a
// text's width does not depend on the desktop's hinting settings.
//   {Name "Tahoma", Height −27} → Tahoma, pixel size 27, regular
QFont FontFromDescription(const FontDescription& description);

// Starts reading fontconfig's configuration and caches on a thread of its
// own, so that it overlaps the opening of the display; the first font that
// a description asks for waits for it, and the program ends only once it
// is done. Called before the application object is created, once.
void StartFontconfig();

// Another file for "Tahoma", taken when no font has been made yet; a
// relative path or a file that is no font leaves the stand-in to fontconfig.
void UseTahomaFile(const QString& file);

}  // namespace kvur::forms
