// SPDX-License-Identifier: MIT
// Reading stored form descriptions: what a description binds by name, how
// it is scaled when the stored text height is not the measured one, and
// every way a description can fail start-up, up to the "Application Error"
// box and the exit code. Also the decimal separator read again when the
// system's locale changes.
#include "tests/window/window_test.h"
#include "window/forms/application_error.h"
#include "window/forms/form_errors.h"
#include "window/forms/form_reader.h"
#include "window/forms/program.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>

using namespace kvur::forms;

// A form of its own, described in TFormProbe.form.json.
class TFormProbe : public TForm {
    Q_OBJECT
    Q_PROPERTY(kvur::forms::TButton* Probe MEMBER Probe)

public:
    // Null until a form is read. The Q_PROPERTY above exposes it under its name to the meta-object
    // system, and its type matters too: a stored control called Probe of class TLabel is refused.
    TButton* Probe = nullptr;
    // One entry a click, so comparing the whole list checks both who sent the click and that it
    // came just once.
    QList<QObject*> senders;

public slots:
    // A slot, so that a description can name it as text in "OnClick".
    void ProbeClick(QObject* Sender) { senders.append(Sender); }
};

// A form class that has no description.
class TFormMissing : public TForm {
    Q_OBJECT
};

// Qt Test runs these slots in the order declared, and calls a slot ending in _data first to fill
// the rows for the one it is named after.
class DescriptionTest : public QObject {
    Q_OBJECT

private slots:
    void bindsByName();
    void scalesByMeasuredTextHeight();
    void failures_data();
    void failures();
    void missingDescription();
    void applicationErrorText_data();
    void applicationErrorText();
    void failedStartUpShowsApplicationError();
    void localeChangeReadsSeparatorAgain();
};

void DescriptionTest::bindsByName() {
    TFormProbe* form = nullptr;
    Application().CreateForm(form);
    QVERIFY(form->Probe != nullptr);
    QCOMPARE(form->Probe->text(), QStringLiteral("Go"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Probe"));
    // TFormProbe has no property called Unbound, so this control is reached as a child of the
    // client area; having no field for it is not a failure.
    auto* unbound = form->client()->findChild<TEdit*>(QStringLiteral("Unbound"));
    QVERIFY(unbound != nullptr);
    QCOMPARE(unbound->text(), QStringLiteral("typed"));

    // TabOrder, not the stored order: the edit box takes the first focus.
    form->show();
    form->activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // can be checked only after this wait.
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), unbound);
    QTest::mouseClick(form->Probe, Qt::LeftButton);
    QCOMPARE(form->senders, QList<QObject*>({form->Probe}));
    form->close();
}

void DescriptionTest::scalesByMeasuredTextHeight() {
    // Stored with a text height of 10, read where "0" measures 13: every
    // control grows by 13/10 even at the stored resolution.
    TFormProbe* form = nullptr;
    Application().CreateForm(form);
    // At another resolution a second factor would join the 13/10, and the numbers below would not
    // hold.
    if (qRound(form->screen()->logicalDotsPerInchY()) != 96) QSKIP("needs a 96 dpi screen");
    // 10, 20, 30 and 40, each times 13/10.
    QCOMPARE(form->Probe->geometry(), QRect(13, 26, 39, 52));
    QCOMPARE(form->Probe->font().pixelSize(), 11);  // the form's font: ParentFont by default
}

void DescriptionTest::failures_data() {
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<QString>("message");
    // Left open after a comma: each row that uses it adds one last property and the closing brace,
    // so that property alone decides the failure.
    const QByteArray head = R"({"object": "FormProbe", "class": "TFormProbe", )";
    // The text is 11 bytes long, so offset 11 is its end, where the parser still wanted a value.
    QTest::newRow("not JSON") << QByteArray("{\"object\": ") << "Error reading form description: unterminated object at offset 11";
    QTest::newRow("no name") << QByteArray(R"({"class": "TFormProbe"})")
                             << "Error reading form description: an object without a name or class";
    QTest::newRow("bad value") << head + R"("Left": "x"})" << "Error reading FormProbe.Left: Invalid property value";
    QTest::newRow("fraction") << head + R"("Top": 1.5})" << "Error reading FormProbe.Top: Invalid property value";
    // Here the name itself is unknown; in the "unknown colour" row the property exists and its
    // value is refused, which gives the other message.
    QTest::newRow("unknown property") << head + R"("Colour": "clRed"})"
                                      << "Error reading FormProbe.Colour: Property Colour does not exist";
    QTest::newRow("a font style") << head + R"("Font.Style": ["fsBold"]})"
                                  << "Error reading FormProbe.Font.Style: Invalid property value";
    QTest::newRow("unknown colour") << head + R"("Color": "clPink"})"
                                    << "Error reading FormProbe.Color: Invalid property value";
    QTest::newRow("controls not a list") << head + R"("controls": 3})"
                                         << "Error reading FormProbe.controls: Invalid property value";
    // A failure in a nested control is reported under that control's own name, without the form's
    // in front.
    QTest::newRow("unknown class") << head + R"("controls": [{"object": "Memo1", "class": "TMemo"}]})"
                                   << "Error reading Memo1: Class TMemo not found";
    QTest::newRow("missing handler")
        << head + R"("controls": [{"object": "Probe", "class": "TButton", "OnClick": "Missing"}]})"
        << "Error reading Probe.OnClick: Invalid property value";
    // ProbeClick does exist in the form, so what is refused is the event on a label and not the
    // handler's name.
    QTest::newRow("OnClick of a label")
        << head + R"("controls": [{"object": "Hint", "class": "TLabel", "OnClick": "ProbeClick"}]})"
        << "Error reading Hint.OnClick: Invalid property value";
    // The message gives the form's class, not its object name, and the control's class with its
    // namespace.
    QTest::newRow("field of another class") << head + R"("controls": [{"object": "Probe", "class": "TLabel"}]})"
                                            << "Error reading Probe: Field Probe of TFormProbe is not a "
                                               "kvur::forms::TLabel";
}

