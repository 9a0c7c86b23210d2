// SPDX-License-Identifier: MIT
// The box's view: the chunks of the text laid out, the painting, the caret's
// blink, the scrolling that keeps the caret in view, and the positions of
// points and the points of positions.
#include "window/forms/edit.h"

#include "window/forms/edit_internal.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <optional>

namespace kvur::forms {
using edit_internal::firstChunk;
using edit_internal::Length;
using edit_internal::mostChunk;

namespace {

// Between the frame's inside and the text, as QLineEdit leaves it.
constexpr int horizontalMargin = 2;
constexpr int verticalMargin = 1;

// Characters that a line cannot show drawn as spaces, as QLineEdit draws them.
QString Displayed(QStringView text) {
    QString shown = text.toString();
    for (QChar& c : shown) {
        // Each replacement is one character for one, so a position in the shown text is the same
        // position in the box's text; dropping or expanding a character here would put the caret
        // and the selection out of place.
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == QChar::ObjectReplacementCharacter) {
            c = u' ';
        }
    }
    return shown;
}

}  // namespace

// A stretch of the text laid out as one line, with the sums that turn text positions into layout
// indexes and back. The two differ only past a preedit text, which stands in the layout but not in
// the text. The line refers into the layout, so the two must live and move together.
struct TEdit::Chunk {
    int start = 0;
    int length = 0;
    int preeditAt = -1;  // where the preedit text stands in the layout, or -1
    int preeditLength = 0;
    int preeditCursor = 0;
    std::unique_ptr<QTextLayout> layout;
    QTextLine line;

    int End() const { return start + length; }
    qreal Width() const { return line.naturalTextWidth(); }
    // The layout's position of the text's `position`, past the preedit text.
    int Index(int position) const {
        // With start 10 and a preedit text of 2 characters at 3, position 13 is index 3, before
        // the preedit text, and position 14 is index 6, after it.
        const int index = position - start;
        return preeditAt >= 0 && index > preeditAt ? index + preeditLength : index;
    }
    // The text's position of the layout's `index`; inside the preedit
    // text, where it stands.
    int Position(int index) const {
        // The reverse of Index(): in the same chunk, index 6 gives 14, while index 5, inside the
        // preedit text, gives max(3, 3), hence 13.
        if (preeditAt >= 0 && index > preeditAt) index = std::max(preeditAt, index - preeditLength);
        return start + index;
    }
    qreal X(int position) const { return line.cursorToX(Index(position)); }
    // Where the caret at `position` is drawn: in the preedit text, at its cursor.
    int CaretIndex(int position) const {
        return preeditAt >= 0 && position - start == preeditAt ? preeditAt + preeditCursor : Index(position);
    }
    qreal CaretX(int position) const { return line.cursorToX(CaretIndex(position)); }
};

// The view.

QRect TEdit::textRect() const {
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    const QRect inside = contents.adjusted(horizontalMargin, verticalMargin, -horizontalMargin, -verticalMargin);
    const int height = fontMetrics().height();
    // The line is centred by height, an odd pixel going above it: 20 pixels inside for a line of
    // 17 leave (3 + 1) / 2 = 2 above and 1 below.
    return {inside.left(), inside.top() + (inside.height() - height + 1) / 2, inside.width(), height};
}

namespace {

void LayOut(QTextLayout& layout, const QFont& font, Qt::LayoutDirection direction) {
    layout.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    // Without this flag the natural width leaves out spaces at the end, and Width(), on which the
    // chunk sizes and the scrolling rest, would fall short of the caret after them.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    // The line is given no width, so this one line takes the whole chunk.
    layout.createLine();
    layout.endLayout();
}

}  // namespace

TEdit::Chunk TEdit::layOutFrom(int start, int width) const {
    const int length = Length(text());
    start = std::clamp(start, 0, length);
    for (qsizetype count = firstChunk;; count *= 2) {
        int end = static_cast<int>(std::min<qsizetype>(length, start + count));
        // A surrogate pair is not split between chunks, so a chunk can be mostChunk + 1 characters
        // long; xOf() allows for that one more.
        if (end < length && text().at(end).isLowSurrogate()) ++end;
        Chunk chunk = layOutBetween(start, end);
        if (end >= length || chunk.Width() > width || count >= mostChunk) return chunk;
    }
}

