// SPDX-License-Identifier: MIT
#pragma once
// Where an answer is written: text gathered in memory. The answers write
// into a sink and never touch a file; a program that sends the text on
// (kvur-cli's descriptor output) derives its own sink, which empties itself
// whenever the text would no longer fit.
//   TextSink out; out.Append("{\"text\":"); out.Append('"'); out.Take() → "{\"text\":\""
// A sink belongs to one thread at a time; sinks of their own let threads
// answer at once.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace kvur::answer {

class TextSink {
public:
    TextSink() : TextSink(kMemoryStart) {}
    virtual ~TextSink() = default;
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    // The common case, text that fits, is a copy and nothing else.
    void Append(std::string_view text) {
        if (text.size() <= buffer_.size() - used_) {
            std::memcpy(buffer_.data() + used_, text.data(), text.size());
            used_ += text.size();
        } else {
            AppendPastEnd(text);
        }
    }
    void Append(char c) { Append(std::string_view(&c, 1)); }

    // Room for size bytes behind what is held, for a text whose size is
    // known before it is written (TextCount): the place to write exactly
    // that many through (TextCursor), then Wrote(size); or null where the
    // sink cannot take so much in one piece, and the text goes by Append.
    // One check for a whole answer instead of one a piece.
    char* Room(std::size_t size) {
        if (size <= buffer_.size() - used_ || MakeRoom(size)) return buffer_.data() + used_;
        return nullptr;
    }
    void Wrote(std::size_t size) { used_ += size; }

    // What was appended and is still held.
    std::string_view Held() const { return {buffer_.data(), used_}; }
    // What is held, taken: the sink is empty after it.
    std::string Take();

protected:
    // capacity: the bytes held before AppendPastEnd is called.
    explicit TextSink(std::size_t capacity) : buffer_(capacity, '\0') {}

    // Text that does not fit behind what is held: here the memory grows to
    // take it. A sink that sends its text on sends it instead, and Empty()s.
    virtual void AppendPastEnd(std::string_view text);
    // Room(size) where the text does not fit behind what is held: here the
    // memory grows; a sink that sends its text on sends what it holds, and
    // takes it when it fits an empty sink.
    virtual bool MakeRoom(std::size_t size);
    void Empty() { used_ = 0; }
    std::size_t Capacity() const { return buffer_.size(); }

private:
    static constexpr std::size_t kMemoryStart = 256;  // one answer, mostly

    std::string buffer_;  // its size is the capacity; used_ bytes hold text
    std::size_t used_ = 0;
};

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
    void Append(std::string_view text) {
        CopyPiece(at_, text.data(), text.size());
        at_ += text.size();
    }
    void Append(char c) { *at_++ = c; }

private:
    char* at_;
};

// Writes a text by write(out) for a TextCount first, then into room made
// for it at once; piece by piece into out where out cannot hold it whole.
// write must write the same text each time.
template <class Write>
void AppendCounted(TextSink& out, Write&& write) {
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
