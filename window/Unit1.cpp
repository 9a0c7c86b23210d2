// SPDX-License-Identifier: MIT
#include "window/Unit1.h"

#include "evaluation/discriminant.h"
#include "evaluation/report.h"
#include "window/forms/application.h"

TForm1* Form1 = nullptr;

namespace {

std::string TextOf(const kvur::forms::TEdit* edit) { return edit->text().toStdString(); }

// D of the coefficients as the three boxes hold them, read in the order a,
// b, c; the first text that is not a number ends the command with its
// failure.
double DiscriminantOf(const TForm1& form, char separator) {
    const auto [a, b, c] = form.coefficients();
    return kvur::ComputeDiscriminant(kvur::ReadCoefficients(TextOf(a.box), TextOf(b.box), TextOf(c.box), separator));
}

}  // namespace

// The report is made of the texts as they stand in the boxes, read again
// once the numbers are read: b (for both of its places), a, c.
void TForm1::Button1Click(QObject*) {
    const char separator = kvur::forms::ProgramDecimalSeparator();
    const double d = DiscriminantOf(*this, separator);
    const auto [a, b, c] = coefficients();
    const std::string bText = TextOf(b.box);
    const std::string aText = TextOf(a.box);
    const std::string cText = TextOf(c.box);
    report()->setCaption(QString::fromStdString(kvur::DiscriminantReport(aText, bText, cText, d, separator)));
}

void TForm1::Button2Click(QObject*) {
    const double d = DiscriminantOf(*this, kvur::forms::ProgramDecimalSeparator());
    verdict()->setCaption(QString::fromStdString(kvur::RootVerdict(d)));
}
