// SPDX-License-Identifier: MIT
// The batch's threads. Each thread, the main one among them, takes its
// turn at the input: it reads the next block into a free slot of the ring
// (answer_ring.h), cuts it into pieces of whole lines and answers them,
// one after the other. A thread that finds the input taken, or the ring
// full, answers the unclaimed pieces of the oldest block instead; with the
// ring full (or the input ended) and none left, it answers a piece of the
// oldest block that another thread holds a second time, the first to end
// giving the piece its answers: so a thread whose CPU another process
// takes holds the ordered output back by one piece's time, not by its
// wait for the CPU. Whichever thread ends a block's last piece writes it,
// if it is the oldest unwritten one, and every answered one after it, in
// their order; a slot is read into again once its block is written and
// no thread works on it. No thread hands work to another: a thread sleeps
// only when no piece is left to claim while another reads, or while the
// ring is full, or, where the threads stay on their CPUs, while a pipe
// has no input for it, beside every other thread with nothing to do, so
// that whichever runs first when the input comes reads it. A thread that
// cannot start, or that runs out of memory (it gives its piece back for
// the next thread to answer, and a thread waiting for a pipe's input is
// woken for it), leaves its part to the others; the last one left fails
// as one job would. One flag, the BatchStop, ends every thread; the lock
// is taken to set it (Halt) so that a thread about to wait on a condition
// sees it.
#include "cli/batch_loop.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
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

// Where the threads run. A thread that the kernel queues behind its
// creator, on the creator's CPU, may wait there for the next balancing of
// the CPUs' loads: 2 to 5 ms were measured, all three helpers of four jobs
// at once, a tenth of the benchmark's 10^6 requests on four CPUs. So each
// helper starts on a CPU of its own of those the batch may use. With
// fewer threads than those CPUs, each then takes them all back (Settle),
// so that it can leave one that another process takes; with a thread for
// each, every thread, the main one too, stays on its CPU to the end.
// Left free, the kernel put no thread of four on the CPU another process
// kept busy, but two on one of the other three, and queued a thread it
// woke behind the one that woke it while a CPU was idle, 3 to 6 ms at a
// time; staying, the thread that shares its CPU runs at half speed and
// the pieces answered twice keep the output from waiting for it (4 x 10^6
// requests from a file, one CPU of four busy: 218 ms against 254 ms,
// --jobs 3 244 ms). Through a pipe the thread at the input, woken on the
// busy CPU when the input came, held it for a time slice; so there the
// threads wait for the input together (ParallelBatch::AwaitedInput).
class ThreadCpus {
public:
    explicit ThreadCpus(unsigned jobs) {
        CPU_ZERO(&allowed_);
        if (sched_getaffinity(0, sizeof allowed_, &allowed_) != 0) {
            return;  // more CPUs than a cpu_set_t holds: the kernel places them
        }
        here_ = sched_getcpu();
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(static_cast<std::size_t>(cpu), &allowed_) && cpu != here_) {
                others_.push_back(cpu);
            }
        }
        stay_ = here_ >= 0 && jobs == others_.size() + 1;
    }

    // Whether each thread stays on a CPU of its own.
    bool Stay() const { return stay_; }

    // On the main thread, before the helpers start: its CPU, where each
    // thread stays on its own.
    void Hold() const {
        if (stay_) {
            SetOwn(One(here_));
        }
    }
    // On the main thread, once the helpers have ended: every CPU again.
    void Release() const {
        if (stay_) {
            SetOwn(allowed_);
        }
    }
    // For the thread started next (std::thread's default attributes): the
    // helper's CPU.
    void Next(unsigned helper) const {
        if (!others_.empty()) {
            SetDefault(sizeof(cpu_set_t), One(CpuOf(helper)));
        }
    }
    // The threads started from now on start where the kernel puts them.
    void End() const {
        if (!others_.empty()) {
            SetDefault(0, allowed_);  // a size of 0 takes the set away
        }
    }
    // On a helper, first thing: every CPU the batch may use, or its own
    // where each thread stays on its own (set again: a thread started
    // with attributes of its own, as ThreadSanitizer starts them, started
    // where the kernel put it).
    void Settle(unsigned helper) const {
        if (!others_.empty()) {
            SetOwn(stay_ ? One(CpuOf(helper)) : allowed_);
        }
    }

