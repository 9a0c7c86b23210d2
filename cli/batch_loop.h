// SPDX-License-Identifier: MIT
#pragma once
// kvur-cli --batch: answers every line of the input in order, one answer a
// line. What is answered is written as soon as no further input is ready,
// and before a line that goes on past a read is read on, so the tool works
// as a filter over a file and driven a line at a time alike.
// A line longer than maxRequest bytes (its line end not counted) is passed
// over without being kept and answered with a BadRequest, so no input can
// make memory grow without bound.
// With jobs > 1 the lines are answered on that many threads, a block of
// lines each, and written in their order: byte for byte what one job writes.
// A thread that cannot start, or that runs out of memory, leaves the work
// to fewer; no answer is lost.
#include <cstddef>
#include <cstdint>

#include "cli/batch_stop.h"
#include "cli/block_reader.h"
#include "cli/output.h"

namespace kvur::cli {

struct BatchSettings {
    std::size_t maxRequest;
    unsigned jobs;
    char separator;  // the decimal separator of the requests without their own
};

// What the threads of a batch on more than one job do with its pieces, told
// on the thread that does it, for a test to follow them and to hold a
// thread at a point it chooses. Block n's piece p:
//   Claimed(n, p, second) before its first line is answered (second: a
//   thread answers it that another claimed first); a std::bad_alloc from
//   it is the answering's, as where memory runs out;
//   Ended(n, p, second, first) once that thread has stopped answering it
//   (first: it ended first, and its answers are the ones written), but for
//   a thread that ran out of memory and left the piece to another.
class PieceWatch {
public:
    virtual void Claimed(std::uint64_t block, unsigned piece, bool second) = 0;
    virtual void Ended(std::uint64_t block, unsigned piece, bool second, bool first) = 0;

protected:
    ~PieceWatch() = default;
};

// Reads input (a file descriptor) to its end; the last line needs no '\n'.
// Throws InputError when the input cannot be read, OutputError when out
// cannot be written; the answers made before are in out either way. When
// stop is requested it ends at an answer's end, out flushed. watch, if
// given, is told of every piece (jobs > 1 only).
void ServeBatch(int input, Output& out, const BatchSettings& settings, BatchStop& stop,
                PieceWatch* watch = nullptr);

}  // namespace kvur::cli
