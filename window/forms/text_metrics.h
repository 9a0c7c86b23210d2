// SPDX-License-Identifier: MIT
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
// itself, without kerning: "a*x^2+b*x+c=0" in Tahoma at 27 px → 207. Drawn
// character by character at those whole-pixel places, a text covers just
// the width it measures (Qt's own drawing adds the advances unrounded, and
// "Уравнение имеет два корня" at 27 px would reach 2 pixels past its 344).
#include <QFont>
#include <QSize>
#include <QString>

#include <vector>

namespace kvur::forms {

struct LineMetrics {
    int ascent = 0;   // from the top of the line to the baseline
    int descent = 0;  // from the baseline to the bottom of the line

    int Height() const { return ascent + descent; }
};

// Texts are measured with raw fonts of the face that a QFont resolves to,
// opened once for each face (the first size asked for) and made for the
// other sizes from it; a character that the face lacks is measured as Qt
// draws it, in the font that stands in for it. The OS/2 table is read once
// for each face.
LineMetrics WindowsLineMetrics(const QFont& font);

int TextWidth(const QFont& font, const QString& text);

// The UTF-16 units of the character that starts at `i`: 2 for a surrogate
// pair, else 1.
qsizetype CharacterLength(const QString& text, qsizetype i);

// A line drawn character by character: where each character of the text
// starts, by the rounded advances of TextWidth, and as the last element
// where the text ends; one element for each UTF-16 unit and one more (the
// second unit of a surrogate pair starts where the pair does). Its width
// reaches to the last pixel that any glyph touches, where that lies past
// the advances: "c" in Tahoma at 27 px advances 12 pixels and draws into
// the 13th.
//   "ab" in Tahoma at 27 px → edges {0, 14, 29}, width 29; "c" → {0, 12}, width 13
struct LineLayout {
    std::vector<int> edges;
    int width = 0;
};
LineLayout LayOutLine(const QFont& font, const QString& text);

// `font`, or the largest smaller pixel size of it, at which `text` on one
// line fits into `room`: as wide as its advances unrounded, kerning left
// out, and a Windows line high; at least 1 pixel.
//   ("Дискриминант", DejaVu Sans 24 px, 169 × 39) → 21 px; Tahoma 24 px → unchanged
QFont FontToFit(const QFont& font, const QString& text, QSize room);

}  // namespace kvur::forms
