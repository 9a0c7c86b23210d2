// SPDX-License-Identifier: MIT
#include "window/forms/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace kvur::forms {
namespace {

// The test that libdbus itself makes of $XDG_RUNTIME_DIR/bus.
bool IsOwnSocket(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == getuid();
}

// A value in a D-Bus address: bytes outside [-0-9A-Za-z_/.\*] as %XX.
// "/run/user/1000/my bus" → "/run/user/1000/my%20bus"
std::string EscapedAddressValue(std::string_view value) {
    std::string escaped;
    for (const char c : value) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' || c == '*';
        if (plain) {
            escaped += c;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            escaped += hex;
        }
    }
    return escaped;
}

}  // namespace

std::string SessionBusAddress(std::string_view runtimeDirectory) {
    // A relative XDG_RUNTIME_DIR is invalid, and would name a folder under
    // the current directory.
    if (runtimeDirectory.empty() || runtimeDirectory.front() != '/') return std::string(NoSessionBus);
    const std::string bus = std::string(runtimeDirectory) + "/bus";
    if (!IsOwnSocket(bus)) return std::string(NoSessionBus);
    return "unix:path=" + EscapedAddressValue(bus);
}

void UseUserSessionBus() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    setenv("DBUS_SESSION_BUS_ADDRESS", SessionBusAddress(runtime != nullptr ? runtime : "").c_str(), 1);
}

}  // namespace kvur::forms
