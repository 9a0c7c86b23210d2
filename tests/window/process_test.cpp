// SPDX-License-Identifier: MIT
// kvur as a process: its exit code after its window is closed, and when no
// display can be opened; its own arguments --version and --help.
#include "text/terminal_text.h"
#include "tests/window/window_test.h"
#include "window/forms/program.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstring>
#include <memory>

// Runs the built binary as a child process and judges it from outside, by exit code, standard
// output and standard error; one test instead runs the main sequence inside the test's own
// process. The slots ending in _data fill tables, and Qt Test runs the slot of the same name once
// for each row. The display tests go through ErrorsWithoutDisplay, which returns nothing unless
// the child exits with 1, and then through RawControlAt, which looks for unescaped control
// characters. The last test finds the child's window over the test's own X connection and sends it
// a close message.
class ProcessTest : public QObject {
    Q_OBJECT

private slots:
    void withoutDisplay_data();
    void withoutDisplay();
    void withoutDisplayUnderAnotherName();
    void ownArguments_data();
    void ownArguments();
    void ownArgumentsOutputFails();
    void noLibraryFromTheCurrentFolder();
    void closingTheWindowEndsTheLoop();
    void closingTheWindowExitsWithZero();
};

namespace {

// XCB hands each reply over as malloc'ed memory that the caller must free. A null reply is fine
// here, since unique_ptr calls no deleter for it.
template <class Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

// The 0 passed to xcb_intern_atom makes the server create a name it doesn't know yet, so NONE
// comes back only when the request itself fails. Each call waits for the server's answer.
xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    const XReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The top-level window of process `pid` that is on the screen, or none.
xcb_window_t ViewableWindowOf(xcb_connection_t* x, qint64 pid) {
    // Looks at the first screen only.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // The tree request lists direct children of the root. A window that a window manager has put
    // inside a frame is not in this list, so the search counts on there being no such frames.
    const XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr), &std::free);
    if (!tree) return XCB_WINDOW_NONE;
    const xcb_atom_t pidAtom = Atom(x, "_NET_WM_PID");
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        // A child may be destroyed between the tree request and this one; its reply is then null
        // and the loop passes over it.
        const XReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, children[i]), nullptr), &std::free);
        // Asks for one 32-bit unit of type CARDINAL. A property that is missing or of another type
        // gives a value of length 0.
        const XReply<xcb_get_property_reply_t> owner(
            xcb_get_property_reply(x, xcb_get_property(x, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
            &std::free);
        // The length is in bytes, so 4 means exactly one CARDINAL and the read below stays inside
        // the reply. Requiring VIEWABLE leaves out windows that are created but not yet mapped.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !owner ||
            xcb_get_property_value_length(owner.get()) != 4) {
            continue;
        }
        if (*static_cast<const uint32_t*>(xcb_get_property_value(owner.get())) == pid) return children[i];
    }
    return XCB_WINDOW_NONE;
}

// Standard error of `program` started with `arguments` where no display can
// be opened: QT_QPA_PLATFORM is `platform` (not set when empty), and of the
// display's variables only the `environment`'s assignments are set.
QByteArray ErrorsWithoutDisplay(const QString& program, const QString& platform, const QStringList& arguments,
                                const QStringList& environment) {
    // Starts from the test's own environment so that everything not about the display stays as it
    // is for the child.
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"}) {
        variables.remove(QString::fromLatin1(name));
    }
    if (!platform.isEmpty()) variables.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    for (const QString& assignment : environment) {
        // The value is everything after the first '=', further '=' signs included: "DISPLAY=:987"
        // gives the name DISPLAY and the value ":987".
        variables.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    }
    QProcess kvur;
    kvur.setProcessEnvironment(variables);
    kvur.start(program, arguments);
    // The exit status comes before the exit code because the code means something only after a
    // normal exit. A timeout, a crash or another code gives an empty result, in which the callers'
    // searches for a message then fail.
    if (!kvur.waitForFinished(20000) || kvur.exitStatus() != QProcess::NormalExit || kvur.exitCode() != 1) {
        qWarning("%s did not end with exit code 1", qPrintable(program));
        return {};
    }
    return kvur.readAllStandardError();
}

