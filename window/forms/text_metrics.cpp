// SPDX-License-Identifier: MIT
#include "window/forms/text_metrics.h"

#include "window/forms/scaling.h"

#include <QFontMetrics>
#include <QHash>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kvur::forms {
namespace {

// Offsets of usWinAscent and usWinDescent in the OS/2 table, every version.
constexpr qsizetype winAscentOffset = 74;
constexpr qsizetype winDescentOffset = 76;

int BigEndianUInt16(const QByteArray& table, qsizetype offset) {
    return static_cast<unsigned char>(table[offset]) << 8 | static_cast<unsigned char>(table[offset + 1]);
}

// A face's Windows line, in its design units.
struct FaceLine {
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;
};

std::optional<FaceLine> ReadFaceLine(const QRawFont& raw) {
    const QByteArray os2 = raw.fontTable("OS/2");
    const int unitsPerEm = static_cast<int>(raw.unitsPerEm());
    if (os2.size() < winDescentOffset + 2 || unitsPerEm <= 0) return std::nullopt;
    return FaceLine{unitsPerEm, BigEndianUInt16(os2, winAscentOffset), BigEndianUInt16(os2, winDescentOffset)};
}

// A face, opened once at the first size asked for, and raw fonts of it at
// the other sizes. Qt opens a font of a new size with a search of
// fontconfig's fonts; a raw font of another size is made from the open
// one without it, so measuring a form's texts opens one font, and the
// others are opened only once they are drawn.
struct Face {
    QRawFont raw;
    std::optional<FaceLine> line;
    QHash<int, QRawFont> sizes;
};

Face& FaceOf(const QFont& font) {
    static QHash<QString, Face> faces;
    QFont anySize(font);
    anySize.setPixelSize(1);
    const QString key = anySize.key();
    auto found = faces.find(key);
    if (found == faces.end()) {
        const QRawFont raw = QRawFont::fromFont(font);
        found = faces.insert(key, Face{raw, ReadFaceLine(raw), {{font.pixelSize(), raw}}});
    }
    return *found;
}

QRawFont RawFontAt(const QFont& font) {
    Face& face = FaceOf(font);
    auto found = face.sizes.constFind(font.pixelSize());
    if (found == face.sizes.constEnd()) {
        QRawFont sized(face.raw);
        sized.setPixelSize(font.pixelSize());
        found = face.sizes.insert(font.pixelSize(), sized);
    }
    return *found;
}

// A text's characters with their glyphs in the face; glyph 0 where the face
// has none, and Qt draws the character in another font.
struct Glyphs {
    QRawFont raw;
    QList<quint32> indexes;  // one for each character
    QList<QPointF> advances;
};

Glyphs GlyphsOf(const QFont& font, const QString& text) {
    Glyphs glyphs{RawFontAt(font), QList<quint32>(text.size()), {}};
    int count = static_cast<int>(text.size());
    if (!glyphs.raw.glyphIndexesForChars(text.constData(), count, glyphs.indexes.data(), &count)) count = 0;
    glyphs.indexes.resize(count);
    glyphs.advances = glyphs.raw.advancesForGlyphIndexes(glyphs.indexes);
    return glyphs;
}

// The advance, unrounded, and the ink of the character at `i`, the
// `glyph`th of the text.
qreal AdvanceOf(const QFont& font, const Glyphs& glyphs, const QString& text, qsizetype i, qsizetype glyph) {
    if (glyph < glyphs.indexes.size() && glyphs.indexes[glyph] != 0) return glyphs.advances[glyph].x();
    return QFontMetricsF(font).horizontalAdvance(text.mid(i, CharacterLength(text, i)));
}

QRectF InkOf(const QFont& font, const Glyphs& glyphs, const QString& text, qsizetype i, qsizetype glyph) {
    if (glyph < glyphs.indexes.size() && glyphs.indexes[glyph] != 0) {
        return glyphs.raw.boundingRect(glyphs.indexes[glyph]);
    }
    return QFontMetricsF(font).boundingRect(text.mid(i, CharacterLength(text, i)));
}

}  // namespace

qsizetype CharacterLength(const QString& text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

LineMetrics WindowsLineMetrics(const QFont& font) {
    const std::optional<FaceLine>& line = FaceOf(font).line;
    if (!line) {
        const QFontMetrics metrics(font);
        return {metrics.ascent(), metrics.descent()};
    }
    const int pixels = font.pixelSize();
    return {MulDivRounded(line->winAscent, pixels, line->unitsPerEm),
            MulDivRounded(line->winDescent, pixels, line->unitsPerEm)};
}

int TextWidth(const QFont& font, const QString& text) { return LayOutLine(font, text).edges.back(); }

LineLayout LayOutLine(const QFont& font, const QString& text) {
    const Glyphs glyphs = GlyphsOf(font, text);
    LineLayout line;
    line.edges.reserve(static_cast<std::size_t>(text.size()) + 1);
    std::vector<qsizetype> starts;  // of the characters
    int x = 0;
    for (qsizetype i = 0, length = 1; i < text.size(); i += length) {
        length = CharacterLength(text, i);
        line.edges.insert(line.edges.end(), static_cast<std::size_t>(length), x);
        x += qRound(AdvanceOf(font, glyphs, text, i, static_cast<qsizetype>(starts.size())));
        starts.push_back(i);
    }
    line.edges.push_back(x);
    // A glyph reaches past its advance by less than the font's size, so only
    // the characters that start that near the end can reach furthest.
    line.width = x;
    for (auto glyph = static_cast<qsizetype>(starts.size()) - 1; glyph >= 0; --glyph) {
        const qsizetype i = starts[static_cast<std::size_t>(glyph)];
        const int start = line.edges[static_cast<std::size_t>(i)];
        if (x - start > font.pixelSize()) break;
        const QRectF ink = InkOf(font, glyphs, text, i, glyph);
        if (!ink.isEmpty()) line.width = std::max(line.width, start + static_cast<int>(std::ceil(ink.right())));
    }
    return line;
}

// The advances unrounded, as Qt places a text's glyphs.
QFont FontToFit(const QFont& font, const QString& text, QSize room) {
    QFont fitted(font);
    const auto fits = [&] {
        const Glyphs glyphs = GlyphsOf(fitted, text);
        qreal width = 0;
        for (qsizetype i = 0, glyph = 0; i < text.size(); i += CharacterLength(text, i), ++glyph) {
            width += AdvanceOf(fitted, glyphs, text, i, glyph);
        }
        return std::ceil(width) <= room.width() && WindowsLineMetrics(fitted).Height() <= room.height();
    };
    while (fitted.pixelSize() > 1 && !fits()) fitted.setPixelSize(fitted.pixelSize() - 1);
    return fitted;
}

}  // namespace kvur::forms
