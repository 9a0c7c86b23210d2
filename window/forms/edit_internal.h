// SPDX-License-Identifier: MIT
#pragma once
// What the parts of the edit box (edit.cpp, edit_caret.cpp, edit_undo.cpp,
// edit_view.cpp) share: private to them.
#include <QString>

namespace kvur::forms::edit_internal {

// Characters laid out at first for a part of the view; doubled until they
// fill it.
constexpr int firstChunk = 64;

inline int Length(const QString& text) { return static_cast<int>(text.size()); }

}  // namespace kvur::forms::edit_internal
