// SPDX-License-Identifier: MIT
#include "window/forms/scaling.h"

#include <cstdint>

namespace kvur::forms {

int MulDivRounded(int value, int numerator, int denominator) {
    // In halves: integer division truncates towards zero, so one half more,
    // away from zero, rounds halves away from it.
    const int64_t twice = int64_t{value} * numerator * 2;
    // For (−5, 1, 2), twice is −10 and d is 2: (−10 − 2) / 4 = −3.
    const int64_t d = denominator;
    return static_cast<int>(twice >= 0 ? (twice + d) / (2 * d) : (twice - d) / (2 * d));
}

int FontHeightAtResolution(int height, int pixelsPerInch, int storedPixelsPerInch) {
    if (pixelsPerInch == storedPixelsPerInch) return height;
    return MulDivRounded(height, pixelsPerInch, storedPixelsPerInch);
}

Bounds ScaleBounds(Bounds bounds, int textHeight, int storedTextHeight) {
    const auto scale = [&](int value) { return MulDivRounded(value, textHeight, storedTextHeight); };
    const int left = scale(bounds.left);
    const int top = scale(bounds.top);
    // Scaling the width by itself could differ by a pixel: 207 × 17 / 13 rounds to 271, while the
    // edges 354 and 84 leave 270.
    return {left, top, scale(bounds.left + bounds.width) - left, scale(bounds.top + bounds.height) - top};
}

int ScaleFontHeight(int height, int pixelsPerInch, int textHeight, int storedTextHeight) {
    constexpr int pointsPerInch = 72;
    // Rounding to whole points can change a height even when both text heights are equal: at 120
    // pixels per inch, −29 is 17.4 points, becomes 17, and returns as −28.
    const int points = MulDivRounded(-height, pointsPerInch, pixelsPerInch);
    const int scaledPoints = MulDivRounded(points, textHeight, storedTextHeight);
    return -MulDivRounded(scaledPoints, pixelsPerInch, pointsPerInch);
}

}  // namespace kvur::forms
