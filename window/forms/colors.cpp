// SPDX-License-Identifier: MIT
#include "window/forms/colors.h"

#include <algorithm>
#include <cmath>

namespace kvur::forms {
namespace {

// WCAG's relative luminance of an sRGB colour.
double Luminance(const QColor& color) {
    // Undoes the sRGB transfer curve for one channel: 10 (0.039) falls on its straight part near
    // black, 11 (0.043) on the power curve.
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}

}  // namespace

// Names are matched exactly, case included; an unknown one gives nullopt, leaving the choice to
// the caller.
std::optional<FormColor> ColorFromName(const QString& name, const QPalette& palette) {
    if (name == u"clMoneyGreen") return FormColor{QColor(0xC0, 0xDC, 0xC0), false};
    if (name == u"clWindowText") return FormColor{palette.color(QPalette::WindowText), true};
    if (name == u"clWindow") return FormColor{palette.color(QPalette::Base), true};
    if (name == u"clBtnFace") return FormColor{palette.color(QPalette::Button), true};
    return std::nullopt;
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // Dividing the lighter by the darker makes the order of the arguments irrelevant, and the 0.05
    // keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor LegibleTextColor(const FormColor& text, const FormColor& background) {
    if (!text.system || background.system || ContrastRatio(text.color, background.color) >= MinimumContrast) {
        return text.color;
    }
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The better of the two always reaches MinimumContrast: even at the luminance where they tie,
    // about 0.18, each gives about 4.58. Black wins a tie.
    return ContrastRatio(black, background.color) >= ContrastRatio(white, background.color) ? black : white;
}

}  // namespace kvur::forms
