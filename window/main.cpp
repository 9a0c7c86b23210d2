// kvur: the discriminant of a quadratic equation, in a window.
#include "Unit1.h"
#include "decimal_separator.h"
#include "forms/program.h"

int main(int argc, char** argv) {
    kvur::LoadDecimalSeparator();
    return kvur::forms::RunProgram(argc, argv, [](kvur::forms::TApplication& application) {
        application.CreateForm(Form1);
    });
}
