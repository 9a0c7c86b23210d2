// SPDX-License-Identifier: MIT
// The batch's threads. Each thread, the main one among them, takes its
// turn at the input: it reads the next block into the next slot of the
// ring (answer_ring.h) and answers it there. Whichever thread finds the
// oldest unwritten block answered writes it, and every answered one after
// it, in their order. No thread hands work to another, so none waits to be
// woken for it: a thread sleeps only while another reads, or while the
// ring is full behind an older block. A thread that cannot start, or that
// runs out of memory (it gives its block back for the next thread to
// answer), leaves its part to the others; the last one left fails as one
// job would. One flag, the BatchStop, ends every thread; the lock is taken
// to set it (Halt) so that a thread about to wait on a condition sees it.
#include "cli/batch_loop.h"

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "answer/answer.h"
#include "answer/text_sink.h"
#include "cli/answer_ring.h"

namespace kvur::cli {
namespace {

// A block of more than this holds a long line: the thread that writes it
// answers it then, straight to the output, as one job answers, instead of
// into memory first, where its answer (the report echoes b twice) would
// cost twice the line again.
constexpr std::size_t kLongestAnsweredAside = std::size_t{1} << 20;

bool AnsweredInPlace(const Block& block) { return block.size > kLongestAnsweredAside; }

// The stack of each thread but the main one: an answer holds no nesting
// and no large buffer on the stack (a run of the tests with 128 KiB
// stacks passes, ThreadSanitizer's too), so this leaves a wide margin.
constexpr std::size_t kHelperStack = std::size_t{1} << 20;

// For the threads started from now on, std::thread's among them; where the
// default cannot be set they keep the system's.
void SetThreadStack() {
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) != 0) {
        return;
    }
    if (pthread_attr_setstacksize(&attributes, kHelperStack) == 0) {
        pthread_setattr_default_np(&attributes);
    }
    pthread_attr_destroy(&attributes);
}

// The lines of block in order, each answer and its '\n' appended to out;
// once the stop is requested, no further answer is begun. The one place
// where the batch answers.
void AnswerBlock(const Block& block, const BatchSettings& settings, answer::TextSink& out, const BatchStop& stop) {
    const std::string_view lines = block.Lines();
    auto tooLong = block.tooLong.begin();
    for (std::size_t start = 0; start < lines.size() && !stop.Requested();) {
        const std::size_t end = lines.find('\n', start);
        const std::string_view line = lines.substr(start, end - start);
        if (tooLong != block.tooLong.end() && *tooLong == start) {
            ++tooLong;
            answer::AppendTooLongAnswer(settings.maxRequest, out);
        } else if (line.size() > settings.maxRequest) {
            answer::AppendTooLongAnswer(settings.maxRequest, out);
        } else {
            answer::AppendAnswer(line, settings.separator, out);
        }
        out.Append('\n');
        start = end + 1;
    }
}

void AnswerInOrder(BlockReader& reader, Output& out, const BatchSettings& settings, const BatchStop& stop) {
    Block block;
    while (reader.Next(block)) {
        AnswerBlock(block, settings, out, stop);
        out.Flush();
    }
}

// Answers the input to its end or to the stop on up to jobs threads, the
// caller's among them, as the top of this file tells.
class ParallelBatch {
public:
    // A block a job being answered, and two answered ahead of an older one
    // that takes longer: more slots held more memory and gained nothing.
    ParallelBatch(const BatchSettings& settings, BlockReader& reader, Output& out, BatchStop& stop)
        : settings_(settings), reader_(reader), out_(out), stop_(stop), ring_(std::size_t{settings.jobs} + 2) {
        givenBack_.reserve(ring_.Size());  // no allocation where memory ran out
    }
    ParallelBatch(const ParallelBatch&) = delete;
    ParallelBatch& operator=(const ParallelBatch&) = delete;

