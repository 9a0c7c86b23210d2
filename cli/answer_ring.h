// SPDX-License-Identifier: MIT
#pragma once
// The blocks a parallel batch has read and not yet written, with their
// answers, in the order they were read: block n lives in slot n % size
// from its reading to its writing, and the slot is read into again only
// once it is written, so the memory stays at size blocks and their answers
// however long the input.
//   AnswerRing ring(6); ring[7] is ring[1];
//   read 6, written 0 → !HasRoom(); written 1 → HasRoom(), ring.Oldest() is ring[1]
// The ring is not guarded: the batch's lock guards it.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "answer/text_sink.h"
#include "cli/block_reader.h"

namespace kvur::cli {

struct RingSlot {
    Block block;
    answer::TextSink answers;  // the block's, in memory kept for the slot's next block
    bool answered = false;
    std::exception_ptr failure;  // what ended the answering before the block's end
};

class AnswerRing {
public:
    explicit AnswerRing(std::size_t size) : slots_(size) {}

    std::size_t Size() const { return slots_.size(); }
    // The remainder is below the ring's size, so a 32-bit size_t holds it.
    RingSlot& operator[](std::uint64_t n) { return slots_[static_cast<std::size_t>(n % slots_.size())]; }

    std::uint64_t Read() const { return read_; }        // blocks read
    std::uint64_t Written() const { return written_; }  // blocks written
    bool HasRoom() const { return read_ - written_ < slots_.size(); }
    RingSlot& Oldest() { return (*this)[written_]; }  // the oldest unwritten block's

    void ReadOne() { ++read_; }
    void WroteOne() { ++written_; }

private:
    std::vector<RingSlot> slots_;
    std::uint64_t read_ = 0;
    std::uint64_t written_ = 0;
};

}  // namespace kvur::cli
