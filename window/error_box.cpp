#include "error_box.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>

#include "elide.h"

namespace kvur {
namespace {

// Lines no wider than `width` pixels in `font`, joined by line breaks; the
// text's own line breaks stay.
QString BrokenIntoLines(const QString& text, const QFont& font, int width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        if (paragraph.isEmpty()) lines << QString();
    }
    return lines.join(u'\n');
}

// The box grows its text to half the screen at most before it wraps; the
// lines leave room beside them for the icon and the margins.
int LineWidth(const QWidget* owner) {
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    const int halfScreen = screen->availableGeometry().width() / 2;
    return std::max(100, std::min(halfScreen, 500) - 120);
}

}  // namespace

void ShowErrorBox(QWidget* owner, const QString& caption, std::string_view text) {
    QMessageBox box(QMessageBox::Critical, caption, QString(), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    const std::string drawn = ElideMiddle(text, MaxDrawnMessageCharacters);
    box.setText(BrokenIntoLines(QString::fromStdString(drawn), box.font(), LineWidth(owner)));
    box.exec();
}

}  // namespace kvur
