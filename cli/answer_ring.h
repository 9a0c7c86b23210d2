// SPDX-License-Identifier: MIT
#pragma once
// The blocks a parallel batch has read and not yet written, with their
// answers, in the order they were read, each in a slot of its own from
// its reading until it is written and no thread works on it any more; a
// slot is read into again only then, so the memory stays at size blocks
// and their answers however long the input.
//   AnswerRing ring(6); TakeFree() six times → !HasRoom(); ring[5] is the sixth slot taken
//   WroteOne(), then Free(ring.Oldest()) → HasRoom()
// A block is cut into pieces of whole lines, so that several threads can
// answer one block: a thread claims a piece by taking the slot's next
// piece number, and answers it into the piece's sink. A piece claimed long ago may be answered a second time
// by a thread with nothing else to do; the first to end gives it its
// answers, the other stops at its next line.
// The ring is not guarded: the batch's lock guards it, but for a slot's
// and a piece's counters, which the threads answering its block share.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "answer/text_sink.h"
#include "cli/block_reader.h"

namespace kvur::cli {

struct Piece {
    std::size_t begin = 0;  // whole lines of the block, from begin to end
    std::size_t end = 0;
    std::atomic<bool> done{false};  // answered, by whichever thread ended first
    bool secondClaimed = false;     // a second thread answers it too
    const answer::TextSink* held = nullptr;  // the answers, once done
    std::exception_ptr failure;  // what ended the answering before the piece's end
    // In memory kept for the slot's next blocks: the answers of the thread
    // that claimed the piece, and of a second one.
    answer::TextSink answers;
    answer::TextSink secondAnswers;
};

struct RingSlot {
    static constexpr std::size_t kMostPieces = 16;

    Block block;
    std::array<Piece, kMostPieces> pieces;
    unsigned pieceCount = 0;               // of this block; 0: answered as it is written
    std::atomic<unsigned> nextPiece{0};    // the next piece to claim; past pieceCount once all are
    std::atomic<unsigned> piecesLeft{0};   // not done yet
    unsigned workers = 0;                  // threads that work on the block
    bool answered = false;
    bool written = false;
};

class AnswerRing {
public:
    explicit AnswerRing(std::size_t size) : slots_(size), order_(size), free_(size) {
        for (std::size_t i = 0; i < size; ++i) {
            free_[i] = size - 1 - i;
        }
        freeCount_ = size;
    }

    // Block n's slot, from TakeFree until it is written.
    RingSlot& operator[](std::uint64_t n) { return slots_[order_[Place(n)]]; }

    std::uint64_t Read() const { return read_; }        // blocks read
    std::uint64_t Written() const { return written_; }  // blocks written
    bool HasRoom() const { return freeCount_ > 0; }
    RingSlot& Oldest() { return (*this)[written_]; }  // the oldest unwritten block's

    // A free slot for block Read(); then ReadOne() once it is read, or
    // Free(slot) when nothing was.
    RingSlot& TakeFree() {
        order_[Place(read_)] = free_[--freeCount_];
        return (*this)[read_];
    }
    void ReadOne() { ++read_; }
    void WroteOne() { ++written_; }
    void Free(const RingSlot& slot) { free_[freeCount_++] = static_cast<std::size_t>(&slot - slots_.data()); }

private:
    // Each unwritten block holds a slot, so those from Written() to Read()
    // have places of their own; the remainder is below the ring's size, so a 32-bit size_t
    // holds it.
    std::size_t Place(std::uint64_t n) const { return static_cast<std::size_t>(n % slots_.size()); }

    std::vector<RingSlot> slots_;
    std::vector<std::size_t> order_;  // the slot of each unwritten block, at its place
    std::vector<std::size_t> free_;   // the slots free, freeCount_ of them
    std::size_t freeCount_ = 0;
    std::uint64_t read_ = 0;
    std::uint64_t written_ = 0;
};

}  // namespace kvur::cli
