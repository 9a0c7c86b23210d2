// SPDX-License-Identifier: MIT
#pragma once
// TApplication: the program's application object, one per process. It owns
// the forms it creates; the first of them is the main window, whose closing
// ends the message loop. Its icon, MAINICON from the resources, is shown by
// every window of the program and by its task-bar entry.
//
// Its title, formed once from the executable's file name
// (application_title.h), names the program's task-bar entry: it is both
// names in each window's WM_CLASS (unless -name or RESOURCE_NAME gives the
// first) and the window's icon name, while the title bar shows the form's
// caption. Error boxes are captioned with it. Qt falls back to the
// executable's file name wherever a name is empty; so Qt is handed the
// title as the program's first argument, and an empty title (the program
// ".hidden") stays empty everywhere. The desktop file's id, KVUR_APP_ID,
// is the application id a Wayland compositor matches with the menu entry.
//
// The program's text settings come from the user's locale, which Linux
// fixes when the process starts: the program's one decimal separator is
// read when the application object is made, and again whenever Qt reports
// that the system's locale has changed (QEvent::LocaleChange).
#include "window/forms/form.h"

#include <QApplication>
#include <QScreen>

#include <memory>
#include <string>
#include <vector>

namespace kvur::forms {

class TApplication : public QApplication {
    Q_OBJECT

public:
    // Qt's own arguments are taken out of argc and argv, as by QApplication.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Creates a form of class Form from its stored description and keeps it
    // until the application ends; `reference` points at it from then on.
    // The failures of TForm::readDescription leave `reference` untouched.
    template <class Form>
    void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        form->readDescription();
        reference = form.get();
        Adopt(std::move(form));
    }

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
    const QString& Title() const { return title_; }
    // The program's decimal separator, for every number it reads or writes.
    char DecimalSeparator() const { return decimalSeparator_; }

    // Shows the main window and handles messages until it is closed; then 0.
    int Run();
    // Shows the main window and makes it the active one.
    void ShowMainForm();

protected:
    bool event(QEvent* event) override;

private:
    struct QtArguments;
    static QtArguments& TitledArguments(int argc, char** argv);
    TApplication(int& argc, char** argv, QtArguments& qtArguments);
    void Adopt(std::unique_ptr<TForm> form);

    QString title_;
    char decimalSeparator_;
    std::vector<std::unique_ptr<TForm>> forms_;
};

// The running program's decimal separator: its application object's; under
// another application object (a test's), the locale's as it is now.
char ProgramDecimalSeparator();

// The form's own resolution scaling (scaling.h) stands in for Qt's: without
// this, Qt would report 96 pixels per inch on a 120 dpi screen and magnify
// every window, frame and all, by 1.25. Qt's factor QT_SCALE_FACTOR would
// magnify them too, the window's place and outer size included, so it is
// taken from Qt and given to the form: the window keeps its stored place
// and size in the screen's pixels, and its controls are laid out as on a
// screen of the resolution times the factor (FormResolution), as Xft.dpi
// lays them out; the text of the error box and the menus, in the
// application's font, grows by the factor too. A user's
// QT_ENABLE_HIGHDPI_SCALING still wins, and leaves QT_SCALE_FACTOR to Qt.
// Called before the application object is created.
void UseFormScaling();

// The resolution a form description is fitted to on `screen`: its pixels
// per inch times the factor UseFormScaling took, rounded.
//   96 dpi, QT_SCALE_FACTOR=2 → 192    96 dpi, 1.5 → 144    120 dpi, none → 120
int FormResolution(const QScreen& screen);

}  // namespace kvur::forms
