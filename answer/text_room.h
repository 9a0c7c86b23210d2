// SPDX-License-Identifier: MIT
#pragma once
// A text whose size is known before it is written goes into a sink's room
// at once: counted first, then written through a cursor without a check a
// piece, its short pieces copied inline.
//   AppendCounted(out, [](auto& to) { to.Append("D="); to.Append("1"); })
//     → TextCount 3, out.Room(3), "D=1" through a TextCursor, out.Wrote(3)
// Where the sink cannot hold it whole (Room gives null), the same writer
// writes into the sink piece by piece.
#include <cstddef>
#include <cstring>
#include <string_view>

#include "evaluation/hot_inline.h"
#include "answer/text_sink.h"

namespace kvur::answer {

// memcpy for the short pieces an answer is made of, inline: up to 32 bytes
// in two moves of the widest size that fits, which overlap where the size
// is not twice that width; the few longer pieces by memcpy. Fewer branches
// than memcpy's own, and no call.
template <std::size_t width>
void CopyTwoOverlapping(char* to, const char* from, std::size_t size) {
    char head[width], tail[width];
    std::memcpy(head, from, width);
    std::memcpy(tail, from + size - width, width);
    std::memcpy(to, head, width);
    std::memcpy(to + size - width, tail, width);
}

inline void CopyPiece(char* to, const char* from, std::size_t size) {
    if (size >= 16) {
        if (size <= 32) return CopyTwoOverlapping<16>(to, from, size);
        std::memcpy(to, from, size);
    } else if (size >= 8) {
        CopyTwoOverlapping<8>(to, from, size);
    } else if (size >= 4) {
        CopyTwoOverlapping<4>(to, from, size);
    } else if (size != 0) {
        // 1 to 3 bytes: the first, the middle and the last.
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}

// The size of a text written as to a sink, for TextSink::Room.
class TextCount {
public:
    void Append(std::string_view text) { size_ += text.size(); }
    void Append(char) { ++size_; }
    std::size_t Size() const { return size_; }

private:
    std::size_t size_ = 0;
};

// Writes through the room a TextSink made, unchecked: the room was made
// for the size that a TextCount counted of the same text.
class TextCursor {
public:
    explicit TextCursor(char* at) : at_(at) {}
    // Always inlined in the native build (hot_inline.h): most pieces are
    // literals, whose copy is then a move or two of a known size.
    KVUR_HOT_INLINE void Append(std::string_view text) {
        CopyPiece(at_, text.data(), text.size());
        at_ += text.size();
    }
    void Append(char c) { *at_++ = c; }

private:
    char* at_;
};

// Writes a text by write(out) for a TextCount first, then into room made
// for it at once; piece by piece into out where out cannot hold it whole.
// write must write the same text each time. Always inlined in the native
// build (hot_inline.h): a call, with the writer's captures through memory,
// cost the batch's answer some 20 instructions a line (bench/instructions.sh).
template <class Write>
KVUR_HOT_INLINE void AppendCounted(TextSink& out, Write&& write) {
    TextCount count;
    write(count);
    if (char* room = out.Room(count.Size())) {
        TextCursor cursor(room);
        write(cursor);
        out.Wrote(count.Size());
        return;
    }
    write(out);
}

}  // namespace kvur::answer