private:
    int CpuOf(unsigned helper) const { return others_[(helper - 1) % others_.size()]; }
    static cpu_set_t One(int cpu) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(static_cast<std::size_t>(cpu), &one);
        return one;
    }
    static void SetOwn(const cpu_set_t& cpus) { pthread_setaffinity_np(pthread_self(), sizeof cpus, &cpus); }
    static void SetDefault(std::size_t size, const cpu_set_t& cpus) {
        pthread_attr_t attributes;
        if (pthread_getattr_default_np(&attributes) != 0) {
            return;
        }
        if (pthread_attr_setaffinity_np(&attributes, size, &cpus) == 0) {
            pthread_setattr_default_np(&attributes);
        }
        pthread_attr_destroy(&attributes);
    }

    cpu_set_t allowed_;
    int here_ = -1;
    std::vector<int> others_;
    bool stay_ = false;  // each thread on a CPU of its own to the end
};

// The lines of block from begin to end in order, each answer and its '\n'
// appended to out; once the stop is requested, or answeredElsewhere()
// (another thread gave them their answers), no further answer is begun.
// The one place where the batch answers. A template, so that one job,
// whose lines no other thread answers, asks nothing more a line than the
// stop (the question had cost it 4 instructions of some 2 990 a line,
// callgrind).
template <typename AnsweredElsewhere>
void AnswerLines(const Block& block, std::size_t begin, std::size_t end, const BatchSettings& settings,
                 answer::TextSink& out, const BatchStop& stop, AnsweredElsewhere answeredElsewhere) {
    const std::string_view lines = block.Lines().substr(0, end);
    auto tooLong = std::lower_bound(block.tooLong.begin(), block.tooLong.end(), begin);
    for (std::size_t start = begin; start < lines.size() && !stop.Requested() && !answeredElsewhere();) {
        const std::size_t lineEnd = lines.find('\n', start);
        const std::string_view line = lines.substr(start, lineEnd - start);
        if (tooLong != block.tooLong.end() && *tooLong == start) {
            ++tooLong;
            answer::AppendTooLongAnswer(settings.maxRequest, out);
        } else if (line.size() > settings.maxRequest) {
            answer::AppendTooLongAnswer(settings.maxRequest, out);
        } else {
            answer::AppendAnswer(line, settings.separator, out);
        }
        out.Append('\n');
        start = lineEnd + 1;
    }
}

void AnswerBlock(const Block& block, const BatchSettings& settings, answer::TextSink& out, const BatchStop& stop) {
    AnswerLines(block, 0, block.size, settings, out, stop, [] { return false; });
}

void AnswerInOrder(BlockReader& reader, Output& out, const BatchSettings& settings, const BatchStop& stop) {
    Block block;
    while (reader.Next(block)) {
        AnswerBlock(block, settings, out, stop);
        out.Flush();
    }
}

// A piece holds at least this much of its block, so that claiming it costs
// little beside its answers (about 36 KB of them for the benchmark's
// requests, written as they are, not copied), and a block at most
// kMostPieces of them.
constexpr std::size_t kPiece = std::size_t{1} << 13;

// The slot's block cut into pieces at line ends: 64 KiB into 8 of 8 KiB,
// 512 KiB into 16 of 32 KiB; a block answered as it is written into none.
void CutIntoPieces(RingSlot& slot) {
    const Block& block = slot.block;
    unsigned count = 0;
    if (!AnsweredInPlace(block)) {
        const std::size_t least = std::max(kPiece, block.size / RingSlot::kMostPieces + 1);
        const char* data = block.bytes.Data();
        for (std::size_t begin = 0; begin < block.size; ++count) {
            std::size_t end = block.size;
            if (block.size - begin > least) {
                // The block ends in '\n', so one is found.
                const auto* lineEnd = static_cast<const char*>(
                    std::memchr(data + begin + least - 1, '\n', block.size - (begin + least - 1)));
                end = static_cast<std::size_t>(lineEnd - data) + 1;
            }
            Piece& piece = slot.pieces[count];
            piece.begin = begin;
            piece.end = end;
            piece.done.store(false, std::memory_order_relaxed);
            piece.secondClaimed = false;
            begin = end;
        }
    }
    slot.pieceCount = count;
    slot.nextPiece.store(0, std::memory_order_relaxed);
    slot.piecesLeft.store(count, std::memory_order_relaxed);
}

// A piece of a block read: block n's piece number piece, in slot.
struct Claim {
    std::uint64_t block = 0;
    unsigned piece = 0;
    RingSlot* slot = nullptr;
    bool second = false;  // a second answer to a piece another thread claimed

    bool operator<(const Claim& other) const {
        return block != other.block ? block < other.block : piece < other.piece;
    }
};

