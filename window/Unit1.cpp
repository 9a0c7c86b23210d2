// SPDX-License-Identifier: MIT
#include "window/Unit1.h"

#include "answer/solve_equation.h"
#include "window/forms/application.h"

#include <string>

TForm1* Form1 = nullptr;

namespace {

std::string TextOf(const kvur::forms::TEdit* edit) { return edit->text().toStdString(); }

// The texts of the boxes a, b and c, read in this order: the first that is
// not a number is the one the command fails on.
struct BoxTexts {
    explicit BoxTexts(const TForm1& form) {
        const auto [boxA, boxB, boxC] = form.coefficients();
        a = TextOf(boxA.box);
        b = TextOf(boxB.box);
        c = TextOf(boxC.box);
    }
    kvur::answer::Solution Solve(char separator) const { return kvur::answer::SolveEquation(a, b, c, separator); }

    std::string a, b, c;
};

}  // namespace

// The report is made of the texts as they stand in the boxes, read again
// once the numbers are read: b (for both of its places), a, c.
void TForm1::Button1Click(QObject*) {
    const BoxTexts read(*this);
    const kvur::answer::Solution solution = read.Solve(kvur::forms::ProgramDecimalSeparator());
    const auto [a, b, c] = coefficients();
    const std::string bText = TextOf(b.box);
    const std::string aText = TextOf(a.box);
    const std::string cText = TextOf(c.box);
    std::string text;
    solution.WithTexts(aText, bText, cText).WriteReport([&text](std::string_view piece) { text += piece; });
    report()->setCaption(QString::fromStdString(text));
}

void TForm1::Button2Click(QObject*) {
    const BoxTexts read(*this);
    verdict()->setCaption(QString::fromUtf8(read.Solve(kvur::forms::ProgramDecimalSeparator()).Verdict()));
}
