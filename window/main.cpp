// kvur: the discriminant of a quadratic equation, in a window.
#include "Unit1.h"
#include "accessibility.h"
#include "decimal_separator.h"
#include "forms/accessible_label.h"
#include "forms/program.h"

int main(int argc, char** argv) {
    kvur::LoadDecimalSeparator();
    kvur::forms::InstallLabelAccessibility();
    return kvur::forms::RunProgram(argc, argv, [](kvur::forms::TApplication& application) {
        application.CreateForm(Form1);
        kvur::DescribeForScreenReaders(*Form1);
    });
}
