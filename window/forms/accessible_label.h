#pragma once
// What a screen reader learns of a TLabel over AT-SPI. Qt describes its own
// QLabel, but a TLabel paints its caption itself, so it is described here:
// static text named by its caption ("a*x^2+b*x+c=0" → label "a*x^2+b*x+c=0").
//
// A live label is one whose caption tells the user something new each time
// it changes. It is a notification instead, and each new caption it takes
// while shown is announced as a notification that appears, which is how
// Orca hears it: "notification D=5*5-4*1*6=1". (Qt 6.4 sends a changed name
// to AT-SPI without the text, and Orca reads name changes of the focused
// control only.) Nothing of this changes what the label shows or the focus.
namespace kvur::forms {

class TLabel;

// Lets Qt ask this layer about TLabels: once, before the first form is
// created, since Qt keeps the description it got first for each widget.
void InstallLabelAccessibility();

void MakeLive(TLabel& label);
bool IsLive(const TLabel& label);

// Tells screen readers that the caption has changed; TLabel::SetCaption
// calls it after each change.
void NotifyCaptionChanged(TLabel& label);

}  // namespace kvur::forms
