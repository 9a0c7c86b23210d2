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

#include <utility>

namespace kvur {

RootsWindow::RootsWindow(QWidget* parent) : QDialog(parent), rows_(new QFormLayout) {
    setWindowTitle(QStringLiteral("Корни уравнения"));
    setAccessibleName(windowTitle());
    setModal(false);
    coefficients_ = addRow(QStringLiteral("Уравнение"), QStringLiteral("coefficients"));
    roots_ = addRow(QStringLiteral("Корни"), QStringLiteral("roots"));
    exact_ = addRow(QStringLiteral("Точно"), QStringLiteral("exact"));
    working_ = addRow(QStringLiteral("Решение"), QStringLiteral("working"));
    plot_ = new PlotView(this);
    plot_->setObjectName(QStringLiteral("plot"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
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
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    value->setWordWrap(true);
    value->setAccessibleDescription(caption);
    auto* label = new QLabel(caption + u':', this);
    label->setBuddy(value);
    rows_->addRow(label, value);
    return value;
}

void RootsWindow::setRow(QLabel* value, const std::string& text) {
    value->setText(QString::fromStdString(text));
    rows_->setRowVisible(value, !text.empty());
}

void RootsWindow::showSolution(const answer::Solution& solution) {
    answer::Explanation explanation = answer::Explain(solution);
    setRow(coefficients_, explanation.coefficients);
    setRow(roots_, explanation.report.rootsText);
    setRow(exact_, explanation.report.exactNote);
    setRow(working_, explanation.report.working);
    plot_->setPlot(std::move(explanation.plot));
    show();
    raise();
    activateWindow();
}

QString RootsWindow::shownText() const {
    QStringList lines;
    for (const QLabel* value : {coefficients_, roots_, exact_, working_}) {
        if (!value->text().isEmpty()) lines << value->accessibleDescription() + QStringLiteral(": ") + value->text();
    }
    if (!plot_->plot().note.empty()) lines << QString::fromStdString(plot_->plot().note);
    return lines.join(u'\n');
}

}  // namespace kvur
