// SPDX-License-Identifier: MIT
#include "window/copy_results.h"

#include "window/Unit1.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QShortcut>
#include <QStringList>

namespace kvur {
namespace {

QString ShownResults(const TForm1& form) {
    QStringList lines;
    for (const forms::TLabel* result : {form.report(), form.verdict()}) {
        if (!result->caption().isEmpty()) lines << result->caption();
    }
    return lines.join(u'\n');
}

void CopyShownResults(const TForm1& form) {
    const QString shown = ShownResults(form);
    // Setting an empty text would wipe what the user had copied elsewhere.
    if (!shown.isEmpty()) QGuiApplication::clipboard()->setText(shown);
}

}  // namespace

void OfferResultsForCopying(TForm1& form) {
    form.report()->offerCopy();
    form.verdict()->offerCopy();
    for (forms::TButton* button : form.client()->findChildren<forms::TButton*>()) {
        auto* copy = new QShortcut(QKeySequence::Copy, button);
        // The shortcut answers only while its own button has the focus. With a wider context the
        // same keys would belong to several shortcuts at once, which Qt reports as ambiguous
        // instead of activating one.
        copy->setContext(Qt::WidgetShortcut);
        // The captions are read at the key press, so the form must outlive its buttons'
        // connections.
        QObject::connect(copy, &QShortcut::activated, button, [&form] { CopyShownResults(form); });
    }
}

}  // namespace kvur
