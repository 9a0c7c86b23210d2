// SPDX-License-Identifier: MIT
#pragma once
// The application's title, which names the program's task-bar entry and
// captions its error boxes: the executable's file name up to its first dot,
// every character after the first in lower case.
//   /usr/bin/kvur → "kvur"        /opt/QUAD.EXE → "Quad"
//   /tmp/Solver.new → "Solver"    /x/Old.Versions/ROOT_FINDER → "Root_finder"
//   /opt/.hidden → ""             /opt/ÖLÄÜ → "Öläü" (by the locale's rules)
// Texts are UTF-8; a byte that starts no valid UTF-8 sequence is one
// character and keeps its case.
#include <locale.h>

#include <string>
#include <string_view>

namespace kvur::forms {

// The title keeps at most this many characters; a longer one is cut at a
// character boundary.
inline constexpr std::size_t MaxTitleLength = 255;

// Lower-cases with the LC_CTYPE of `ctype`.
std::string TitleFromExecutablePath(std::string_view path, locale_t ctype);

// The file the kernel runs as this process (/proc/self/exe), symlinks
// resolved: a copy named QUAD.EXE is titled "Quad", a link to kvur "kvur".
std::string ExecutablePath();

// TitleFromExecutablePath(ExecutablePath()) in the user's LC_CTYPE
// (LC_ALL, LC_CTYPE, LANG); an unknown locale lowers by the C locale.
std::string ApplicationTitle();

}  // namespace kvur::forms