void DescriptionTest::failures() {
    QFETCH(QByteArray, description);
    QFETCH(QString, message);
    TFormProbe form;
    try {
        // Parsing and reading share one try block, because the "not JSON" row fails in the first
        // and must arrive as the same EReadError.
        ReadForm(form, ParseFormDescription(description), 96);
        QFAIL("read without a failure");
    } catch (const EReadError& failure) {
        QCOMPARE(QString::fromStdString(failure.what()), message);
        QCOMPARE(failure.ClassName(), "EReadError");
        QVERIFY(failure.Address() != nullptr);
    }
}

void DescriptionTest::missingDescription() {
    TFormMissing* form = nullptr;
    try {
        Application().CreateForm(form);
        QFAIL("created without a description");
    } catch (const EResNotFound& failure) {
        QCOMPARE(QString::fromStdString(failure.what()), QStringLiteral("Resource TFormMissing not found"));
    }
    // The caller's pointer stays null when creation throws, so no half-read form is left in it.
    QCOMPARE(form, nullptr);
}

void DescriptionTest::applicationErrorText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("full stop added") << "Resource TForm1 not found" << "Resource TForm1 not found.";
    QTest::newRow("full stop kept") << "Out of memory." << "Out of memory.";
    QTest::newRow("after other marks") << "Why?" << "Why?.";
    // An empty message gets no full stop: the text then ends with the line break after the
    // address.
    QTest::newRow("empty") << "" << "";
}

void DescriptionTest::applicationErrorText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    // A fixed number, so that the whole text can be compared.
    const auto* address = reinterpret_cast<const void*>(0x4a2b10);
    QCOMPARE(ApplicationErrorText("EResNotFound", "kvur", address, message.toStdString()),
             "Exception EResNotFound in module kvur at 0x4a2b10.\n" + shown);
}

void DescriptionTest::failedStartUpShowsApplicationError() {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer closer;
    // The box blocks RunMainSequence until it is closed, so this timer has to be running
    // beforehand. It looks every 10 ms, does nothing until the active modal widget is a message
    // box, copies what it shows and accepts it; without that the test would hang.
    connect(&closer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->accept();
    });
    closer.start(10);
    bool loopRan = false;
    QTimer::singleShot(0, this, [&] { loopRan = true; });
    const int exitCode = RunMainSequence(Application(), [](TApplication& application) {
        TFormMissing* form = nullptr;
        application.CreateForm(form);
    });
    QCOMPARE(exitCode, 1);
    QCOMPARE(title, QStringLiteral("Application Error"));
    QCOMPARE(icon, QMessageBox::Critical);
    // The address differs between builds and runs, so only its form is matched; the full stop at
    // the end is the one added to the exception's message.
    const QRegularExpression expected(
        QStringLiteral("^Exception EResNotFound in module description_test at 0x[0-9a-f]+\\.\\n"
                       "Resource TFormMissing not found\\.$"));
    QVERIFY2(expected.match(text).hasMatch(), qPrintable(text));
    QVERIFY(loopRan);  // only inside the box's own loop: the program's never ran
}

// A point that the separator rule refuses (here a digit) is read as '.'.
void DescriptionTest::localeChangeReadsSeparatorAgain() {
    // Taken before any test locale is set, to compare with at the end.
    const char users = Application().DecimalSeparator();
    {
        // The inner block ends both locales before the last check, the later one first, which must
        // bring the user's separator back.
        const UserLocale quote("xx_QUOTE.UTF-8");
        if (!quote.Built()) QSKIP("the test locales were not built (localedef missing)");
        QCOMPARE(Application().DecimalSeparator(), '"');
        QCOMPARE(kvur::forms::ProgramDecimalSeparator(), '"');
        const UserLocale digit("xx_DIGIT.UTF-8");
        QCOMPARE(Application().DecimalSeparator(), '.');
    }
    QCOMPARE(Application().DecimalSeparator(), users);
}

KVUR_WINDOW_TEST_MAIN(DescriptionTest)
#include "description_test.moc"
