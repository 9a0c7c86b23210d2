// SPDX-License-Identifier: MIT
#pragma once
// kvur-cli --batch's input, read straight from a file descriptor in blocks
// of whole lines, so that the lines of a block can be answered apart from
// the reading, and whether more input is ready can be asked without
// blocking. A block is handed on as soon as it is large, or when the input
// has no more ready, or when the line that follows it goes on past what
// was read: whatever comes next, the lines read so far are answered now.
//   "1\n2\n3"  read at once → one block "1\n2\n3\n" (the last line gets its '\n')
//   "1\n2" then a pause, "\n3\n" → "1\n", then "2\n3\n"
// A line longer than the limit that goes on past a read is not kept: it
// stands in its block as an empty line whose offset Block::tooLong holds,
// so no input makes memory grow past the limit and one read. One that a
// single read brought whole is handed on as it is, and the batch refuses
// it by its length.
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/batch_stop.h"

namespace kvur::cli {

class InputError : public std::system_error {
public:
    using std::system_error::system_error;
};

// Bytes on the heap, grown by realloc, which moves large blocks by
// remapping rather than copying.
class Bytes {
public:
    char* Data() const { return data_.get(); }
    std::size_t Capacity() const { return capacity_; }
    // Throws std::bad_alloc.
    void Reserve(std::size_t capacity);
    void Release();

private:
    struct Free {
        void operator()(char* data) const { std::free(data); }
    };
    std::unique_ptr<char, Free> data_;
    std::size_t capacity_ = 0;
};

struct Block {
    Bytes bytes;
    std::size_t size = 0;               // whole lines, each ending in '\n'
    std::vector<std::size_t> tooLong;   // where the empty lines standing for overlong ones start, in order

    std::string_view Lines() const { return {bytes.Data(), size}; }
};

class BlockReader {
public:
    // maxLength: the longest line kept, its '\n' not counted.
    BlockReader(int fd, std::size_t maxLength, const BatchStop& stop);

    // The next lines into block, whose bytes it may keep and give others;
    // false at the end of the input, or when the stop is requested. Throws
    // InputError when the input cannot be read, once the whole lines read
    // before are handed; std::bad_alloc with nothing read or handed, so
    // that another thread may call it again.
    bool Next(Block& block);

    // Whether Next would now wait for input: no lines to hand, the input
    // not ended and nothing ready on it.
    bool WouldWait() const;
    // Waits for input, for the stop or for `also` to be readable (if it is
    // a descriptor); false for the stop.
    bool AwaitInput(int also = -1) const;

private:
    bool HasLinesToHand() const;
    bool InputReady() const;
    void Fill();
    void Took(std::size_t from, std::size_t count);
    void EndInput();
    void Hand(Block& block);

    int fd_;
    std::size_t maxLength_;
    const BatchStop& stop_;
    Block pending_;           // whole lines up to pending_.size, then the line under way
    std::size_t end_ = 0;     // the end of what was read into pending_
    bool skipping_ = false;   // inside a line past the limit, which is being dropped
    bool lineGoesOn_ = false; // the last read brought no line end
    bool ended_ = false;
    std::exception_ptr failure_;  // a read's, thrown once the lines before it are handed
};

}  // namespace kvur::cli
