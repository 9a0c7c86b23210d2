// SPDX-License-Identifier: MIT
#include "window/forms/error_box.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>

#include "text/failure_text.h"
#include "window/forms/accessible_window.h"

namespace kvur::forms {
namespace {

// `word` in pieces no wider than `width` pixels in `font`, one to a line.
QString BrokenWord(const QString& word, const QFont& font, int width) {
    QTextLayout layout(word, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    QStringList pieces;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        pieces << word.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return pieces.join(u'\n');
}

// The box wraps its text at blanks by itself; a word wider than a line it
// would cut off at its edge, so such a word is broken here.
QString WithLongWordsBroken(const QString& text, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    QStringList words = text.split(u' ');
    for (QString& word : words) {
        if (metrics.horizontalAdvance(word) > width) word = BrokenWord(word, font, width);
    }
    return words.join(u' ');
}

// The box grows to half the screen, 500 pixels at most, before it wraps
// its text; a line leaves room beside it for the icon and the margins.
int LineWidth(const QWidget* owner) {
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    const int halfScreen = screen->availableGeometry().width() / 2;
    return std::max(100, std::min(halfScreen, 500) - 120);
}

}  // namespace

void ShowErrorBox(QWidget* owner, const QString& caption, std::string_view message) {
    QMessageBox box(QMessageBox::Critical, caption, QString(), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    const std::string drawn = ErrorBoxText(message);
    box.setText(WithLongWordsBroken(QString::fromStdString(drawn), box.font(), LineWidth(owner)));
    const QString text = QString::fromStdString(WithFullStop(message));
    OfferMessageText(box, text);
    const QShortcut copy(QKeySequence::Copy, &box, [&text] { QGuiApplication::clipboard()->setText(text); });
    box.exec();
}

}  // namespace kvur::forms
