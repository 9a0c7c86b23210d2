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

std::optional<QColor> ColorFromName(const QString& name, const QPalette& palette);

}  // namespace kvur::forms
