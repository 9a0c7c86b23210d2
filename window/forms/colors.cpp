#include "window/forms/colors.h"

namespace kvur::forms {

std::optional<QColor> ColorFromName(const QString& name, const QPalette& palette) {
    if (name == u"clMoneyGreen") return QColor(0xC0, 0xDC, 0xC0);
    if (name == u"clWindowText") return palette.color(QPalette::WindowText);
    if (name == u"clWindow") return palette.color(QPalette::Base);
    if (name == u"clBtnFace") return palette.color(QPalette::Button);
    return std::nullopt;
}

}  // namespace kvur::forms
