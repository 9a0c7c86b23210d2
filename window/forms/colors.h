// SPDX-License-Identifier: MIT
#pragma once
// The named colours of a form description. clMoneyGreen is a fixed colour;
// the system colours are the desktop's, read from the palette, so they follow
// its colour scheme.
//   "clMoneyGreen" → #C0DCC0    "clWindowText" → palette WindowText
//   "clWindow" → palette Base    "clBtnFace" → palette Button    "clPink" → none
#include <QColor>
#include <QPalette>
#include <QString>

#include <optional>

namespace kvur::forms {

struct FormColor {
    QColor color;
    bool system = false;  // the desktop's, not fixed by the description
};

std::optional<FormColor> ColorFromName(const QString& name, const QPalette& palette);

// The colour in which `text` is drawn on `background`. A system colour on a
// fixed one is the scheme's choice on a background that the scheme did not
// choose: where it would give a contrast below MinimumContrast (WCAG AA),
// black or white is drawn instead, whichever contrasts more. Any other
// pairing is drawn as it is.
//   clWindowText black on clMoneyGreen → black (contrast 14.2)
//   clWindowText white on clMoneyGreen → black (white would give 1.47)
//   clWindowText #000080 on clMoneyGreen → #000080 (10.9)
QColor LegibleTextColor(const FormColor& text, const FormColor& background);

// WCAG's contrast ratio of two opaque colours, from 1 to 21:
// black on white → 21, #C0DCC0 on white → 1.47.
double ContrastRatio(const QColor& a, const QColor& b);

inline constexpr double MinimumContrast = 4.5;

}  // namespace kvur::forms