// Wakes the threads that wait for a pipe's input together (in poll, beside
// the input and the stop, where the condition's notify does not reach
// them) when a piece is given back: else it would wait for the next input,
// and a client that waits for its answer before it writes again for ever.
class WorkSignal {
public:
    WorkSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    WorkSignal(const WorkSignal&) = delete;
    WorkSignal& operator=(const WorkSignal&) = delete;
    ~WorkSignal() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }

    // False where no descriptor was left to make it.
    bool Usable() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // The count can only fail to grow at 2^64 - 2 raises; one read clears it.
    void Raise() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t wrote = write(fd_, &one, sizeof one);
    }
    void Clear() const {
        std::uint64_t count;
        [[maybe_unused]] const ssize_t got = read(fd_, &count, sizeof count);
    }

private:
    const int fd_;
};

// Answers the input to its end or to the stop on up to jobs threads, the
// caller's among them, as the top of this file tells.
class ParallelBatch {
public:
    // A block a job being answered, and two answered ahead of an older one
    // that takes longer: more slots held more memory and gained nothing.
    ParallelBatch(const BatchSettings& settings, int input, BlockReader& reader, Output& out, BatchStop& stop,
                  PieceWatch* watch)
        : settings_(settings),
          reader_(reader),
          out_(out),
          stop_(stop),
          watch_(watch),
          cpus_(settings.jobs),
          awaitTogether_(cpus_.Stay() && MayWait(input) && givenBackSignal_.Usable()),
          ring_(std::size_t{settings.jobs} + 2) {
        givenBack_.reserve(settings.jobs);  // no allocation where memory ran out
    }
    ParallelBatch(const ParallelBatch&) = delete;
    ParallelBatch& operator=(const ParallelBatch&) = delete;

    // Throws what failed first in the output's order, else the input's
    // failure.
    void Run() {
        Start();
        Work();
        Join();
        cpus_.Release();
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
        cpus_.Hold();
        helpers_.reserve(settings_.jobs - 1);
        for (unsigned i = 1; i < settings_.jobs; ++i) {
            try {
                Enter();
                cpus_.Next(i);
                helpers_.emplace_back(&ParallelBatch::Help, this, i);
            } catch (const std::system_error&) {
                Leave();
                break;
            }
        }
        cpus_.End();
    }

    void Help(unsigned helper) {
        cpus_.Settle(helper);
        Work();
    }

