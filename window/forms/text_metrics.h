#pragma once
// Text measured as the form designer measured it, in whole pixels.
//
// A line is as high as the font's Windows ascent plus its Windows descent
// (usWinAscent and usWinDescent of the font's OS/2 table), each scaled to
// the pixel size and rounded by itself. For Tahoma (2049 and 423 of 2048
// units) that is 33 at 27 px, 35 at 29, 25 at 21 and 13 at 11 — where Qt's
// own metrics follow the typographic values and give 27 at 27 px. A font
// without an OS/2 table falls back to Qt's ascent and descent.
//
// A text is as wide as the advances of its characters, each rounded by
// itself, without kerning: "a*x^2+b*x+c=0" in Tahoma at 27 px → 207.
#include <QFont>
#include <QString>

namespace kvur::forms {

struct LineMetrics {
    int ascent = 0;   // from the top of the line to the baseline
    int descent = 0;  // from the baseline to the bottom of the line

    int Height() const { return ascent + descent; }
};

LineMetrics WindowsLineMetrics(const QFont& font);

int TextWidth(const QFont& font, const QString& text);

}  // namespace kvur::forms
