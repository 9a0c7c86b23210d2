#include "window/forms/edit.h"

#include "window/forms/text_metrics.h"

#include <QEvent>

#include <limits>

namespace kvur::forms {
namespace {

// Above and below the text: the sunken border's two pixels and two of
// margin, each a system thin border of one pixel.
constexpr int borderAndMargin = 8;

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMaxLength(std::numeric_limits<int>::max());  // QLineEdit's own limit is 32767
}

void TEdit::AdjustHeight() {
    resize(width(), WindowsLineMetrics(font()).Height() + borderAndMargin);
}

void TEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) AdjustHeight();
    QLineEdit::changeEvent(event);
}

}  // namespace kvur::forms
