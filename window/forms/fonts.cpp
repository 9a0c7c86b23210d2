// SPDX-License-Identifier: MIT
#include "window/forms/fonts.h"

#include <QFile>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <future>
#include <mutex>

namespace kvur::forms {
namespace {

// Reading fontconfig's configuration and caches, the larger part of
// opening the first font, done beside the application object's start.
std::future<FcBool>& FontconfigStarted() {
    static std::future<FcBool> started;
    return started;
}

QString& TahomaFile() {
    static QString file = QStringLiteral(KVUR_TAHOMA_FILE);
    return file;
}

// The face goes to fontconfig directly, by its absolute path. That makes
// fontconfig's set of application fonts, so Qt never makes it itself (it
// would add the relative name ":/non-existent", and fontconfig would scan
// whatever the current folder holds under it). Added before Qt first lists
// the fonts, the face is listed with all the others, and no list is made
// twice; only when Qt has listed them already is it told of the file.
void RegisterTahoma() {
    if (FontconfigStarted().valid()) FontconfigStarted().wait();
    const QString& file = TahomaFile();
    if (!file.startsWith(u'/')) return;
    const QByteArray path = QFile::encodeName(file);
    if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.constData()))) return;
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) QFontDatabase::addApplicationFont(file);
}

void LoadTahomaStandIn() {
    static std::once_flag once;
    std::call_once(once, RegisterTahoma);
}

}  // namespace

void StartFontconfig() { FontconfigStarted() = std::async(std::launch::async, FcInit); }

void UseTahomaFile(const QString& file) { TahomaFile() = file; }

QFont FontFromDescription(const FontDescription& description) {
    if (description.name == u"Tahoma") LoadTahomaStandIn();
    QFont font(description.name);
    font.setPixelSize(-description.height);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

}  // namespace kvur::forms
