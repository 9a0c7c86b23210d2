// SPDX-License-Identifier: MIT
#include "window/forms/application_title.h"

#include <unistd.h>
#include <wctype.h>

#include <memory>
#include <type_traits>

#include "text/utf8.h"

namespace kvur::forms {
namespace {

std::string_view FileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A name without a dot is kept whole, since find then gives npos; ".hidden" has its dot at 0 and
// becomes empty.
std::string_view BeforeFirstDot(std::string_view name) {
    return name.substr(0, name.find('.'));
}

// The first character as it stands, the others lowered, at most
// MaxTitleLength characters in all.
std::string LowerAfterFirst(std::string_view name, locale_t ctype) {
    std::string title;
    title.reserve(name.size());
    // Each round takes one character off the front of the view, so the limit counts characters,
    // not bytes, and no sequence is split.
    for (std::size_t count = 0; !name.empty() && count < MaxTitleLength; ++count) {
        const Utf8Character character = FirstCharacter(name);
        if (count == 0 || !character.wellFormed) {
            title.append(name.substr(0, character.length));
        } else {
            // A character that has no lower case in this locale comes back unchanged.
            const wint_t lower = towlower_l(static_cast<wint_t>(character.codePoint), ctype);
            AppendUtf8(title, static_cast<char32_t>(lower));
        }
        name.remove_prefix(character.length);
    }
    return title;
}

struct LocaleFree {
    void operator()(locale_t locale) const { freelocale(locale); }
};
using UniqueLocale = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleFree>;

UniqueLocale UserCtype() {
    // newlocale gives null when the environment names a locale that is not installed.
    locale_t locale = newlocale(LC_CTYPE_MASK, "", nullptr);
    if (locale == nullptr) locale = newlocale(LC_CTYPE_MASK, "C", nullptr);
    return UniqueLocale(locale);
}

}  // namespace

std::string TitleFromExecutablePath(std::string_view path, locale_t ctype) {
    // The directories go before the dot is looked for; otherwise /x/Old.Versions/ROOT_FINDER would
    // be cut inside the directory's name.
    return LowerAfterFirst(BeforeFirstDot(FileName(path)), ctype);
}

std::string ExecutablePath() {
    std::string path(256, '\0');
    for (;;) {
        // readlink neither ends the text with a null nor tells that it was cut. A length equal to
        // the buffer's may therefore be a cut path, and is read again into twice the space: 255
        // bytes fit in 256, while 256 lead to a second try with 512. On failure the path is empty,
        // and so is the title.
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string ApplicationTitle() {
    const UniqueLocale ctype = UserCtype();
    return TitleFromExecutablePath(ExecutablePath(), ctype.get());
}

}  // namespace kvur::forms
