// SPDX-License-Identifier: MIT
#pragma once
// The module Unit1: the program's one window, TForm1, and Form1, the
// instance that the application creates at start-up and keeps until it ends.
//
// The window's controls and their layout are stored in Unit1.form.json;
// reading it binds each control to the field of its name below, and the
// buttons' OnClick to the handlers of the names it gives.
//
// What each control is for is said here once, below the fields: the
// commands, the copy menu, the screen readers' names, the page (through
// the form data that kvur-web-form writes) and the benchmarks take the
// report, the verdict and the coefficient boxes from there, never by a
// control's name.
#include "window/forms/button.h"
#include "window/forms/edit.h"
#include "window/forms/form.h"
#include "window/forms/label.h"

#include <array>

class TForm1 : public kvur::forms::TForm {
    Q_OBJECT
    Q_PROPERTY(kvur::forms::TLabel* Label1 MEMBER Label1)
    Q_PROPERTY(kvur::forms::TLabel* Label2 MEMBER Label2)
    Q_PROPERTY(kvur::forms::TEdit* Edit1 MEMBER Edit1)
    Q_PROPERTY(kvur::forms::TEdit* Edit2 MEMBER Edit2)
    Q_PROPERTY(kvur::forms::TEdit* Edit3 MEMBER Edit3)
    Q_PROPERTY(kvur::forms::TButton* Button1 MEMBER Button1)
    Q_PROPERTY(kvur::forms::TLabel* Label3 MEMBER Label3)
    Q_PROPERTY(kvur::forms::TButton* Button2 MEMBER Button2)
    Q_PROPERTY(kvur::forms::TLabel* Label4 MEMBER Label4)
    Q_PROPERTY(kvur::forms::TLabel* Label6 MEMBER Label6)
    Q_PROPERTY(kvur::forms::TLabel* Label7 MEMBER Label7)
    Q_PROPERTY(kvur::forms::TLabel* Label8 MEMBER Label8)

public:
    kvur::forms::TLabel* Label1 = nullptr;
    kvur::forms::TLabel* Label2 = nullptr;
    kvur::forms::TEdit* Edit1 = nullptr;
    kvur::forms::TEdit* Edit2 = nullptr;
    kvur::forms::TEdit* Edit3 = nullptr;
    kvur::forms::TButton* Button1 = nullptr;
    kvur::forms::TLabel* Label3 = nullptr;
    kvur::forms::TButton* Button2 = nullptr;
    kvur::forms::TLabel* Label4 = nullptr;
    kvur::forms::TLabel* Label6 = nullptr;
    kvur::forms::TLabel* Label7 = nullptr;
    kvur::forms::TLabel* Label8 = nullptr;

    // A coefficient's box and the letter beside it, which names it.
    struct Coefficient {
        kvur::forms::TEdit* box;
        kvur::forms::TLabel* letter;
    };
    // a, b and c, in this order.
    std::array<Coefficient, 3> coefficients() const { return {{{Edit1, Label6}, {Edit2, Label7}, {Edit3, Label8}}}; }
    // Where Button1Click shows the report and Button2Click the verdict.
    kvur::forms::TLabel* report() const { return Label3; }
    kvur::forms::TLabel* verdict() const { return Label4; }

public slots:
    // The commands of the two buttons; Sender is the button pressed.
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
};

extern TForm1* Form1;
