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
double DiscriminantOf(const kvur::forms::TEdit* a, const kvur::forms::TEdit* b, const kvur::forms::TEdit* c,
                      char separator) {
    return kvur::ComputeDiscriminant(kvur::ReadCoefficients(TextOf(a), TextOf(b), TextOf(c), separator));
}

}  // namespace

// The report is made of the texts as they stand in the boxes, read again
// once the numbers are read: b (for both of its places), a, c.
void TForm1::Button1Click(QObject*) {
    const char separator = kvur::forms::ProgramDecimalSeparator();
    const double d = DiscriminantOf(Edit1, Edit2, Edit3, separator);
    const std::string b = TextOf(Edit2);
    const std::string a = TextOf(Edit1);
    const std::string c = TextOf(Edit3);
    Label3->SetCaption(QString::fromStdString(kvur::DiscriminantReport(a, b, c, d, separator)));
}

void TForm1::Button2Click(QObject*) {
    const double d = DiscriminantOf(Edit1, Edit2, Edit3, kvur::forms::ProgramDecimalSeparator());
    Label4->SetCaption(QString::fromStdString(kvur::RootVerdict(d)));
}
