// SPDX-License-Identifier: MIT
#pragma once
// A form's stored description: the form's own properties and its controls
// in stored order, as data. It lives in the program's resources under the
// form class's name in capitals (TForm1 → ":/TFORM1"), as a JSON object:
//
//   { "object": "Form1", "class": "TForm1", "Left": 462, …, "Font.Height": -11,
//     "controls": [ { "object": "Label1", "class": "TLabel", "Left": 64, … }, … ] }
//
// Property names are those of the form designer; a property that is not
// stored keeps its default. Reading checks every name, and the value of
// every property the program uses, so a typo in the description fails
// start-up instead of drawing something else. Font.Charset and
// OldCreateOrder stay in the description as the designer stored them,
// unread; Font.Style must be [], regular.
#include "window/forms/scaling.h"

#include <QString>

#include <optional>
#include <vector>

class QByteArray;

namespace kvur::forms {

struct FontDescription {
    QString color = "clWindowText";
    int height = -11;  // negative: the character height in pixels, internal leading left out
    QString name = "Tahoma";
};

struct ControlDescription {
    QString name;
    QString className;  // TLabel, TEdit or TButton
    Bounds bounds;
    FontDescription font;
    bool parentFont = true;  // true: the form's font instead of `font`
    QString caption;         // TLabel, TButton
    QString text;            // TEdit
    std::optional<int> tabOrder;
    QString onClick;  // the name of a handler of the form class, or empty
};

struct FormDescription {
    QString name;
    QString className;
    Bounds bounds;  // outer: screen position, size with the frame
    QString caption;
    QString color = "clBtnFace";
    FontDescription font;
    int pixelsPerInch = 96;  // the resolution the description was made at
    int textHeight = 13;     // the height of "0" in `font` at that resolution
    std::vector<ControlDescription> controls;
};

// EReadError naming the object and property when `json` is not a
// description:  {"object": "Form1", "Left": "x"} →
//   "Error reading Form1.Left: Invalid property value"
FormDescription ParseFormDescription(const QByteArray& json);

// The description of the form class `className`; EResNotFound when the
// program holds none:  "TForm2" → "Resource TForm2 not found"
FormDescription FindFormDescription(const QString& className);

}  // namespace kvur::forms