// Where `errors` holds a control character other than the line ends (C0,
// DEL, C1 in UTF-8), or -1.
qsizetype RawControlAt(const QByteArray& errors) {
    for (qsizetype i = 0; i < errors.size(); ++i) {
        const auto byte = static_cast<unsigned char>(errors[i]);
        // U+0080 to U+009F are encoded as 0xC2 and a byte from 0x80 to 0x9F. The mask keeps the
        // top three bits: 0x9B gives 0x80 and matches, while 0xA0, the no-break space, gives 0xA0
        // and does not. The size is tested before the next byte is read.
        const bool c1 =
            byte == 0xc2 && i + 1 < errors.size() && (static_cast<unsigned char>(errors[i + 1]) & 0xe0) == 0x80;
        // Tab and carriage return count as raw controls too; the newline is the one exception.
        if ((byte < 0x20 && byte != '\n') || byte == 0x7f || c1) return i;
    }
    return -1;
}

// What a window manager sends for the close button.
void RequestClose(xcb_connection_t* x, xcb_window_t window) {
    // Zeroed first, so the data words not set below go out as 0.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(x, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(x, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // XCB buffers requests. Without the flush the message could stay in the test's buffer while
    // the test waits for the child to end.
    xcb_flush(x);
}

}  // namespace

void ProcessTest::withoutDisplay_data() {
    QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM; empty: not set
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("message");
    QTest::newRow("DISPLAY not set") << "xcb" << QStringList() << QStringList()
                                     << "kvur: cannot open a display: DISPLAY is not set";
    QTest::newRow("no server there") << "xcb" << QStringList() << QStringList({"DISPLAY=:987"})
                                     << "kvur: cannot open the display :987";
    // The variable and the argument disagree on purpose: the complaint about DISPLAY shows that
    // the argument wins over offscreen.
    QTest::newRow("Qt's -platform argument") << "offscreen" << QStringList({"-platform", "xcb"}) << QStringList()
                                             << "kvur: cannot open a display: DISPLAY is not set";
    // With no platform named, the session type alone has to lead to the Wayland message; the next
    // row does the same for X.
    QTest::newRow("Wayland session") << "" << QStringList() << QStringList({"XDG_SESSION_TYPE=wayland"})
                                     << "kvur: cannot open a display: WAYLAND_DISPLAY is not set";
    QTest::newRow("X session") << "" << QStringList() << QStringList({"XDG_SESSION_TYPE=x11"})
                               << "kvur: cannot open a display: DISPLAY is not set";
    QTest::newRow("Wayland asked for") << "wayland" << QStringList() << QStringList({"WAYLAND_DISPLAY=nowhere-0"})
                                       << "kvur: cannot open the display nowhere-0";
    // The reverse of the -platform xcb row: here the variable names xcb and the argument must
    // still win.
    QTest::newRow("-platform wayland") << "xcb" << QStringList({"-platform", "wayland"}) << QStringList()
                                       << "kvur: cannot open a display: WAYLAND_DISPLAY is not set";
    // Control characters in the display's name reach the terminal escaped,
    // in Qt's own messages too.
    QTest::newRow("controls in DISPLAY") << "xcb" << QStringList()
                                         << QStringList({QString::fromUtf8("DISPLAY=\x1b]0;x\a:9\u009b")})
                                         << "kvur: cannot open the display \\x1b]0;x\\x07:9\\xc2\\x9b";
    QTest::newRow("controls in WAYLAND_DISPLAY") << "wayland" << QStringList()
                                                 << QStringList({"WAYLAND_DISPLAY=\x1b[2Jw-0\x7f"})
                                                 << "kvur: cannot open the display \\x1b[2Jw-0\\x7f";
}

void ProcessTest::withoutDisplay() {
    QFETCH(QString, platform);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, message);
    const QByteArray errors = ErrorsWithoutDisplay(QStringLiteral(KVUR_BINARY), platform, arguments, environment);
    // Searched rather than compared whole, since Qt may write messages of its own around it. On
    // failure the output is shown through TerminalText, so its control characters don't reach the
    // tester's terminal raw.
    QVERIFY2(QString::fromUtf8(errors).contains(message), kvur::TerminalText(errors.toStdString()).c_str());
    QCOMPARE(RawControlAt(errors), -1);
}

// The program's name, as it was started, is escaped too.
void ProcessTest::withoutDisplayUnderAnotherName() {
    QTemporaryDir folder;
    const QString link = folder.filePath(QStringLiteral("kvur\x1b[2J"));
    // A link starts the same binary under a name that holds an escape sequence, without copying
    // it.
    QVERIFY(QFile::link(QStringLiteral(KVUR_BINARY), link));
    const QByteArray errors = ErrorsWithoutDisplay(link, QStringLiteral("xcb"), {}, {});
    // The escape character must come out as the four characters \x1b, with the printable "[2J"
    // after it unchanged.
    QVERIFY2(errors.contains("kvur\\x1b[2J: cannot open a display: DISPLAY is not set\n"),
             kvur::TerminalText(errors.toStdString()).c_str());
    QCOMPARE(RawControlAt(errors), -1);
}

