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

std::optional<FaceLine> ReadFaceLine(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const int unitsPerEm = static_cast<int>(raw.unitsPerEm());
    if (os2.size() < winDescentOffset + 2 || unitsPerEm <= 0) return std::nullopt;
    return FaceLine{unitsPerEm, BigEndianUInt16(os2, winAscentOffset), BigEndianUInt16(os2, winDescentOffset)};
}

// Opening a raw font costs a text layout; a form asks for a few sizes of one
// face, so the table is kept for each face.
const std::optional<FaceLine>& FaceLineOf(const QFont& font) {
    static QHash<QString, std::optional<FaceLine>> faces;
    QFont anySize(font);
    anySize.setPixelSize(1);
    const QString face = anySize.key();
    auto found = faces.constFind(face);
    if (found == faces.constEnd()) found = faces.insert(face, ReadFaceLine(font));
    return *found;
}


// Where the last pixel of any glyph ends. A glyph reaches past its advance
// by less than the font's size, so only the characters that start within
// that distance of the end can reach furthest; the others' outlines are not
// loaded.
int InkEnd(const QFont& font, const QString& text, const std::vector<int>& edges) {
    const QFontMetricsF ink(font);
    const int end = edges.back();
    int inkEnd = 0;
    for (qsizetype i = text.size() - 1; i >= 0 && end - edges[static_cast<std::size_t>(i)] <= font.pixelSize(); --i) {
        if (text[i].isLowSurrogate() && i > 0 && CharacterLength(text, i - 1) == 2) continue;
        const QRectF glyph = CharacterLength(text, i) == 1 ? ink.boundingRect(text[i]) : ink.boundingRect(text.mid(i, 2));
        if (!glyph.isEmpty()) inkEnd = std::max(inkEnd, edges[static_cast<std::size_t>(i)] + static_cast<int>(std::ceil(glyph.right())));
    }
    return inkEnd;
}

}  // namespace

qsizetype CharacterLength(const QString& text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

LineMetrics WindowsLineMetrics(const QFont& font) {
    const std::optional<FaceLine>& line = FaceLineOf(font);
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
    const QFontMetrics metrics(font);
    LineLayout line;
    line.edges.reserve(static_cast<std::size_t>(text.size()) + 1);
    int x = 0;
    for (qsizetype i = 0, length = 1; i < text.size(); i += length) {
        length = CharacterLength(text, i);
        line.edges.insert(line.edges.end(), static_cast<std::size_t>(length), x);
        x += length == 1 ? metrics.horizontalAdvance(text[i]) : metrics.horizontalAdvance(text.mid(i, length));
    }
    line.edges.push_back(x);
    line.width = std::max(x, InkEnd(font, text, line.edges));
    return line;
}

QFont FontToFit(const QFont& font, const QString& text, QSize room) {
    QFont fitted(font);
    const auto fits = [&] {
        const QFontMetricsF metrics(fitted);
        return std::ceil(metrics.horizontalAdvance(text)) <= room.width() && std::ceil(metrics.height()) <= room.height();
    };
    while (fitted.pixelSize() > 1 && !fits()) fitted.setPixelSize(fitted.pixelSize() - 1);
    return fitted;
}

}  // namespace kvur::forms
