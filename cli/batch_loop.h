// SPDX-License-Identifier: MIT
#pragma once
// kvur-cli --batch: answers every line of the input in order, one answer a
// line. The answers are written whenever no further input is ready, so the
// tool works as a filter over a file and driven a line at a time alike.
// A line longer than maxRequest bytes (its line end not counted) is passed
// over without being kept and answered with a BadRequest, so no input can
// make memory grow without bound.
#include <cstddef>
#include <system_error>

#include "cli/output.h"

namespace kvur::cli {

class InputError : public std::system_error {
public:
    using std::system_error::system_error;
};

// Reads input (a file descriptor) to its end; the last line needs no '\n'.
// separator: the decimal separator of the requests without their own.
// Throws InputError when the input cannot be read, OutputError when out
// cannot be written; the answers made before are in out either way.
void ServeBatch(int input, Output& out, std::size_t maxRequest, char separator);

}  // namespace kvur::cli
