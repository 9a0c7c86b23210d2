#include "window/forms/fonts.h"

#include <QFile>
#include <QFontDatabase>

#include <mutex>

namespace kvur::forms {
namespace {

// Once per process; the file registers the family "Tahoma" with Qt.
void LoadTahomaStandIn() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QString file = QStringLiteral(KVUR_TAHOMA_FILE);
        if (QFile::exists(file)) QFontDatabase::addApplicationFont(file);
    });
}

}  // namespace

QFont FontFromDescription(const FontDescription& description) {
    if (description.name == u"Tahoma") LoadTahomaStandIn();
    QFont font(description.name);
    font.setPixelSize(-description.height);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

}  // namespace kvur::forms