TEdit::Chunk TEdit::layOutBetween(int start, int end) const {
    Chunk chunk;
    chunk.start = start;
    chunk.length = end - start;
    chunk.layout = std::make_unique<QTextLayout>(Displayed(QStringView(text()).mid(start, end - start)));
    // Both ends count: a caret at the very edge of a chunk still brings its preedit text into it.
    if (!preedit_.isEmpty() && cursorPosition() >= start && cursorPosition() <= end) {
        chunk.preeditAt = cursorPosition() - start;
        chunk.preeditLength = Length(preedit_);
        chunk.preeditCursor = preeditCursor_;
        chunk.layout->setPreeditArea(chunk.preeditAt, preedit_);
        // The formats count from the start of the preedit text and the layout's from its own, so a
        // copy is moved on by preeditAt; moving the member itself would add up with every layout.
        QList<QTextLayout::FormatRange> formats = preeditFormats_;
        for (QTextLayout::FormatRange& format : formats) format.start += chunk.preeditAt;
        chunk.layout->setFormats(formats);
    }
    LayOut(*chunk.layout, font(), layoutDirection());
    // Taken only now, as the layout has no line until LayOut() has run.
    chunk.line = chunk.layout->lineAt(0);
    return chunk;
}

// The mirror of layOutFrom(): the end is fixed and the start goes back, 64 characters, then 128
// and so on, until the text before `end` fills `width`.
TEdit::Chunk TEdit::layOutBefore(int end, int width) const {
    for (qsizetype count = firstChunk;; count *= 2) {
        int start = static_cast<int>(std::max<qsizetype>(0, end - count));
        if (start > 0 && text().at(start).isLowSurrogate()) --start;
        Chunk chunk = layOutBetween(start, end);
        if (start == 0 || chunk.X(end) >= width || count >= mostChunk) return chunk;
    }
}

int TEdit::positionAt(int x) const {
    const int offset = x - textRect().left() + shift_;
    if (offset >= 0) {
        const Chunk chunk = layOutFrom(origin_, offset + 1);
        return chunk.Position(chunk.line.xToCursor(offset));
    }
    // Left of the first character in view, the text is measured back from origin_: with origin_ at
    // 70 in this chunk, an offset of −30 asks for the character edge nearest 40.
    const Chunk chunk = layOutBefore(origin_, -offset);
    return chunk.Position(chunk.line.xToCursor(chunk.X(origin_) + offset));
}

std::optional<int> TEdit::xOf(int position) const {
    // Outside the most that the view lays out from its first character: out
    // of view, known without laying anything out.
    if (position < origin_ || position - origin_ > mostChunk + 1) return std::nullopt;
    const QRect text = textRect();
    const Chunk chunk = layOutFrom(origin_, shift_ + text.width());
    if (position > chunk.End()) return std::nullopt;
    const int x = qRound(chunk.CaretX(position)) - shift_;
    if (x < 0 || x > text.width()) return std::nullopt;
    return text.left() + x;
}

QRect TEdit::cursorRect() const {
    const std::optional<int> x = xOf(cursorPosition());
    if (!x) return {};
    const QRect text = textRect();
    const int width = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    // Four pixels to spare on either side of the caret: at 50 with a width of 1, the rectangle
    // runs from 46 and is 9 wide.
    return {*x - 4, text.top(), width + 8, text.height()};
}

// The caret in view: where it has gone left of the view, at its left edge;
// right of it, at its right edge; and no room left empty on the right
// while the text is scrolled.
void TEdit::scrollToCursor() {
    const int width = textRect().width();
    if (cursorPosition() < origin_) {
        origin_ = cursorPosition();
        shift_ = 0;
    } else {
        const Chunk chunk = layOutFrom(origin_, shift_ + width);
        // A caret beyond the chunk has no place in its layout; `width` stands for it, which is
        // over width - 1 and so leads to alignRight().
        const int x = cursorPosition() > chunk.End() ? width : qRound(chunk.CaretX(cursorPosition())) - shift_;
        // This happens when the caret stands at origin_ while shift_ hides part of that character:
        // a shift of 5 gives −5.
        if (x < 0) {
            origin_ = cursorPosition();
            shift_ = 0;
        } else if (x > width - 1) {
            alignRight(cursorPosition());
        }
    }
    if (origin_ == 0 && shift_ == 0) return;
    const Chunk shown = layOutFrom(origin_, shift_ + width);
    // After a removal or a widening, the text's end may stand short of the right edge; it is drawn
    // back there, which shows more of the text on the left.
    if (shown.End() == Length(text()) && qRound(shown.Width()) - shift_ < width - 1) alignRight(Length(text()));
}

