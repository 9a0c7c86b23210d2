// SPDX-License-Identifier: MIT
// The error box as the user meets it: its elements, the four ways to close
// it, Ctrl+C, a message of a mebibyte, and a failure reported under an
// application object that is not the program's.
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <string>

#include "text/failure_text.h"
#include "evaluation/failures.h"
#include "tests/window/modal_box.h"
#include "window/forms/error_box.h"
#include "window/forms/failure_frame.h"

namespace {

struct BoxSeen {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    Qt::WindowModality modality = Qt::NonModal;
    QSize size;
    QSize labelSize;
    int labelHeightNeeded = 0;
    int widestWord = 0;  // in the label's font; the label cuts off what is wider
    QRect screen;
};

int WidestWord(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(u'\n')) {
        for (const QString& word : line.split(u' ')) widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    return widest;
}

// Runs `show`, which brings up a box, and closes the box with OK.
BoxSeen ShowAndClose(const std::function<void()>& show) {
    BoxSeen seen;
    const auto shown = OnModalBox([&](QMessageBox& box) {
        auto* label = box.findChild<QLabel*>("qt_msgbox_label");
        seen = {box.windowTitle(),
                box.text(),
                box.icon(),
                box.buttons(),
                box.windowModality(),
                box.size(),
                label->size(),
                label->heightForWidth(label->width()),
                WidestWord(label->text(), label->font()),
                box.screen()->availableGeometry()};
        box.button(QMessageBox::Ok)->click();
    });
    show();
    if (!*shown) qWarning("no box came up");
    return seen;
}

BoxSeen ShowAndClose(const QString& caption, const std::string& text) {
    return ShowAndClose([&] { kvur::forms::ShowErrorBox(nullptr, caption, text); });
}

}  // namespace

class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void elements_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("convert error") << "Quad" << QByteArray("'abc' is not a valid floating point value.");
        QTest::newRow("overflow") << "kvur" << QByteArray("Floating point overflow.");
        QTest::newRow("markup shows as typed") << "Quad" << QByteArray("'<b>1</b>&amp;' is not a valid floating point value.");
        QTest::newRow("Cyrillic") << "Квур" << QByteArray("'один' is not a valid floating point value.");
        QTest::newRow("empty text, empty caption") << "" << QByteArray("");
    }
    void elements() {
        QFETCH(QString, caption);
        QFETCH(QByteArray, text);
        const BoxSeen seen = ShowAndClose(caption, text.toStdString());
        QCOMPARE(seen.caption, caption);
        QCOMPARE(seen.text, QString::fromUtf8(text));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons.size(), 1);
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void closing_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("OK clicked") << 0;
        QTest::newRow("Enter") << 1;
        QTest::newRow("Escape") << 2;
        QTest::newRow("close button") << 3;
    }
    void closing() {
        QFETCH(int, way);
        const auto shown = OnModalBox([way](QMessageBox& box) {
            QWidget* focus = QApplication::focusWidget();
            switch (way) {
            case 0: QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton); break;
            case 1: QTest::keyClick(focus != nullptr ? focus : &box, Qt::Key_Return); break;
            case 2: QTest::keyClick(focus != nullptr ? focus : &box, Qt::Key_Escape); break;
            case 3: box.windowHandle()->close(); break;
            }
            // A box that stayed open would hang the test: close it anyway.
            if (box.isVisible()) {
                QTest::qFail("the box is still open", __FILE__, __LINE__);
                box.done(0);
            }
        });
        kvur::forms::ShowErrorBox(nullptr, "kvur", "Floating point overflow.");
        QVERIFY(*shown);
    }

    // A mebibyte of digits: the box shows the beginning and the end, broken
    // into lines, and stays on the screen; nothing drawn is cut off.
    void mebibyteMessage() {
        const std::string message = "'1" + std::string(1 << 20, '0') + "2' is not a valid floating point value.";
        const BoxSeen seen = ShowAndClose("Quad", message);
        QString drawn = seen.text;
        drawn.remove(u'\n');
        QVERIFY(drawn.startsWith("'10000"));
        QVERIFY(drawn.endsWith("0002' is not a valid floating point value."));
        QVERIFY(drawn.contains(u'…'));
        QVERIFY(drawn.size() <= static_cast<qsizetype>(kvur::kMaxErrorBoxCharacters));
        QVERIFY2(seen.size.width() <= seen.screen.width(), qPrintable(QString::number(seen.size.width())));
        QVERIFY2(seen.size.height() <= seen.screen.height(), qPrintable(QString::number(seen.size.height())));
        QVERIFY(seen.widestWord <= seen.labelSize.width());
        QVERIFY(seen.labelHeightNeeded <= seen.labelSize.height());
    }

    // This test's application object is a plain QApplication: the failure
    // is still shown, without a caption.
    void failureUnderAnotherApplication() {
        const BoxSeen seen = ShowAndClose([] { kvur::forms::ReportFailure(kvur::EOverflow()); });
        QCOMPARE(seen.text, QStringLiteral("Floating point overflow."));
        QCOMPARE(seen.caption, QString());
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }

    // Ctrl+C copies the whole message, not the shortened drawing, and
    // leaves the box open.
    void ctrlCCopiesTheMessage_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("convert error") << QByteArray("'один' is not a valid floating point value.");
        QTest::newRow("a mebibyte") << "'1" + QByteArray(1 << 20, '0') + "2' is not a valid floating point value.";
    }
    void ctrlCCopiesTheMessage() {
        QFETCH(QByteArray, text);
        QGuiApplication::clipboard()->setText("before");
        bool active = false;
        bool stayedOpen = false;
        const auto shown = OnModalBox([&](QMessageBox& box) {
            // Keys reach the box once it is the active window.
            active = QTest::qWaitForWindowActive(&box);
            if (active) QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
            stayedOpen = box.isVisible();
            box.done(0);
        });
        kvur::forms::ShowErrorBox(nullptr, "Quad", text.toStdString());
        QVERIFY(*shown);
        QVERIFY(active);
        QVERIFY(stayedOpen);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(text));
    }

    // A word too long for one line is broken, not cut off at the box's edge.
    void longWordIsBroken() {
        const std::string message = "'" + std::string(300, '7') + "' is not a valid floating point value.";
        const BoxSeen seen = ShowAndClose("Quad", message);
        QVERIFY(seen.text.count(u'\n') >= 1);
        QCOMPARE(QString(seen.text).remove(u'\n'), QString::fromStdString(message));
        QVERIFY(seen.widestWord <= seen.labelSize.width());
    }
};

QTEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
