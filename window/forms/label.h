// SPDX-License-Identifier: MIT
#pragma once
// TLabel: static text on the form's background. It takes no focus and draws
// no background of its own, so the form's colour shows behind its text; the
// text starts at the top-left corner, on one line.
//
// Its size follows its caption: as wide as the text and one line high in its
// font (Windows metrics, see text_metrics.h); an empty caption measures one
// space. The left and top edges stay, so it grows and shrinks to the right
// and downwards. Tahoma at 29 px: "" → 9 × 35, "D=5*5-4*1*6=1" → 216 × 35.
//
// A caption of more than MaxDrawnCaptionCharacters is drawn, and measured,
// shortened in its middle (elided_text.h); caption() is still the whole text. Drawn
// whole, a report of megabytes would be wider than a widget can be (Qt's
// limit is 16777215 pixels, so its end could never be scrolled to) and
// would take seconds to measure and to paint.
//
// A label that offers its caption for copying (offerCopy) has a context
// menu with one item, «Копировать», which puts the whole caption on the
// clipboard; the drawing's shortening is never copied. Actions offered
// with offerAction follow it in the menu, in the order offered. The menu
// takes no focus from the window, and the label stays out of the tab order.
#include "window/forms/text_metrics.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <vector>

class QAction;

namespace kvur::forms {

inline constexpr std::size_t MaxDrawnCaptionCharacters = 100000;

class TLabel : public QWidget {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent);

    const QString& caption() const { return caption_; }
    // Whether the caption is drawn whole, not shortened.
    bool drawnWhole() const { return drawn_.size() == caption_.size(); }
    // Where each UTF-16 unit of what is drawn starts, from the label's left
    // edge, and where the last one ends.
    const std::vector<int>& edges() const { return edges_; }
    // A text equal to the caption changes nothing; another one is shown and
    // the label sized anew, and what its old bounds covered is repainted.
    void setCaption(const QString& caption);
    const QColor& textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    // Sizes the label to its caption in its font.
    void fitToCaption();
    void offerCopy() { copyOffered_ = true; }
    // Adds `action` (kept by its owner) to the copy menu, after «Копировать».
    void offerAction(QAction* action) { offeredActions_.push_back(action); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString caption_;
    QString drawn_;           // the caption as drawn
    std::vector<int> edges_;  // where each UTF-16 unit of drawn_ is drawn, and its end
    QColor textColor_;
    LineMetrics line_;
    bool copyOffered_ = false;
    std::vector<QAction*> offeredActions_;
};

}  // namespace kvur::forms
