// SPDX-License-Identifier: MIT
#include "window/roots_window.h"

#include "answer/explanation.h"
#include "window/plot_view.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QVBoxLayout>

#include <iterator>
#include <string_view>
#include <utility>

namespace kvur {
namespace {

// Builds a dialog with one label for each explanation row above a plot, and refills it for each
// solution. The constructor creates the rows through addRow, showSolution sets their texts and the
// plot, and shownText reads both back for the clipboard, so the widgets themselves hold the state.
QString TextOf(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

RootsWindow::RootsWindow(QWidget* parent) : QDialog(parent), rows_(new QFormLayout) {
    setWindowTitle(TextOf(answer::kExplanationTitle));
    setAccessibleName(windowTitle());
    setModal(false);
    // In the rows' order.
    QLabel** const values[] = {&coefficients_, &roots_, &exact_, &working_};
    // A row added to kExplanationRows without a label here fails to compile; a changed order does
    // not, and would put texts under the wrong captions.
    static_assert(std::size(values) == answer::kExplanationRows.size());
    for (std::size_t i = 0; i < answer::kExplanationRows.size(); ++i) {
        const answer::ExplanationRow& row = answer::kExplanationRows[i];
        *values[i] = addRow(TextOf(row.caption), TextOf(row.part));
    }
    plot_ = new PlotView(this);
    plot_->setObjectName(QStringLiteral("plot"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    // Close has the reject role, so the button ends in reject, as Escape does. That hides the
    // dialog without deleting it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows_);
    layout->addWidget(plot_, 1);
    layout->addWidget(buttons);
    // A label with a selection copies it itself, before this shortcut.
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, [this] { QGuiApplication::clipboard()->setText(shownText()); });
}

QLabel* RootsWindow::addRow(const QString& caption, const QString& name) {
    auto* value = new QLabel(this);
    value->setObjectName(name);
    // Keeps QLabel from guessing that a text is rich text and reading it as markup.
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    value->setWordWrap(true);
    // shownText takes the caption from here when it builds the copied lines.
    value->setAccessibleDescription(caption);
    auto* label = new QLabel(caption + u':', this);
    label->setBuddy(value);
    rows_->addRow(label, value);
    return value;
}

void RootsWindow::setRow(QLabel* value, const std::string& text) {
    value->setText(QString::fromStdString(text));
    // Hides the caption together with the value, since both belong to one row of the form layout.
    rows_->setRowVisible(value, !text.empty());
}

void RootsWindow::showSolution(const answer::Solution& solution) {
    answer::Explanation explanation = answer::Explain(solution);
    setRow(coefficients_, explanation.coefficients);
    setRow(roots_, explanation.report.rootsText);
    setRow(exact_, explanation.report.exactNote);
    setRow(working_, explanation.report.working);
    plot_->setPlot(std::move(explanation.plot));
    // show alone would not bring forward a window that is already open, hence the two calls after
    // it.
    show();
    raise();
    activateWindow();
}

QString RootsWindow::shownText() const {
    QStringList lines;
    for (const QLabel* value : {coefficients_, roots_, exact_, working_}) {
        // Goes by the text, not by visibility, and gives lines such as "caption: x₁ = -3; x₂ =
        // -2". The plot's note follows without a caption.
        if (!value->text().isEmpty()) lines << value->accessibleDescription() + QStringLiteral(": ") + value->text();
    }
    if (!plot_->plot().note.empty()) lines << QString::fromStdString(plot_->plot().note);
    return lines.join(u'\n');
}

}  // namespace kvur
