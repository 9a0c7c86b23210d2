// SPDX-License-Identifier: MIT
#pragma once
// What a screen reader is told about Form1 besides what its controls say of
// themselves (forms/accessible_label.h for the labels,
// forms/accessible_window.h for the window and the error box's message, Qt
// for the rest):
// - the coefficient boxes are named after the letters beside them, which
//   are labels of their own: "a", "b", "c" (TForm1::coefficients);
// - the labels that the commands write, the report and the verdict, are
//   live, so each new result is announced.
// The buttons are named by their captions already. Nothing of this can be
// seen: no accelerator, no focus, no text changes.
class TForm1;

namespace kvur {

void DescribeForScreenReaders(TForm1& form);

}  // namespace kvur
