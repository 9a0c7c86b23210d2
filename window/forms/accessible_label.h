// SPDX-License-Identifier: MIT
#pragma once
// What a screen reader learns of a TLabel over AT-SPI. Qt describes its own
// QLabel, but a TLabel paints its caption itself, so it is described here:
// static text named by its caption ("a*x^2+b*x+c=0" → label "a*x^2+b*x+c=0").
// Its text interface holds the whole caption, so that a reader can go over
// it and spell it out; the name of a caption of more than
// MaxAccessibleNameCharacters is shortened in its middle (elided_text.h), so that
// a report of megabytes is not sent whole with every change.
//
// A live label is one whose caption tells the user something new each time
// it changes. It is a notification instead, and each new caption it takes
// while shown is announced as a notification that appears, which is how
// Orca hears it: "notification D=5*5-4*1*6=1". (Qt 6.4 sends a changed name
// to AT-SPI without the text, and Orca reads name changes of the focused
// control only.) Nothing of this changes what the label shows or the focus.
#include <QString>

#include <cstddef>

namespace kvur::forms {

class TLabel;

inline constexpr std::size_t MaxAccessibleNameCharacters = 1000;

// The name that a label of `caption` is given:
// "D=5*5-4*1*6=1" → "D=5*5-4*1*6=1"; 300000 digits → 500, "…", 499.
QString AccessibleName(const QString& caption);

// Lets Qt ask this layer about TLabels: once, before the first form is
// created, since Qt keeps the description it got first for each widget.
void InstallLabelAccessibility();

void MakeLive(TLabel& label);
bool IsLive(const TLabel& label);

// Tells screen readers that the caption has changed; TLabel::setCaption
// calls it after each change.
void NotifyCaptionChanged(TLabel& label);

}  // namespace kvur::forms
