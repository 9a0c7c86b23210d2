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

#include "cli/batch_stop.h"
#include "cli/block_reader.h"
#include "cli/output.h"

namespace kvur::cli {

struct BatchSettings {
    std::size_t maxRequest;
    unsigned jobs;
    char separator;  // the decimal separator of the requests without their own
};

// Reads input (a file descriptor) to its end; the last line needs no '\n'.
// Throws InputError when the input cannot be read, OutputError when out
// cannot be written; the answers made before are in out either way. When
// stop is requested it ends at an answer's end, out flushed.
void ServeBatch(int input, Output& out, const BatchSettings& settings, BatchStop& stop);

}  // namespace kvur::cli
