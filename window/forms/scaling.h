// SPDX-License-Identifier: MIT
#pragma once
// Fitting a form description made at one screen resolution to another. The
// arithmetic only: every result is rounded to the nearest whole number,
// halves away from zero.
//
// First the form's font follows the resolution P; then T, the height of "0"
// in that font, is measured, and where it differs from the stored text
// height every control's bounds and font are scaled by T / stored height.
// With P = 120 and T = 17 instead of 13, a control at 64, 8 of 207 × 33
// moves to 84, 10, and a −27 px font becomes −35 px.

namespace kvur::forms {

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// value × numerator / denominator, rounded; denominator > 0.
//   (−11, 120, 96) → −14 (−13.75)    (5, 1, 2) → 3    (−5, 1, 2) → −3
int MulDivRounded(int value, int numerator, int denominator);

// The form font's height on a screen of `pixelsPerInch`, for a height made
// at `storedPixelsPerInch`:  (−11, 120, 96) → −14    (−11, 96, 96) → −11
int FontHeightAtResolution(int height, int pixelsPerInch, int storedPixelsPerInch);

// Left and top are scaled; the right and bottom edges are scaled too, so
// that neighbouring controls stay neighbours, and the width and height are
// what lies between.  ({64, 8, 207, 33}, 17, 13) → {84, 10, 270, 44}
Bounds ScaleBounds(Bounds bounds, int textHeight, int storedTextHeight);

// A control's font: its size in points at `pixelsPerInch` is scaled, then
// turned back into pixels.  (−27, 120, 17, 13) → −35: 16 pt → 21 pt → 35 px
int ScaleFontHeight(int height, int pixelsPerInch, int textHeight, int storedTextHeight);

}  // namespace kvur::forms
