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
    // known before it is written, or bounded (text_room.h, roots_answer.cpp):
    // the place to write at most that many through, then Wrote(the bytes
    // written); or null where the sink cannot take so much in one piece,
    // and the text goes by Append.
    // One check for a whole answer instead of one a piece.
    char* Room(std::size_t size) {
        if (size <= buffer_.size() - used_ || MakeRoom(size)) return buffer_.data() + used_;
        return nullptr;
    }
    void Wrote(std::size_t size) { used_ += size; }

    // What was appended and is still held.
    std::string_view Held() const { return {buffer_.data(), used_}; }
    // Forgets what is held and keeps the memory, for the next text:
    //   Append("ab"); Empty(); Append("c"); Held() → "c"
    void Empty() { used_ = 0; }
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
    std::size_t Capacity() const { return buffer_.size(); }

private:
    static constexpr std::size_t kMemoryStart = 256;  // one answer, mostly

    std::string buffer_;  // its size is the capacity; used_ bytes hold text
    std::size_t used_ = 0;
};

}  // namespace kvur::answer
