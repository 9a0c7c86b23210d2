// SPDX-License-Identifier: MIT
#include "window/forms/application_error.h"

#include "text/terminal_text.h"
#include "window/forms/form_errors.h"

#include <QMessageBox>

#include <cxxabi.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace kvur::forms {
namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The file name of the executable or library whose code holds `address`.
std::string ModuleName(const void* address) {
    // dladdr returns 0 when no loaded module holds the address, and the path is then empty.
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is kept;
    // "/usr/bin/kvur" has its last slash at 8 and yields "kvur".
    Dl_info info{};
    const std::string path = dladdr(address, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "";
    return path.substr(path.rfind('/') + 1);
}

std::string ClassName(const std::exception& failure) {
    // The program's own exceptions carry the name to report; any other is named by its dynamic
    // type.
    if (const auto* exception = dynamic_cast<const Exception*>(&failure)) return std::string(exception->ClassName());
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it has to go back through free, not
    // delete. With a status other than 0 there is no result, and the mangled name is reported
    // instead.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(failure).name(), nullptr, nullptr, &status), &std::free);
    return status == 0 ? name.get() : typeid(failure).name();
}

}  // namespace

QString ApplicationErrorText(std::string_view className, std::string_view module, const void* address,
                             std::string_view message) {
    // An empty message counts as ended, so no lone full stop is shown for it; testing it first
    // also keeps back() from being called on an empty view.
    const bool endsWithStop = message.empty() || message.back() == '.';
    // All five texts go into one arg call, which fills the places in a single pass: a "%1" inside
    // the message or the module's name stays as it is.
    return QStringLiteral("Exception %1 in module %2 at %3.\n%4%5")
        .arg(FromUtf8(className), FromUtf8(module), QString::asprintf("%p", address), FromUtf8(message),
             endsWithStop ? QString() : QStringLiteral("."));
}

void ShowApplicationError(const std::exception& failure, const void* fallback) {
    const auto* located = dynamic_cast<const EFormError*>(&failure);
    const void* address = located != nullptr ? located->Address() : fallback;
    const QString text = ApplicationErrorText(ClassName(failure), ModuleName(address), address, failure.what());
    // The module's name is the program's, which whoever starts it chooses.
    std::fprintf(stderr, "%s\n", TerminalLines(text.toStdString()).c_str());
    // The box blocks until it is closed, so the text has gone to standard error before it opens.
    QMessageBox::critical(nullptr, QStringLiteral("Application Error"), text);
}

}  // namespace kvur::forms