    void Work() {
        try {
            for (Claim claim; NextClaim(claim) && AnswerFrom(claim);) {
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

    // What this thread answers next: a piece given back, else the next
    // block of the input, once a slot is free for it, else a piece of the
    // oldest block with pieces unclaimed, else, with the ring full or the
    // input ended, a second answer to a piece of the oldest block; false at
    // the input's end with no piece left to claim, when it cannot be read,
    // once stopped, or when this thread ran out of memory and others work
    // on. One thread at a time is at the input; the others wait on a
    // condition, not on a lock, so that a signal (SIGTERM) is taken
    // whichever thread it reaches, ThreadSanitizer's as well.
    bool NextClaim(Claim& claim) {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (TakeGivenBack(claim)) {
                return true;
            }
            if (stop_.Requested()) {
                break;
            }
            if (!inputEnded_ && !reading_ && ring_.HasRoom()) {
                if (AwaitedInput(lock)) {
                    continue;
                }
                switch (ReadBlock(lock, claim)) {
                    case Reading::kRead:
                        return true;
                    case Reading::kOutOfMemory:
                        --working_;
                        return false;
                    case Reading::kEnded:
                        continue;
                }
            }
            if (Steal(claim) || ((inputEnded_ || !ring_.HasRoom()) && ClaimSecond(claim))) {
                return true;
            }
            if (inputEnded_) {
                break;
            }
            workable_.wait(lock);
        }
        --working_;
        return false;
    }

    // Whether a read of input may wait: anything but a regular file.
    static bool MayWait(int input) {
        struct stat status;
        return fstat(input, &status) != 0 || !S_ISREG(status.st_mode);
    }

    // Under the lock, the input free: where the threads wait for it
    // together, and no input is ready, waits for it, let go, beside every
    // other thread with nothing to do (woken to wait with it); true once
    // it has. So the thread the input comes to is whichever runs first,
    // not one that waits for its CPU, the input held, while another
    // process runs there (with cat on the same four CPUs and one busy,
    // 4 x 10^6 requests: 289 ms against 308 ms, --jobs 3 286 ms).
    bool AwaitedInput(std::unique_lock<std::mutex>& lock) {
        if (!awaitTogether_) {
            return false;
        }
        reading_ = true;  // the reader is this thread's while it looks
        lock.unlock();
        const bool waits = reader_.WouldWait();
        lock.lock();
        reading_ = false;
        if (!waits) {
            return false;
        }
        lock.unlock();
        workable_.notify_all();
        try {
            reader_.AwaitInput(givenBackSignal_.Fd());
        } catch (const InputError&) {
            // The input cannot be waited for: the read at it reports why.
        }
        lock.lock();
        return true;
    }

    enum class Reading { kRead, kEnded, kOutOfMemory };

    // Under the lock, let go while reading: the next block into a free
    // slot, cut into pieces, the first claimed. Throws std::bad_alloc when
    // memory ran out with no other thread left.
    Reading ReadBlock(std::unique_lock<std::mutex>& lock, Claim& claim) {
        reading_ = true;
        const std::uint64_t n = ring_.Read();
        RingSlot& slot = ring_.TakeFree();
        lock.unlock();
        bool read = false;
        try {
            read = reader_.Next(slot.block);
            if (read) {
                CutIntoPieces(slot);
            }
        } catch (const InputError&) {
            readFailure_ = std::current_exception();
        } catch (const std::bad_alloc&) {
            // Nothing was read: the next thread at the input reads it.
            lock.lock();
            reading_ = false;
            ring_.Free(slot);
            workable_.notify_one();
            if (working_ == 1) {
                throw;
            }
            return Reading::kOutOfMemory;
        }
        lock.lock();
        reading_ = false;
        inputEnded_ = !read;
        if (!read) {
            ring_.Free(slot);
            workable_.notify_all();  // no more will come
            return Reading::kEnded;
        }
        // The input is free, for one thread, and the pieces past the first
        // are for any: a block of one line, sent alone, wakes one thread.
        if (slot.pieceCount > 1) {
            workable_.notify_all();
        } else {
            workable_.notify_one();
        }
        ring_.ReadOne();
        slot.workers = 1;
        claim = {n, slot.nextPiece.fetch_add(1, std::memory_order_relaxed), &slot, false};
        return Reading::kRead;
    }

    // Under the lock: an unclaimed piece of the oldest block that has one.
    bool Steal(Claim& claim) {
        for (std::uint64_t n = ring_.Written(); n < ring_.Read(); ++n) {
            RingSlot& slot = ring_[n];
            if (slot.nextPiece.load(std::memory_order_relaxed) < slot.pieceCount) {
                const unsigned piece = slot.nextPiece.fetch_add(1, std::memory_order_relaxed);
                if (piece < slot.pieceCount) {
                    ++slot.workers;
                    claim = {n, piece, &slot, false};
                    return true;
                }
            }
        }
        return false;
    }

    // Under the lock: a piece of the oldest block that another thread
    // claimed and has not answered (its CPU may be taken by another
    // process), to answer a second time.
    bool ClaimSecond(Claim& claim) {
        if (ring_.Written() == ring_.Read()) {
            return false;
        }
        RingSlot& slot = ring_.Oldest();
        for (unsigned i = 0; i < slot.pieceCount; ++i) {
            Piece& piece = slot.pieces[i];
            if (!piece.secondClaimed && !piece.done.load(std::memory_order_relaxed)) {
                piece.secondClaimed = true;
                ++slot.workers;
                claim = {ring_.Written(), i, &slot, true};
                return true;
            }
        }
        return false;
    }

    // Answers the claimed piece and then, but for a second answer, the
    // block's next unclaimed ones; a block answered as it is written is
    // left to the writer. False when this thread ran out of memory and gave
    // its piece back.
    bool AnswerFrom(Claim claim) {
        RingSlot& slot = *claim.slot;
        if (slot.pieceCount == 0) {
            Answered(claim.block);
            Done(slot);
            return true;
        }
        for (;;) {
            if (!AnswerPiece(claim)) {
                return false;
            }
            if (claim.second) {
                break;
            }
            const unsigned next = slot.nextPiece.fetch_add(1, std::memory_order_relaxed);
            if (next >= slot.pieceCount) {
                break;
            }
            claim.piece = next;
        }
        Done(slot);
        return true;
    }

    // The claimed piece's answers, given to the piece if no other thread
    // gave it its answers first. False when memory ran out and the
    // piece was given back; with no other thread left the failure stands.
    bool AnswerPiece(const Claim& claim) {
        RingSlot& slot = *claim.slot;
        Piece& piece = slot.pieces[claim.piece];
        answer::TextSink& out = claim.second ? piece.secondAnswers : piece.answers;
        out.Empty();
        std::exception_ptr failure;
        try {
            if (watch_ != nullptr) {
                watch_->Claimed(claim.block, claim.piece, claim.second);
            }
            AnswerLines(slot.block, piece.begin, piece.end, settings_, out, stop_,
                        [&piece] { return piece.done.load(std::memory_order_relaxed); });
        } catch (const std::bad_alloc&) {
            if (claim.second) {
                return true;  // the piece's first thread answers it
            }
            if (GiveBack(claim)) {
                return false;
            }
            failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
        const bool first = !piece.done.exchange(true, std::memory_order_acq_rel);
        if (watch_ != nullptr) {
            watch_->Ended(claim.block, claim.piece, claim.second, first);
        }
        if (!first) {
            return true;  // the other thread ended first
        }
        piece.held = &out;
        piece.failure = failure;
        if (slot.piecesLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            Answered(claim.block);
        }
        return true;
    }

    // This thread no longer works on the slot's block: the slot is free
    // once the block is written and no other thread does.
    void Done(RingSlot& slot) {
        const std::lock_guard lock(mutex_);
        --slot.workers;
        FreeIfDone(slot);
    }

    // Under the lock.
    void FreeIfDone(RingSlot& slot) {
        if (slot.written && slot.workers == 0) {
            slot.written = false;
            ring_.Free(slot);
            workable_.notify_one();  // one thread reads into the slot
        }
    }

    // Under the lock: a piece given back, the oldest first.
    bool TakeGivenBack(Claim& claim) {
        if (givenBack_.empty() || stop_.Requested()) {
            return false;
        }
        const auto oldest = std::min_element(givenBack_.begin(), givenBack_.end());
        claim = *oldest;
        ++claim.slot->workers;
        givenBack_.erase(oldest);
        if (givenBack_.empty() && awaitTogether_) {
            givenBackSignal_.Clear();
        }
        return true;
    }

    // The claimed piece, whose answering ran out of memory, goes to the
    // next thread that looks for work, and this thread leaves; false when
    // no other thread works, and the piece's failure stands.
    bool GiveBack(const Claim& claim) {
        const std::lock_guard lock(mutex_);
        if (working_ == 1) {
            return false;
        }
        --working_;
        --claim.slot->workers;
        givenBack_.push_back(claim);
        if (awaitTogether_) {
            givenBackSignal_.Raise();
        }
        workable_.notify_all();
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
            while (ring_.Written() < ring_.Read() && ring_.Oldest().answered) {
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
                slot.written = true;
                ring_.WroteOne();
                FreeIfDone(slot);
            }
            if (stop_.Requested()) {
                return;
            }
            lock.unlock();
            out_.Flush();
            lock.lock();
            // A block answered while the lock was let go was left to this thread.
            if (ring_.Written() == ring_.Read() || !ring_.Oldest().answered) {
                return;
            }
        }
    }

    // The pieces' answers in order.
    void WriteSlot(const RingSlot& slot) {
        if (slot.pieceCount == 0) {
            AnswerBlock(slot.block, settings_, out_, stop_);
            return;
        }
        for (unsigned i = 0; i < slot.pieceCount; ++i) {
            const Piece& piece = slot.pieces[i];
            const std::string_view answers = piece.held->Held();
            if (!piece.failure) {
                out_.AppendLines(answers);
                continue;
            }
            // The answers before the one that failed, without what it began.
            out_.AppendLines(answers.substr(0, answers.rfind('\n') + 1));
            std::rethrow_exception(piece.failure);
        }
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
        workable_.notify_all();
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
    PieceWatch* const watch_;
    std::vector<std::thread> helpers_;
    const ThreadCpus cpus_;
    const WorkSignal givenBackSignal_;  // raised while givenBack_ holds pieces, for awaitTogether_
    const bool awaitTogether_;  // no thread waits for the input at it

    std::exception_ptr readFailure_;  // set by the thread at the input, read once the threads are joined

    std::mutex mutex_;  // guards what follows
    // The input free, a slot free, pieces to claim, a piece given back, the
    // input's end, or the stop.
    std::condition_variable workable_;
    AnswerRing ring_;
    std::vector<Claim> givenBack_;  // pieces claimed whose answering ran out of memory
    unsigned working_ = 1;   // threads in Work, the caller's among them
    bool reading_ = false;   // a thread is at the input
    bool writing_ = false;   // a thread is writing
    bool inputEnded_ = false;
    std::exception_ptr failure_;
};

}  // namespace

void ServeBatch(int input, Output& out, const BatchSettings& settings, BatchStop& stop, PieceWatch* watch) {
    BlockReader reader(input, settings.maxRequest, stop);
    if (settings.jobs > 1) {
        ParallelBatch(settings, input, reader, out, stop, watch).Run();
    } else {
        AnswerInOrder(reader, out, settings, stop);
    }
}

}  // namespace kvur::cli
