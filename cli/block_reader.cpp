// SPDX-License-Identifier: MIT
#include "cli/block_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <utility>

namespace kvur::cli {
namespace {

// One read, and the whole lines that are handed on without asking for
// more. On many jobs the blocks' answers wait in memory for their turn:
// blocks of 32 KiB (some 100 KB of answers) took four jobs 2 to 3 % less
// time than blocks of 64 KiB, with 800 page faults fewer; one job reads
// at the same speed.
constexpr std::size_t kChunk = std::size_t{1} << 16;
constexpr std::size_t kBlock = std::size_t{1} << 15;
constexpr int kPipeSize = 1 << 20;  // the default of /proc/sys/fs/pipe-max-size
// Bytes that held a long line are given back rather than kept for a
// block of short ones.
constexpr std::size_t kKeptCapacity = 4 * kChunk;

}  // namespace

void Bytes::Reserve(std::size_t capacity) {
    if (capacity <= capacity_) {
        return;
    }
    void* larger = std::realloc(data_.get(), capacity);
    if (larger == nullptr) {
        throw std::bad_alloc();
    }
    static_cast<void>(data_.release());
    data_.reset(static_cast<char*>(larger));
    capacity_ = capacity;
}

void Bytes::Release() {
    data_.reset();
    capacity_ = 0;
}

BlockReader::BlockReader(int fd, std::size_t maxLength, const BatchStop& stop)
    : fd_(fd), maxLength_(maxLength), stop_(stop) {
    // Where the input is a pipe, one as large as an unprivileged process
    // may ask for: its producer then runs ahead by 1 MiB rather than
    // 64 KiB, so that it and the threads wake each other 16 times less.
    // Anything but a pipe refuses it, as may a quota; nothing changes then.
    // With cat on the same four CPUs, four jobs took 58.7 ms for 10^6
    // requests before, 45.0 ms after, by hand (docs/batch.md's History);
    // kvur_batch_bench of bench/batch/ times the same set-up as its "pipe
    // from cat on the 4 CPUs".
    fcntl(fd, F_SETPIPE_SZ, kPipeSize);
}

bool BlockReader::Next(Block& block) {
    if (failure_) {
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
    for (;;) {
        if (stop_.Requested()) {
            return false;
        }
        if (HasLinesToHand()) {
            Hand(block);
            return true;
        }
        if (ended_) {
            return false;
        }
        try {
            Fill();
        } catch (const InputError&) {
            // The whole lines read before the failure are answered first.
            if (pending_.size == 0) {
                throw;
            }
            failure_ = std::current_exception();
            Hand(block);
            return true;
        }
    }
}

bool BlockReader::WouldWait() const {
    return !failure_ && !ended_ && !stop_.Requested() && !HasLinesToHand() && !InputReady();
}

bool BlockReader::HasLinesToHand() const {
    return pending_.size > 0 && (ended_ || pending_.size >= kBlock || lineGoesOn_ || !InputReady());
}

bool BlockReader::InputReady() const {
    pollfd request{fd_, POLLIN, 0};
    int ready;
    do {
        ready = poll(&request, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready != 0;  // an error is for the read to report
}

bool BlockReader::AwaitInput(int also) const {
    // poll passes over a negative descriptor.
    pollfd requests[] = {{fd_, POLLIN, 0}, {stop_.WakeFd(), POLLIN, 0}, {also, POLLIN, 0}};
    while (poll(requests, 3, -1) < 0) {
        if (errno != EINTR) {
            throw InputError(errno, std::generic_category());
        }
    }
    return requests[1].revents == 0;
}

// One read behind what is pending, with room for the '\n' that a last line
// may need.
void BlockReader::Fill() {
    const std::size_t needed = end_ + kChunk + 1;
    if (pending_.bytes.Capacity() < needed) {
        pending_.bytes.Reserve(std::max(2 * pending_.bytes.Capacity(), needed));
    }
    // A read notes at most one overlong line, with no allocation after it.
    pending_.tooLong.reserve(pending_.tooLong.size() + 1);
    for (;;) {
        if (!AwaitInput()) {
            return;
        }
        const ssize_t count = read(fd_, pending_.bytes.Data() + end_, kChunk);
        if (count > 0) {
            Took(end_, static_cast<std::size_t>(count));
            return;
        }
        if (count == 0) {
            EndInput();
            return;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            throw InputError(errno, std::generic_category());
        }
    }
}

// count bytes read at from: the whole lines among them join the pending
// ones, and a line past the limit is dropped as it comes.
void BlockReader::Took(std::size_t from, std::size_t count) {
    char* data = pending_.bytes.Data();
    end_ = from + count;
    lineGoesOn_ = false;
    if (skipping_) {
        const auto* newline = static_cast<const char*>(std::memchr(data + from, '\n', count));
        if (newline == nullptr) {
            end_ = from;
            lineGoesOn_ = true;
            return;
        }
        pending_.tooLong.push_back(from);
        const auto rest = static_cast<std::size_t>(data + end_ - newline);
        std::memmove(data + from, newline, rest);
        end_ = from + rest;
        skipping_ = false;
    }
    if (const void* last = memrchr(data + from, '\n', end_ - from)) {
        pending_.size = static_cast<std::size_t>(static_cast<const char*>(last) - data) + 1;
    } else {
        lineGoesOn_ = true;
    }
    if (end_ - pending_.size > maxLength_) {
        skipping_ = true;
        end_ = pending_.size;
    }
}

void BlockReader::EndInput() {
    ended_ = true;
    if (skipping_) {
        pending_.tooLong.push_back(end_);
        skipping_ = false;
    } else if (end_ == pending_.size) {
        return;
    }
    pending_.bytes.Data()[end_++] = '\n';
    pending_.size = end_;
}

// The whole lines go as they stand; the line under way moves to the front
// of the bytes the block gives back, which get their room first, so that
// running out of memory leaves the pending lines as they were.
void BlockReader::Hand(Block& block) {
    const std::size_t underWay = end_ - pending_.size;
    if (block.bytes.Capacity() > kKeptCapacity) {
        block.bytes.Release();
    }
    block.bytes.Reserve(underWay + kChunk + 1);
    std::memcpy(block.bytes.Data(), pending_.bytes.Data() + pending_.size, underWay);
    std::swap(block.bytes, pending_.bytes);
    block.size = std::exchange(pending_.size, 0);
    block.tooLong.swap(pending_.tooLong);
    pending_.tooLong.clear();
    end_ = underWay;
}

}  // namespace kvur::cli
