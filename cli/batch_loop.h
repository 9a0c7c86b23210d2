#pragma once
// kvur-cli --batch: answers every line of the input in order, one answer a
// line. The answers are flushed whenever no further input is ready, so the
// tool works as a filter over a file and driven a line at a time alike.
#include <ostream>

namespace kvur::cli {

// Reads input (a file descriptor) to its end; the last line needs no '\n'.
// Throws std::system_error when the input cannot be read.
void ServeBatch(int input, std::ostream& out);

}  // namespace kvur::cli
