// SPDX-License-Identifier: MIT
#pragma once
// Where the program finds the user's D-Bus session bus, which Qt uses for
// screen readers (the accessibility bus is looked up on it) and desktop
// services. Called before the application object is created, so that the
// bus is settled before Qt first connects to it.
//
// - DBUS_SESSION_BUS_ADDRESS set: it is used as it is.
// - Else $XDG_RUNTIME_DIR/bus, when it is a socket owned by the user: it
//   becomes the address ("/run/user/1000/bus" → "unix:path=/run/user/1000/bus").
// - Else there is no session bus: the address is set to one that names no
//   bus ("disabled:"), and Qt runs without screen readers or desktop
//   services. Left unset, libdbus would "autolaunch" a bus by running
//   dbus-launch, searched through PATH when the system has none of its own:
//   with an empty element in PATH, from the current directory.
#include <string>
#include <string_view>

namespace kvur::forms {

void UseUserSessionBus();

// The address that UseUserSessionBus sets for `runtimeDirectory` (the value
// of XDG_RUNTIME_DIR, empty when unset), for a process without an address.
std::string SessionBusAddress(std::string_view runtimeDirectory);

inline constexpr std::string_view NoSessionBus = "disabled:";

}  // namespace kvur::forms
