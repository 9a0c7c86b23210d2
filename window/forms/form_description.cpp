// SPDX-License-Identifier: MIT
#include "window/forms/form_description.h"

#include "window/forms/form_errors.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace kvur::forms {
namespace {

// Turns a form's JSON into a FormDescription of plain values, refusing property names it does not
// know. FindFormDescription loads the bytes and hands them to ParseFormDescription, which runs
// ReadObject for the form and then for each entry of its controls. ReadObject passes each property
// to a setter, which picks the field by name and lets a Read overload check the JSON type. The
// outcome comes back as an Assigned, and ReadObject, which knows the object's name, turns a bad
// one into an EReadError. Since that throws, no half-filled description reaches a caller.
enum class Assigned { Yes, InvalidValue, NoSuchProperty };

// Takes whole numbers only and leaves `out` alone on failure: 462 passes, 1.5 differs from its
// truncation 1, and 3000000000 exceeds the limit of 2147483647. The range is tested before the
// cast, since converting a double outside int's range is undefined.
Assigned Read(const QJsonValue& value, int& out) {
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || number != std::trunc(number) || std::abs(number) > std::numeric_limits<int>::max()) {
        return Assigned::InvalidValue;
    }
    out = static_cast<int>(number);
    return Assigned::Yes;
}

// Reads into a local so that the optional stays empty unless a number was read, which keeps a
// missing tab order distinct from 0.
Assigned Read(const QJsonValue& value, std::optional<int>& out) {
    int number = 0;
    const Assigned assigned = Read(value, number);
    if (assigned == Assigned::Yes) out = number;
    return assigned;
}

Assigned Read(const QJsonValue& value, bool& out) {
    if (!value.isBool()) return Assigned::InvalidValue;
    out = value.toBool();
    return Assigned::Yes;
}

Assigned Read(const QJsonValue& value, QString& out) {
    if (!value.isString()) return Assigned::InvalidValue;
    out = value.toString();
    return Assigned::Yes;
}

Assigned SetBoundsProperty(Bounds& bounds, const QString& name, const QJsonValue& value) {
    if (name == u"Left") return Read(value, bounds.left);
    if (name == u"Top") return Read(value, bounds.top);
    if (name == u"Width") return Read(value, bounds.width);
    if (name == u"Height") return Read(value, bounds.height);
    return Assigned::NoSuchProperty;
}

Assigned SetFontProperty(FontDescription& font, const QString& name, const QJsonValue& value) {
    if (name == u"Font.Color") return Read(value, font.color);
    if (name == u"Font.Height") return Read(value, font.height);
    if (name == u"Font.Name") return Read(value, font.name);
    // The fonts are Unicode: there is no character set to pick.
    if (name == u"Font.Charset") return Assigned::Yes;
    // Every text is drawn regular; a style would draw something else.
    if (name == u"Font.Style") return value == QJsonArray() ? Assigned::Yes : Assigned::InvalidValue;
    return Assigned::NoSuchProperty;
}

Assigned SetFormProperty(FormDescription& form, const QString& name, const QJsonValue& value) {
    if (name == u"Caption") return Read(value, form.caption);
    if (name == u"Color") return Read(value, form.color);
    if (name == u"OldCreateOrder") return Assigned::Yes;  // the form is created in one way only
    if (name == u"PixelsPerInch") return Read(value, form.pixelsPerInch);
    if (name == u"TextHeight") return Read(value, form.textHeight);
    const Assigned assigned = SetBoundsProperty(form.bounds, name, value);
    // Only an unknown name moves on to the font; an invalid Width, say, is returned as it is.
    return assigned != Assigned::NoSuchProperty ? assigned : SetFontProperty(form.font, name, value);
}

// The control's class plays no part here: OnClick is accepted for a TLabel too, and BindOnClick in
// form_reader.cpp refuses it later.
Assigned SetControlProperty(ControlDescription& control, const QString& name, const QJsonValue& value) {
    if (name == u"Caption") return Read(value, control.caption);
    if (name == u"Text") return Read(value, control.text);
    if (name == u"ParentFont") return Read(value, control.parentFont);
    if (name == u"TabOrder") return Read(value, control.tabOrder);
    if (name == u"OnClick") return Read(value, control.onClick);
    const Assigned assigned = SetBoundsProperty(control.bounds, name, value);
    return assigned != Assigned::NoSuchProperty ? assigned : SetFontProperty(control.font, name, value);
}

// Reads the name, the class and every property of one object; the keys in
// lower case are the description's own, the others properties.
template <class Description, class SetProperty>
Description ReadObject(const QJsonValue& value, SetProperty setProperty, bool mayHaveControls) {
    // A value that is no object becomes an empty one, so a stray number among the controls fails
    // the name check below.
    const QJsonObject object = value.toObject();
    Description description;
    description.name = object[u"object"].toString();
    description.className = object[u"class"].toString();
    if (description.name.isEmpty() || description.className.isEmpty()) {
        FailReading(QStringLiteral("form description"), QStringLiteral("an object without a name or class"));
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        // Inside a control the key "controls" is not skipped; it reaches the setter and is
        // reported as unknown, so controls cannot nest.
        if (key == u"object" || key == u"class" || (mayHaveControls && key == u"controls")) continue;
        switch (setProperty(description, key, it.value())) {
            case Assigned::Yes:
                break;
            case Assigned::InvalidValue:
                // FailReading never returns, so this case cannot run into the next.
                FailReading(description.name + u'.' + key, QStringLiteral("Invalid property value"));
            case Assigned::NoSuchProperty:
                FailReading(description.name + u'.' + key, QStringLiteral("Property %1 does not exist").arg(key));
        }
    }
    return description;
}

}  // namespace

FormDescription ParseFormDescription(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A failed parse leaves a null document, which is no object either.
    if (!document.isObject()) {
        FailReading(QStringLiteral("form description"),
                    QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
    }
    const QJsonObject root = document.object();
    auto form = ReadObject<FormDescription>(root, SetFormProperty, true);
    const QJsonValue controls = root[u"controls"];
    // A missing key means a form without controls, as toArray then yields an empty array; an
    // explicit null is refused.
    if (!controls.isUndefined() && !controls.isArray()) {
        FailReading(form.name + QStringLiteral(".controls"), QStringLiteral("Invalid property value"));
    }
    for (const QJsonValue& control : controls.toArray()) {
        form.controls.push_back(ReadObject<ControlDescription>(control, SetControlProperty, false));
    }
    return form;
}

FormDescription FindFormDescription(const QString& className) {
    QFile resource(QStringLiteral(":/") + className.toUpper());
    if (!resource.open(QIODevice::ReadOnly)) {
        // The message keeps the class name as it was passed, not the capitals looked up.
        Raise<EResNotFound>(QStringLiteral("Resource %1 not found").arg(className).toStdString());
    }
    return ParseFormDescription(resource.readAll());
}

}  // namespace kvur::forms