    // Throws what failed first in the output's order, else the input's
    // failure.
    void Run() {
        Start();
        Work();
        Join();
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        out_.Flush();
        if (readFailure_) {
            std::rethrow_exception(readFailure_);
        }
    }

private:
    // No exception leaves a thread running: the first allocation comes
    // before any thread, and every thread's work catches its own. The
    // threads share one heap: glibc would give each its own, reserving
    // 64 MiB of address space for it, which fails under a ulimit -v where
    // one job fits; their answering allocates nothing a line once the
    // ring's memory is made, so the lock of a shared heap costs nothing.
    // Their stacks are kHelperStack, not the 8 MiB of the main thread's
    // limit, for the same reason.
    void Start() {
#ifdef M_ARENA_MAX
        mallopt(M_ARENA_MAX, 1);
#endif
        SetThreadStack();
        helpers_.reserve(settings_.jobs - 1);
        for (unsigned i = 1; i < settings_.jobs; ++i) {
            try {
                Enter();
                helpers_.emplace_back(&ParallelBatch::Work, this);
            } catch (const std::system_error&) {
                Leave();
                break;
            }
        }
    }

    void Work() {
        try {
            for (std::uint64_t n; NextBlock(n);) {
                RingSlot& slot = ring_[n];
                if (!AnsweredInPlace(slot.block) && !AnswerAside(slot) && GiveBack(n)) {
                    return;
                }
                Answered(n);
            }
        } catch (...) {
            Fail(std::current_exception());
        }
    }

    void Enter() {
        const std::lock_guard lock(mutex_);
        ++working_;
    }
    void Leave() {
        const std::lock_guard lock(mutex_);
        --working_;
    }

    // The next block this thread answers, n: one given back, else the next
    // of the input, read into its slot once the slot's last block is
    // written; false at the input's end, when it cannot be read, once
    // stopped, or when this thread ran out of memory and others work on.
    // One thread at a time is at the input; the others wait on a condition,
    // not on a lock, so that a signal (SIGTERM) is taken whichever thread
    // it reaches, ThreadSanitizer's as well.
    bool NextBlock(std::uint64_t& n) {
        std::unique_lock lock(mutex_);
        inputFree_.wait(lock, [&] { return !reading_ || stop_.Requested() || !givenBack_.empty(); });
        if (TakeGivenBack(n)) {
            return true;
        }
        if (stop_.Requested() || inputEnded_) {
            --working_;
            return false;
        }
        reading_ = true;
        n = ring_.Read();
        freed_.wait(lock, [&] { return ring_.HasRoom() || stop_.Requested() || !givenBack_.empty(); });
        if (!ring_.HasRoom() || stop_.Requested()) {
            LeaveInput(false);
            if (TakeGivenBack(n)) {
                return true;
            }
            --working_;
            return false;
        }
        lock.unlock();
        bool read = false;
        try {
            read = reader_.Next(ring_[n].block);
        } catch (const InputError&) {
            readFailure_ = std::current_exception();
        } catch (const std::bad_alloc&) {
            // Nothing was read: the next thread at the input reads it.
            lock.lock();
            LeaveInput(false);
            if (working_ == 1) {
                throw;
            }
            --working_;
            return false;
        }
        lock.lock();
        inputEnded_ = !read;
        if (read) {
            ring_.ReadOne();
        }
        LeaveInput(!read);
        return read;
    }

    // Under the lock: the input free for the next thread, or for all once
    // it ended.
    void LeaveInput(bool ended) {
        reading_ = false;
        if (ended) {
            inputFree_.notify_all();
        } else {
            inputFree_.notify_one();
        }
    }

    // Under the lock: a block given back, the oldest first.
    bool TakeGivenBack(std::uint64_t& n) {
        if (givenBack_.empty() || stop_.Requested()) {
            return false;
        }
        const auto oldest = std::min_element(givenBack_.begin(), givenBack_.end());
        n = *oldest;
        givenBack_.erase(oldest);
        return true;
    }

    // Block n, whose answering ran out of memory, goes to the next thread
    // that looks for work, and this thread leaves; false when no other
    // thread works, and the block's failure stands.
    bool GiveBack(std::uint64_t n) {
        const std::lock_guard lock(mutex_);
        if (working_ == 1) {
            return false;
        }
        --working_;
        givenBack_.push_back(n);
        freed_.notify_one();
        inputFree_.notify_all();
        return true;
    }

