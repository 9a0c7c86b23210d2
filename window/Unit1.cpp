#include "Unit1.h"

TForm1* Form1 = nullptr;

void TForm1::Button1Click(QObject*) {}

void TForm1::Button2Click(QObject*) {}
