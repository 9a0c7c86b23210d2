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
    const QFontMetricsF ink(font);
    LineLayout line;
    line.edges.reserve(static_cast<std::size_t>(text.size()) + 1);
    int x = 0;
    for (qsizetype i = 0, length = 1; i < text.size(); i += length) {
        length = CharacterLength(text, i);
        line.edges.insert(line.edges.end(), static_cast<std::size_t>(length), x);
        const QRectF glyph = length == 1 ? ink.boundingRect(text[i]) : ink.boundingRect(text.mid(i, length));
        if (!glyph.isEmpty()) line.width = std::max(line.width, x + static_cast<int>(std::ceil(glyph.right())));
        x += length == 1 ? metrics.horizontalAdvance(text[i]) : metrics.horizontalAdvance(text.mid(i, length));
    }
    line.edges.push_back(x);
    line.width = std::max(line.width, x);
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