    // False when memory ran out; the answers before the line that failed
    // are kept, and the failure in slot.failure.
    bool AnswerAside(RingSlot& slot) {
        slot.answers.Empty();
        slot.failure = nullptr;
        try {
            AnswerBlock(slot.block, settings_, slot.answers, stop_);
        } catch (const std::bad_alloc&) {
            slot.failure = std::current_exception();
            return false;
        } catch (...) {
            slot.failure = std::current_exception();
        }
        return true;
    }

    // Block n is answered: written now if it is the oldest unwritten one and
    // no thread is writing; else the thread that writes finds it.
    void Answered(std::uint64_t n) {
        std::unique_lock lock(mutex_);
        ring_[n].answered = true;
        if (!writing_) {
            writing_ = true;
            WriteAnswered(lock);
            writing_ = false;
        }
    }

    // Writes the answered blocks from the oldest unwritten one on, and
    // flushes when the next is not answered yet, so that no answer waits for
    // a later request; stops at a block's end once the stop is requested.
    // The lock is let go while writing.
    void WriteAnswered(std::unique_lock<std::mutex>& lock) {
        for (;;) {
            while (ring_.Oldest().answered) {
                if (stop_.Requested()) {
                    lock.unlock();
                    Halt();  // a thread may be waiting for a slot
                    lock.lock();
                    return;
                }
                RingSlot& slot = ring_.Oldest();
                lock.unlock();
                WriteSlot(slot);
                lock.lock();
                slot.answered = false;
                ring_.WroteOne();
                freed_.notify_one();  // only the thread at the input waits for a slot
            }
            if (stop_.Requested()) {
                return;
            }
            lock.unlock();
            out_.Flush();
            lock.lock();
            // A block answered while the lock was let go was left to this thread.
            if (!ring_.Oldest().answered) {
                return;
            }
        }
    }

    void WriteSlot(const RingSlot& slot) {
        if (AnsweredInPlace(slot.block)) {
            AnswerBlock(slot.block, settings_, out_, stop_);
            return;
        }
        if (!slot.failure) {
            out_.Append(slot.answers.Held());
            return;
        }
        // The answers before the one that failed, without what it began.
        const std::string_view answers = slot.answers.Held();
        out_.Append(answers.substr(0, answers.rfind('\n') + 1));
        std::rethrow_exception(slot.failure);
    }

    void Fail(std::exception_ptr failure) {
        {
            const std::lock_guard lock(mutex_);
            if (!failure_) {
                failure_ = failure;
            }
        }
        Halt();
    }

    // Every thread leaves at its next step; the one at the input wakes from
    // poll.
    void Halt() {
        {
            const std::lock_guard lock(mutex_);
            stop_.Request();
        }
        freed_.notify_all();
        inputFree_.notify_all();
    }

    void Join() {
        for (std::thread& helper : helpers_) {
            if (helper.joinable()) {
                helper.join();
            }
        }
    }

    const BatchSettings settings_;
    BlockReader& reader_;  // used by the thread at the input
    Output& out_;          // used by the thread that is writing
    BatchStop& stop_;
    std::vector<std::thread> helpers_;

    std::exception_ptr readFailure_;  // set by the thread at the input, read once the threads are joined

    std::mutex mutex_;  // guards what follows
    std::condition_variable inputFree_;  // no thread at the input, a block given back, or stopped
    std::condition_variable freed_;      // for the thread at the input: a slot written, a block given back, or stopped
    AnswerRing ring_;
    std::vector<std::uint64_t> givenBack_;  // blocks read whose answering ran out of memory
    unsigned working_ = 1;   // threads in Work, the caller's among them
    bool reading_ = false;   // a thread is at the input
    bool writing_ = false;   // a thread is writing
    bool inputEnded_ = false;
    std::exception_ptr failure_;
};

}  // namespace

void ServeBatch(int input, Output& out, const BatchSettings& settings, BatchStop& stop) {
    BlockReader reader(input, settings.maxRequest, stop);
    if (settings.jobs > 1) {
        ParallelBatch(settings, reader, out, stop).Run();
    } else {
        AnswerInOrder(reader, out, settings, stop);
    }
}

}  // namespace kvur::cli
