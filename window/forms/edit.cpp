#include "edit.h"

#include "text_metrics.h"

#include <QEvent>

namespace kvur::forms {
namespace {

// Above and below the text: the sunken border's two pixels and two of
// margin, each a system thin border of one pixel.
constexpr int borderAndMargin = 8;

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void TEdit::AdjustHeight() {
    resize(width(), WindowsLineMetrics(font()).Height() + borderAndMargin);
}

void TEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) AdjustHeight();
    QLineEdit::changeEvent(event);
}

}  // namespace kvur::forms
