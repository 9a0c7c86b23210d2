// SPDX-License-Identifier: MIT
#include "cli/batch_loop.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "answer/answer.h"
#include "answer/text_sink.h"

namespace kvur::cli {
namespace {

// A block of more than this holds a long line: the thread that writes it
// answers it then, straight to the output, as one job answers, instead of
// into memory first, where its answer (the report echoes b twice) would
// cost twice the line again.
constexpr std::size_t kLongestAnsweredAside = std::size_t{1} << 20;

bool AnsweredInPlace(const Block& block) { return block.size > kLongestAnsweredAside; }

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

// Every thread, the caller's among them, takes its turn at the input: it
// reads the next block into the next slot of a ring and answers it there.
// Whichever thread finds the oldest unwritten block answered writes it, and
// every answered one after it, in the order they were read. No thread hands
// work to another, so none waits to be woken for it: a thread sleeps only
// while another reads, or while the ring is full of blocks that wait for an
// older one. The ring bounds the memory: a slot is read into again only
// once written.
class ParallelBatch {
public:
    // A block a job being answered, and two answered ahead of an older one
    // that takes longer: more slots held more memory and gained nothing.
    ParallelBatch(const BatchSettings& settings, BlockReader& reader, Output& out, BatchStop& stop)
        : settings_(settings), reader_(reader), out_(out), stop_(stop), slots_(std::size_t{settings.jobs} + 2) {}
    ParallelBatch(const ParallelBatch&) = delete;
    ParallelBatch& operator=(const ParallelBatch&) = delete;

    // Answers the input to its end or to the stop on up to jobs threads
    // (those that do not start leave their part to the others); throws what
    // failed first in the output's order, else the input's failure.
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
    struct Slot {
        Block block;
        answer::TextSink answers;  // the block's, in memory kept for the slot's next block
        bool answered = false;
        std::exception_ptr failure;  // what ended the answering before the block's end
    };

    // The remainder is below the ring's size, so a 32-bit size_t holds it.
    Slot& SlotOf(std::uint64_t n) { return slots_[static_cast<std::size_t>(n % slots_.size())]; }

    // No exception leaves a thread running: the first allocation comes
    // before any thread, and every thread's work catches its own.
    void Start() {
        helpers_.reserve(settings_.jobs - 1);
        for (unsigned i = 1; i < settings_.jobs; ++i) {
            try {
                helpers_.emplace_back(&ParallelBatch::Work, this);
            } catch (const std::system_error&) {
                break;
            }
        }
    }

    void Work() {
        try {
            for (std::uint64_t n; ReadNext(n);) {
                Slot& slot = SlotOf(n);
                if (!AnsweredInPlace(slot.block)) {
                    AnswerAside(slot);
                }
                Answered(n);
            }
        } catch (...) {
            Fail(std::current_exception());
        }
    }

    // The next block, n, read into its slot once the slot's last block is
    // written; false at the input's end, when it cannot be read, or once
    // halted. One thread at a time is at the input; the others wait on a
    // condition, not on a lock, so that a signal (SIGTERM) is taken whichever
    // thread it reaches, ThreadSanitizer's as well.
    bool ReadNext(std::uint64_t& n) {
        std::unique_lock lock(mutex_);
        inputFree_.wait(lock, [&] { return !reading_ || halted_; });
        if (halted_ || inputEnded_) {
            return false;
        }
        reading_ = true;
        n = read_;
        freed_.wait(lock, [&] { return n - written_ < slots_.size() || halted_; });
        if (halted_) {
            return false;
        }
        lock.unlock();
        bool read = false;
        try {
            read = reader_.Next(SlotOf(n).block);
        } catch (const InputError&) {
            readFailure_ = std::current_exception();
        }
        lock.lock();
        reading_ = false;
        inputEnded_ = !read;
        read_ += read ? 1 : 0;
        if (read) {
            inputFree_.notify_one();
        } else {
            inputFree_.notify_all();
        }
        return read;
    }

    void AnswerAside(Slot& slot) {
        slot.answers.Empty();
        slot.failure = nullptr;
        try {
            AnswerBlock(slot.block, settings_, slot.answers, stop_);
        } catch (...) {
            slot.failure = std::current_exception();
        }
    }

    // Block n is answered: written now if it is the oldest unwritten one and
    // no thread is writing; else the thread that writes finds it.
    void Answered(std::uint64_t n) {
        std::unique_lock lock(mutex_);
        SlotOf(n).answered = true;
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
            while (SlotOf(written_).answered && !halted_) {
                if (stop_.Requested()) {
                    lock.unlock();
                    Halt();  // a thread may be waiting for a slot
                    lock.lock();
                    return;
                }
                Slot& slot = SlotOf(written_);
                lock.unlock();
                WriteSlot(slot);
                lock.lock();
                slot.answered = false;
                ++written_;
                freed_.notify_one();  // only the thread at the input waits for a slot
            }
            if (halted_) {
                return;
            }
            lock.unlock();
            out_.Flush();
            lock.lock();
            // A block answered while the lock was let go was left to this thread.
            if (!SlotOf(written_).answered) {
                return;
            }
        }
    }

    void WriteSlot(const Slot& slot) {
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
            halted_ = true;
        }
        stop_.Request();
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
    std::condition_variable inputFree_;  // no thread at the input, or halted
    std::condition_variable freed_;      // a slot written, or halted: for the thread at the input
    std::vector<Slot> slots_;
    std::uint64_t read_ = 0;     // blocks read
    std::uint64_t written_ = 0;  // blocks written
    bool reading_ = false;       // a thread is at the input
    bool writing_ = false;       // a thread is writing
    bool inputEnded_ = false;
    bool halted_ = false;
    std::exception_ptr failure_;
};

}  // namespace

unsigned AvailableCpus() {
    // A set of the kernel's size, however many CPUs the machine has.
    for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(static_cast<std::size_t>(cpus));
        if (set == nullptr) {
            break;
        }
        const std::size_t size = CPU_ALLOC_SIZE(static_cast<std::size_t>(cpus));
        const bool got = sched_getaffinity(0, size, set) == 0;
        const int count = got ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (got) {
            return static_cast<unsigned>(std::max(count, 1));
        }
        if (errno != EINVAL) {
            break;
        }
    }
    return 1;
}

void ServeBatch(int input, Output& out, const BatchSettings& settings, BatchStop& stop) {
    BlockReader reader(input, settings.maxRequest, stop);
    if (settings.jobs > 1) {
        ParallelBatch(settings, reader, out, stop).Run();
    } else {
        AnswerInOrder(reader, out, settings, stop);
    }
}

}  // namespace kvur::cli
