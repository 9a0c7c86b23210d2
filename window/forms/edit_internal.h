// SPDX-License-Identifier: MIT
#pragma once
// What the parts of the edit box (edit.cpp, edit_changes.cpp, edit_view.cpp,
// and its model, edit_model.cpp) share: private to them.
#include <QString>

#include <algorithm>
#include <optional>

namespace kvur::forms::edit_internal {

// Characters laid out at first for a part of the view; doubled until they
// fill it, or until they are mostChunk. Characters that draw nothing
// (U+200B, a run of combining marks) never fill a view, and a chunk of them
// all would cost a key and a blink what the whole text costs; a view holds
// no more than mostChunk characters from its first, the rest being out of
// view, whatever their width.
constexpr int firstChunk = 64;
constexpr int mostChunk = 4096;

inline int Length(const QString& text) { return static_cast<int>(text.size()); }

// A range from `from` to `to`, in either order.
struct Span {
    int from;
    int to;
};

// The range of `length` characters from `start` (backwards when `length` is
// negative) cut to 0…size, or nothing when it lies wholly outside. The sum
// is taken in 64 bits, where two ints cannot overflow, so that a range from
// an input method or a screen reader names only characters that are there.
//   (−5, 2³¹−1) over 23 → {0, 23};  (5, −2³¹) over 23 → {5, 0};
//   (2³¹−1, 1) over 23 → nothing;   (23, 0) over 23 → {23, 23}
inline std::optional<Span> Within(qint64 start, qint64 length, int size) {
    const qint64 end = start + length;
    if (std::max(start, end) < 0 || std::min(start, end) > size) return std::nullopt;
    const auto cut = [size](qint64 position) { return static_cast<int>(std::clamp<qint64>(position, 0, size)); };
    return Span{cut(start), cut(end)};
}

}  // namespace kvur::forms::edit_internal
