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

// A block of more than this holds a long line: it is answered by the
// writer straight to the output, as one job answers, instead of into
// memory first, where its answer (the report echoes b twice) would cost
// twice the line again.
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

// The reader (the caller's thread) hands blocks to the answering threads
// through a ring of slots; each answers a block into the slot's memory, and
// one writer thread writes the slots in the order they were read. The ring
// bounds the memory: a slot is read into again only once written.
class ParallelBatch {
public:
    // Two blocks a job: one being answered, one read ahead or waiting to be
    // written.
    ParallelBatch(const BatchSettings& settings, Output& out, BatchStop& stop)
        : settings_(settings), out_(out), stop_(stop), slots_(2 * std::size_t{settings.jobs} + 2) {}
    // Only an exception out of Start or Run leaves threads running.
    ~ParallelBatch() {
        if (writer_.joinable() ||
            std::any_of(workers_.begin(), workers_.end(),
                        [](const std::thread& worker) { return worker.joinable(); })) {
            Halt();
            Join();
        }
    }
    ParallelBatch(const ParallelBatch&) = delete;
    ParallelBatch& operator=(const ParallelBatch&) = delete;

    // The writer and up to jobs answering threads; false, with none left
    // running, when not even one of each could start.
    bool Start() {
        try {
            writer_ = std::thread(&ParallelBatch::Write, this);
        } catch (const std::system_error&) {
            return false;
        }
        workers_.reserve(settings_.jobs);
        for (unsigned i = 0; i < settings_.jobs; ++i) {
            try {
                workers_.emplace_back(&ParallelBatch::Answer, this);
            } catch (const std::system_error&) {
                break;
            }
        }
        if (workers_.empty()) {
            EndInput();
            Join();
            return false;
        }
        return true;
    }

    // Reads the input to its end or to the stop; throws what failed first
    // in the output's order, else the input's failure.
    void Run(BlockReader& reader) {
        std::exception_ptr readFailure;
        try {
            for (std::uint64_t n = 0;; ++n) {
                Slot& slot = SlotOf(n);
                {
                    std::unique_lock lock(mutex_);
                    freed_.wait(lock, [&] { return slot.state == State::Free || halted_; });
                    if (halted_) {
                        break;
                    }
                }
                if (!reader.Next(slot.block)) {
                    break;
                }
                {
                    std::lock_guard lock(mutex_);
                    slot.state = State::Read;
                    ++read_;
                }
                readable_.notify_one();
            }
        } catch (...) {
            readFailure = std::current_exception();
        }
        EndInput();
        Join();
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        if (readFailure) {
            std::rethrow_exception(readFailure);
        }
    }

private:
    enum class State { Free, Read, Answering, Answered };
    // A block's answers in memory, kept for the slot's next block.
    class Answers : public answer::TextSink {
    public:
        void Clear() { Empty(); }
    };
    struct Slot {
        Block block;
        Answers answers;
        State state = State::Free;
        std::exception_ptr failure;  // what ended the answering before the block's end
    };

    // The remainder is below the ring's size, so a 32-bit size_t holds it.
    Slot& SlotOf(std::uint64_t n) { return slots_[static_cast<std::size_t>(n % slots_.size())]; }

    void Answer() {
        std::unique_lock lock(mutex_);
        for (;;) {
            readable_.wait(lock, [&] { return taken_ < read_ || inputEnded_ || halted_; });
            if (halted_ || taken_ == read_) {
                return;
            }
            Slot& slot = SlotOf(taken_++);
            if (!AnsweredInPlace(slot.block)) {
                slot.state = State::Answering;
                lock.unlock();
                AnswerAside(slot);
                lock.lock();
            }
            slot.state = State::Answered;
            answered_.notify_one();
        }
    }

    void AnswerAside(Slot& slot) {
        slot.answers.Clear();
        slot.failure = nullptr;
        try {
            AnswerBlock(slot.block, settings_, slot.answers, stop_);
        } catch (...) {
            slot.failure = std::current_exception();
        }
    }

    // Writes the slots in order, flushing whenever the next is not answered
    // yet; stops at a block's end once the stop is requested.
    void Write() {
        try {
            std::unique_lock lock(mutex_);
            for (std::uint64_t n = 0;; ++n) {
                Slot& slot = SlotOf(n);
                const auto ready = [&] {
                    return slot.state == State::Answered || (inputEnded_ && n == read_) || halted_;
                };
                if (!ready()) {
                    lock.unlock();
                    out_.Flush();
                    lock.lock();
                    answered_.wait(lock, ready);
                }
                if (halted_ || slot.state != State::Answered) {
                    break;
                }
                if (stop_.Requested()) {
                    lock.unlock();
                    Halt();  // the reader may be waiting for a slot
                    break;
                }
                lock.unlock();
                WriteSlot(slot);
                lock.lock();
                slot.state = State::Free;
                freed_.notify_one();
            }
            if (lock.owns_lock()) {
                lock.unlock();
            }
            out_.Flush();
        } catch (...) {
            Fail(std::current_exception());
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
            std::lock_guard lock(mutex_);
            if (!failure_) {
                failure_ = failure;
            }
        }
        Halt();
    }

    // Every thread leaves at its next step; the reader wakes from poll.
    void Halt() {
        {
            std::lock_guard lock(mutex_);
            if (halted_) {
                return;
            }
            halted_ = true;
        }
        stop_.Request();
        WakeAll();
    }

    void EndInput() {
        {
            std::lock_guard lock(mutex_);
            inputEnded_ = true;
        }
        WakeAll();
    }

    void WakeAll() {
        readable_.notify_all();
        answered_.notify_all();
        freed_.notify_all();
    }

    void Join() {
        for (std::thread& worker : workers_) {
            if (worker.joinable()) {
                worker.join();
            }
        }
        if (writer_.joinable()) {
            writer_.join();
        }
    }

    const BatchSettings settings_;
    Output& out_;
    BatchStop& stop_;
    std::vector<std::thread> workers_;
    std::thread writer_;

    std::mutex mutex_;  // guards what follows
    std::condition_variable readable_;  // a block read, or the input's end: for the answering threads
    std::condition_variable answered_;  // for the writer
    std::condition_variable freed_;     // a slot written: for the reader
    std::vector<Slot> slots_;
    std::uint64_t read_ = 0;     // blocks read
    std::uint64_t taken_ = 0;    // blocks taken to answer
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
        ParallelBatch batch(settings, out, stop);
        if (batch.Start()) {
            batch.Run(reader);
            return;
        }
    }
    AnswerInOrder(reader, out, settings, stop);
}

}  // namespace kvur::cli