// Answered without a display: were a window opened, it would fail.
void ProcessTest::ownArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");  // the start of standard output
    QTest::newRow("--version") << QStringList({"--version"}) << "kvur " KVUR_VERSION "\n";
    QTest::newRow("--help") << QStringList({"--help"}) << "Usage: kvur [QT-OPTION...]\n";
    // --version has to be found even when it isn't the first argument.
    QTest::newRow("after Qt's arguments") << QStringList({"-platform", "xcb", "--version"}) << "kvur " KVUR_VERSION "\n";
}

void ProcessTest::ownArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.remove(QStringLiteral("DISPLAY"));
    variables.remove(QStringLiteral("WAYLAND_DISPLAY"));
    variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess kvur;
    kvur.setProcessEnvironment(variables);
    kvur.start(QStringLiteral(KVUR_BINARY), arguments);
    QVERIFY(kvur.waitForFinished(20000));
    QCOMPARE(kvur.exitCode(), 0);
    QVERIFY(QString::fromUtf8(kvur.readAllStandardOutput()).startsWith(output));
    // Standard error must stay empty, so even a warning about the missing display fails the row.
    QCOMPARE(kvur.readAllStandardError(), QByteArray());
}

// The loader looks for no library in the folder the program is started in.
void ProcessTest::noLibraryFromTheCurrentFolder() {
    QTemporaryDir folder;
    QFile planted(folder.filePath(QStringLiteral("libQt6Widgets.so.6")));
    // The text is 11 bytes long, newline included. The flush is needed because the file is still
    // open when the child starts; unflushed, the child could find it empty.
    QVERIFY(planted.open(QIODevice::WriteOnly) && planted.write("no library\n") == 11 && planted.flush());
    QProcess kvur;
    kvur.setWorkingDirectory(folder.path());
    kvur.start(QStringLiteral(KVUR_BINARY), {QStringLiteral("--version")});
    QVERIFY(kvur.waitForFinished(20000));
    // Compared before the exit code, so that a loader's complaint about the planted file is what a
    // failure prints.
    QCOMPARE(kvur.readAllStandardError(), QByteArray());
    QCOMPARE(kvur.exitCode(), 0);
}

void ProcessTest::ownArgumentsOutputFails() {
    QProcess kvur;
    // Opening /dev/full succeeds, but writing to it fails with "no space left on device", so the
    // error arises only when the help text is written out.
    kvur.setStandardOutputFile(QStringLiteral("/dev/full"));
    kvur.start(QStringLiteral(KVUR_BINARY), {QStringLiteral("--help")});
    QVERIFY(kvur.waitForFinished(20000));
    QCOMPARE(kvur.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(kvur.readAllStandardError()), "kvur: standard output: No space left on device\n");
}

// The checks wait until the loop has ended: a failed one inside it would
// leave the window open and the loop running. Should closing not end the
// loop, the watchdog ends it with another exit code.
void ProcessTest::closingTheWindowEndsTheLoop() {
    bool shownInTheLoop = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    const int exitCode = kvur::forms::RunMainSequence(Application(), [&](kvur::forms::TApplication& application) {
        application.CreateForm(Form1);
        // A zero timer fires only once an event loop runs, so the window is closed from inside the
        // loop and not before it starts. Form1 must exist by now, as it is the timer's context
        // object.
        QTimer::singleShot(0, Form1, [&] {
            shownInTheLoop = Form1->isVisible();
            Form1->close();
        });
        watchdog.start(20000);
    });
    QVERIFY(shownInTheLoop);
    QCOMPARE(exitCode, 0);
}

void ProcessTest::closingTheWindowExitsWithZero() {
    // The interface is null unless this program itself runs on the xcb platform; its connection is
    // then used to look at the child's windows.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != u"xcb" || x11 == nullptr) QSKIP("needs an X server: runs under Xvfb");
    QProcess kvur;
    kvur.start(QStringLiteral(KVUR_BINARY));
    QVERIFY(kvur.waitForStarted());
    xcb_window_t window = XCB_WINDOW_NONE;
    // Polls until the child has mapped its window, keeping the last answer in `window`. The
    // process id is valid here because waitForStarted has succeeded.
    QTRY_VERIFY_WITH_TIMEOUT((window = ViewableWindowOf(x11->connection(), kvur.processId())) != XCB_WINDOW_NONE,
                             20000);
    RequestClose(x11->connection(), window);
    QVERIFY(kvur.waitForFinished(20000));
    QCOMPARE(kvur.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kvur.exitCode(), 0);
}

KVUR_WINDOW_TEST_MAIN(ProcessTest)
#include "process_test.moc"
