// SPDX-License-Identifier: MIT
// kvur-web-form OUTDIR: the window as the desktop builds it, for the page.
//
// Form1 is read from its stored description by the desktop's own reader at
// 96 pixels per inch (one CSS pixel per form pixel) and laid out off screen;
// what the reader settled is written to OUTDIR/form.js as an ES module:
//
//   export default {"name":"Form1","caption":"Программа …","width":517,
//     "color":"#c0dcc0",
//     "fonts":[{"family":"Tahoma","file":"fonts/tahoma.ttf"}],
//     "controls":[{"name":"Label1","class":"TLabel","left":64,"top":8,
//       "width":207,"height":33,"font":{"family":"Tahoma","size":27,
//       "ascent":27,"lineHeight":33,"color":"#000000",…},"caption":"a*x^2+b*x+c=0"},
//       …, {"name":"Button1",…,"tabOrder":3,"onClick":"Button1Click"}, …],
//     "roles":{"coefficients":["Edit1","Edit2","Edit3"],"report":"Label3",
//       "verdict":"Label4"}};
//
// Sizes are those the desktop shows: the client area's width (the form's,
// which has no frame off screen), labels measured to their captions, edit
// boxes as high as their fonts make them, colours resolved by name;
// so are the names that screen readers hear ("accessibleName":"a" for
// Edit1) and the labels whose changes they announce ("live":true), and
// which control is which: the roles that TForm1 gives.
// The Tahoma file that the desktop loads is copied unmodified to
// OUTDIR/fonts/ with its notices; without it "fonts" is empty and the page
// falls back to fonts of its own. Exit code 1, with a message, when a file
// cannot be read or written.
#include "window/Unit1.h"
#include "window/accessibility.h"
#include "window/forms/accessible_label.h"
#include "window/forms/colors.h"
#include "window/forms/form_description.h"
#include "window/forms/form_reader.h"
#include "window/forms/label.h"
#include "window/forms/text_metrics.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

using kvur::forms::ControlDescription;
using kvur::forms::FontDescription;
using kvur::forms::FormDescription;

constexpr int pagePixelsPerInch = 96;

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

QString ColorName(const QString& name, const QWidget& widget) {
    const std::optional<kvur::forms::FormColor> color = kvur::forms::ColorFromName(name, widget.palette());
    if (!color) Fail(QStringLiteral("no colour named %1").arg(name));
    return color->color.name();
}

QJsonObject Font(const FontDescription& description, const QWidget& control) {
    const QFont font = control.font();
    const kvur::forms::LineMetrics line = kvur::forms::WindowsLineMetrics(font);
    return {{"family", description.name},
            {"size", font.pixelSize()},
            {"ascent", line.ascent},
            {"lineHeight", line.Height()},
            {"color", ColorName(description.color, control)},
            {"bold", font.bold()},
            {"italic", font.italic()},
            {"underline", font.underline()},
            {"strikeOut", font.strikeOut()}};
}

QJsonObject Control(const ControlDescription& description, const FormDescription& form, const QWidget& control) {
    const QRect bounds = control.geometry();
    QJsonObject object{{"name", description.name},     {"class", description.className},
                       {"left", bounds.x()},           {"top", bounds.y()},
                       {"width", bounds.width()},      {"height", bounds.height()},
                       {"font", Font(description.parentFont ? form.font : description.font, control)},
                       {"caption", description.caption}, {"text", description.text}};
    if (description.tabOrder) object["tabOrder"] = *description.tabOrder;
    if (!description.onClick.isEmpty()) object["onClick"] = description.onClick;
    if (!control.accessibleName().isEmpty()) object["accessibleName"] = control.accessibleName();
    const auto* label = qobject_cast<const kvur::forms::TLabel*>(&control);
    if (label != nullptr && kvur::forms::IsLive(*label)) object["live"] = true;
    if (label != nullptr) object["drawnCharacters"] = static_cast<qint64>(kvur::forms::MaxDrawnCaptionCharacters);
    return object;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        Fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    file.close();
    if (file.error() != QFileDevice::NoError) Fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

void CopyFile(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) Fail(QStringLiteral("cannot read %1: %2").arg(from, source.errorString()));
    WriteFile(to, source.readAll());
}

// The font with every notice that its licence asks to go along with it.
QJsonArray ShipFonts(const QString& outDir) {
    const QString tahoma = QStringLiteral(KVUR_TAHOMA_FILE);
    if (!QFileInfo::exists(tahoma)) {
        std::fprintf(stderr, "kvur-web-form: %s is missing; the page falls back to other fonts\n",
                     tahoma.toLocal8Bit().constData());
        return {};
    }
    const QString fonts = outDir + QStringLiteral("/fonts");
    if (!QDir().mkpath(fonts)) Fail(QStringLiteral("cannot make %1").arg(fonts));
    CopyFile(tahoma, fonts + QStringLiteral("/tahoma.ttf"));
    for (const QString& notice : QStringLiteral(KVUR_TAHOMA_NOTICES).split(u'|')) {
        CopyFile(notice, fonts + u'/' + QFileInfo(notice).fileName());
    }
    return {QJsonObject{{"family", "Tahoma"}, {"file", "fonts/tahoma.ttf"}}};
}

// The controls by what they are for, each by its name.
QJsonObject Roles(const TForm1& form) {
    QJsonArray coefficients;
    for (const TForm1::Coefficient& coefficient : form.coefficients()) {
        coefficients.append(coefficient.box->objectName());
    }
    return {{"coefficients", coefficients},
            {"report", form.report()->objectName()},
            {"verdict", form.verdict()->objectName()}};
}

QByteArray FormModule(const FormDescription& description, const TForm1& form, QJsonArray fonts) {
    QJsonArray controls;
    for (const ControlDescription& control : description.controls) {
        const auto* widget = form.client()->findChild<QWidget*>(control.name, Qt::FindDirectChildrenOnly);
        if (widget == nullptr) Fail(QStringLiteral("the reader made no control %1").arg(control.name));
        controls.append(Control(control, description, *widget));
    }
    const QJsonObject page{{"name", description.name},
                           {"caption", description.caption},
                           {"width", form.width()},
                           {"color", ColorName(description.color, form)},
                           {"fonts", fonts},
                           {"controls", controls},
                           {"roles", Roles(form)}};
    return "// Made by kvur-web-form from the window's stored description.\nexport default " +
           QJsonDocument(page).toJson(QJsonDocument::Compact) + ";\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kvur-web-form OUTDIR\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication application(argc, argv);
    try {
        const QString outDir = QString::fromLocal8Bit(argv[1]);
        if (!QDir().mkpath(outDir)) Fail(QStringLiteral("cannot make %1").arg(outDir));
        const FormDescription description = kvur::forms::FindFormDescription(QStringLiteral("TForm1"));
        TForm1 form;
        kvur::forms::ReadForm(form, description, pagePixelsPerInch);
        kvur::DescribeForScreenReaders(form);
        WriteFile(outDir + QStringLiteral("/form.js"), FormModule(description, form, ShipFonts(outDir)));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kvur-web-form: %s\n", failure.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