// Sets origin_ and shift_ so that `position` falls on the last pixel column of the view, kept for
// the caret.
void TEdit::alignRight(int position) {
    const int width = textRect().width() - 1;
    const Chunk chunk = layOutBefore(position, width);
    const qreal right = chunk.CaretX(position);
    if (right <= width) {
        origin_ = chunk.start;
        shift_ = 0;
        if (chunk.start == 0) return;
    }
    const qreal left = right - width;
    // The character under `left` is wanted, not the nearest edge, which could lie to its right.
    // With `right` 130 and `width` 99, `left` is 31; a character that starts at 28 becomes
    // origin_, with a shift of 3.
    const int index = chunk.line.xToCursor(left, QTextLine::CursorOnCharacter);
    origin_ = chunk.Position(index);
    shift_ = std::max(0, qRound(left - chunk.X(origin_)));
}

void TEdit::startBlinking() {
    // Each call shows the caret and starts the interval afresh, so it stays visible while keys
    // follow one another.
    cursorShown_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time is a whole cycle, on and off: 1000 ms toggles the caret every 500. Below 2
    // the half would be 0, so the timer stops and the caret stays lit.
    if (hasFocus() && flash >= 2) {
        blink_.start(flash / 2, this);
    } else {
        blink_.stop();
    }
}

// After a change of the text, the caret or the selection.
void TEdit::changeShown() {
    scrollToCursor();
    startBlinking();
    update();
}

void TEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blink_.timerId()) {
        cursorShown_ = !cursorShown_;
        update(cursorRect());
    } else if (event->timerId() == tripleClick_.timerId()) {
        // The timer would go on firing; one event is all that is wanted of it.
        tripleClick_.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

void TEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect text = textRect();
    painter.setClipRect(text.adjusted(-horizontalMargin, 0, horizontalMargin, 0));
    const Chunk chunk = layOutFrom(origin_, shift_ + text.width() + font().pixelSize());
    // The baseline is set by the box's own font: if a fallback font gives the line an ascent of 15
    // against 12, the layout starts 3 pixels higher and the text does not jump.
    const QPointF at(text.left() - shift_, text.top() + fontMetrics().ascent() - chunk.line.ascent());
    QList<QTextLayout::FormatRange> selections;
    if (hasSelectedText() && hasFocus() && selectionEnd() > chunk.start && selectionBegin() < chunk.End()) {
        QTextLayout::FormatRange selection;
        // The selection is cut to the chunk: 90 to 110 over a chunk from 100 to 164 gives start 0
        // and length 10. Index() also counts in a preedit text that lies between.
        selection.start = chunk.Index(std::max(selectionBegin(), chunk.start));
        selection.length = chunk.Index(std::min(selectionEnd(), chunk.End())) - selection.start;
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selection);
    }
    painter.setPen(palette().color(QPalette::Text));
    chunk.layout->draw(&painter, at, selections);
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    const int cursor = cursorPosition();
    if (hasFocus() && cursorShown_ && preeditCursorShown_ && cursor >= chunk.start && cursor <= chunk.End()) {
        chunk.layout->drawCursor(&painter, at, chunk.CaretIndex(cursor), cursorWidth);
    }
    // The drop position is drawn without focus and without blinking, and by Index(), not by the
    // cursor inside a preedit text.
    if (dropCursor_ && *dropCursor_ >= chunk.start && *dropCursor_ <= chunk.End()) {
        chunk.layout->drawCursor(&painter, at, chunk.Index(*dropCursor_), cursorWidth);
    }
}

void TEdit::changeEvent(QEvent* event) {
    // No chunk is kept between calls, so a new font leaves no old layout to throw away.
    if (event->type() == QEvent::FontChange) fitHeightToFont();
    QWidget::changeEvent(event);
}

void TEdit::resizeEvent(QResizeEvent* event) {
    // A narrower box can leave the caret out of view, and a wider one can leave room empty on the
    // right; both are put right here.
    scrollToCursor();
    QWidget::resizeEvent(event);
}

}  // namespace kvur::forms
