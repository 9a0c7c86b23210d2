#include "window/forms/text_metrics.h"

#include "window/forms/scaling.h"

#include <QFontMetrics>
#include <QRawFont>

namespace kvur::forms {
namespace {

// Offsets of usWinAscent and usWinDescent in the OS/2 table, every version.
constexpr qsizetype winAscentOffset = 74;
constexpr qsizetype winDescentOffset = 76;

int BigEndianUInt16(const QByteArray& table, qsizetype offset) {
    return static_cast<unsigned char>(table[offset]) << 8 | static_cast<unsigned char>(table[offset + 1]);
}

}  // namespace

LineMetrics WindowsLineMetrics(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const int unitsPerEm = static_cast<int>(raw.unitsPerEm());
    if (os2.size() < winDescentOffset + 2 || unitsPerEm <= 0) {
        const QFontMetrics metrics(font);
        return {metrics.ascent(), metrics.descent()};
    }
    const int pixels = font.pixelSize();
    return {MulDivRounded(BigEndianUInt16(os2, winAscentOffset), pixels, unitsPerEm),
            MulDivRounded(BigEndianUInt16(os2, winDescentOffset), pixels, unitsPerEm)};
}

int TextWidth(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    int width = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        width += metrics.horizontalAdvance(text.mid(i, length));
        i += length;
    }
    return width;
}

}  // namespace kvur::forms
