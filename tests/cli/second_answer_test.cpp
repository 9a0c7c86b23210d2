// SPDX-License-Identifier: MIT
// A piece of the parallel batch answered twice, both ways round: one thread
// is held inside a piece it claimed (cli/batch_loop.h's PieceWatch) until
// another thread has answered that piece a second time, or the second
// thread is held until the first has ended; the output is byte for byte
// one job's and each piece's answers are written once. And where the
// threads run: each on a CPU of its own when there is one for each CPU,
// from a file and through a pipe, on them all otherwise.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cli/batch_loop.h"
#include "cli/batch_stop.h"
#include "cli/output.h"

namespace kvur::cli {
namespace {

// A file of its own, deleted when closed.
class TempFile {
public:
    TempFile() : file_(std::tmpfile(), &std::fclose) { EXPECT_NE(file_.get(), nullptr); }
    int Fd() const { return fileno(file_.get()); }
    std::string Text() const {
        std::string text;
        char chunk[1 << 16];
        for (off_t at = 0;;) {
            const ssize_t got = pread(Fd(), chunk, sizeof chunk, at);
            if (got <= 0) {
                return text;
            }
            text.append(chunk, static_cast<std::size_t>(got));
            at += got;
        }
    }

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

// Some 2 MB of requests, of every kind of answer: so that the ring
// fills behind a held piece.
void WriteRequests(const TempFile& file) {
    std::string requests;
    for (int i = 0; requests.size() < (std::size_t{2} << 20); ++i) {
        requests += "{\"a\":\"" + std::to_string(i % 7 - 3) + "\",\"b\":\"" + std::to_string(i) + ".5e" +
                    std::to_string(i % 600 - 300) + "\",\"c\":\"" + std::to_string(i % 11) + "\"}\n";
        if (i % 97 == 0) {
            requests += "{\"a\":\"x\"}\n";
        }
    }
    ASSERT_EQ(pwrite(file.Fd(), requests.data(), requests.size(), 0), static_cast<ssize_t>(requests.size()));
}

std::string AnswersFrom(int input, unsigned jobs, PieceWatch* watch) {
    TempFile answers;
    BatchStop stop;
    Output out(answers.Fd());
    out.GiveUpOnStop(stop);
    ServeBatch(input, out, {1 << 20, jobs, '.'}, stop, watch);
    return answers.Text();
}

std::string Answers(const TempFile& requests, unsigned jobs, PieceWatch* watch) {
    EXPECT_EQ(lseek(requests.Fd(), 0, SEEK_SET), 0);
    return AnswersFrom(requests.Fd(), jobs, watch);
}

enum class Held { kFirst, kSecond };

// Holds the first thread to claim the held block's first piece, until the
// piece's second answer ended (kFirst), or the thread that answers it a
// second time until the first ended (kSecond).
class HoldingWatch : public PieceWatch {
public:
    HoldingWatch(Held held, std::uint64_t block) : held_(held), block_(block) {}

    void Claimed(std::uint64_t block, unsigned piece, bool second) override {
        if (!IsHeldPiece(block, piece)) {
            return;
        }
        std::unique_lock lock(mutex_);
        if (!second) {
            firstClaimed_ = true;
            changed_.notify_all();
            // The second thread may only claim it while this one holds it.
            Await(lock, [&] { return held_ == Held::kFirst ? secondEnded_ : secondClaimed_; });
            return;
        }
        secondClaimed_ = true;
        changed_.notify_all();
        if (held_ == Held::kSecond) {
            Await(lock, [&] { return firstEnded_; });
        }
    }

    void Ended(std::uint64_t block, unsigned piece, bool second, bool first) override {
        const std::lock_guard lock(mutex_);
        lastBlock_ = std::max(lastBlock_, block);
        if (first) {
            const bool once = written_.insert({block, piece}).second;
            twice_ = twice_ || !once;
        }
        if (IsHeldPiece(block, piece)) {
            (second ? secondEnded_ : firstEnded_) = true;
            (second ? secondFirst_ : firstFirst_) = first;
            changed_.notify_all();
        }
    }

    // What happened to the held piece, and whether any piece was given
    // its answers twice.
    bool SecondClaimed() const { return secondClaimed_; }
    bool FirstEnded() const { return firstEnded_; }
    bool SecondEnded() const { return secondEnded_; }
    bool FirstEndedFirst() const { return firstFirst_; }
    bool SecondEndedFirst() const { return secondFirst_; }
    bool AnyAnsweredTwice() const { return twice_; }
    bool TimedOut() const { return timedOut_; }
    std::uint64_t LastBlock() const { return lastBlock_; }

private:
    bool IsHeldPiece(std::uint64_t block, unsigned piece) const { return block == block_ && piece == 0; }

    // Not a measure of time: a batch that never came to the point would
    // otherwise hang the test; it fails it instead.
    template <typename Predicate>
    void Await(std::unique_lock<std::mutex>& lock, Predicate reached) {
        if (!changed_.wait_for(lock, std::chrono::minutes(2), reached)) {
            timedOut_ = true;
        }
    }

    const Held held_;
    const std::uint64_t block_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool firstClaimed_ = false;
    bool secondClaimed_ = false;
    bool firstEnded_ = false;
    bool secondEnded_ = false;
    bool firstFirst_ = false;
    bool secondFirst_ = false;
    bool twice_ = false;
    bool timedOut_ = false;
    std::uint64_t lastBlock_ = 0;
    std::set<std::pair<std::uint64_t, unsigned>> written_;
};

TEST(SecondAnswer, AHeldPieceIsWrittenOnceByWhicheverThreadEndsFirst) {
    TempFile requests;
    WriteRequests(requests);
    const std::string oneJob = Answers(requests, 1, nullptr);
    ASSERT_GT(oneJob.size(), std::size_t{6} << 20);

    // The input's blocks, each piece written once where no thread is held.
    HoldingWatch counting(Held::kFirst, UINT64_MAX);
    EXPECT_EQ(Answers(requests, 4, &counting), oneJob);
    EXPECT_FALSE(counting.AnyAnsweredTwice());
    const std::uint64_t last = counting.LastBlock();
    ASSERT_GE(last, std::uint64_t{12});  // more blocks than the ring of 4 jobs has slots

    struct Case {
        Held held;
        unsigned jobs;
        std::uint64_t block;  // the held piece's: the second claim comes when the ring is full, or at the
                              // input's end in the last block
    };
    const Case cases[] = {
        {Held::kFirst, 2, 0},     {Held::kFirst, 4, 0},  {Held::kFirst, 4, 7},  {Held::kFirst, 3, last},
        {Held::kSecond, 2, 0},    {Held::kSecond, 4, 0}, {Held::kSecond, 4, 7}, {Held::kSecond, 3, last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.held == Held::kFirst ? "first" : "second") << " thread held, "
                                        << c.jobs << " jobs, block " << c.block);
        HoldingWatch watch(c.held, c.block);
        EXPECT_EQ(Answers(requests, c.jobs, &watch), oneJob);
        EXPECT_FALSE(watch.TimedOut());
        EXPECT_TRUE(watch.SecondClaimed());
        EXPECT_TRUE(watch.FirstEnded());
        EXPECT_TRUE(watch.SecondEnded());
        // The thread not held ends first; the held one's answers are dropped.
        EXPECT_EQ(watch.FirstEndedFirst(), c.held == Held::kSecond);
        EXPECT_EQ(watch.SecondEndedFirst(), c.held == Held::kFirst);
        EXPECT_FALSE(watch.AnyAnsweredTwice());
    }
}

cpu_set_t OwnCpus() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    EXPECT_EQ(pthread_getaffinity_np(pthread_self(), sizeof cpus, &cpus), 0);
    return cpus;
}

// The CPUs of each thread whenever it claims a piece.
class CpuWatch : public PieceWatch {
public:
    void Claimed(std::uint64_t, unsigned, bool) override {
        const cpu_set_t cpus = OwnCpus();
        const std::lock_guard lock(mutex_);
        seen_.push_back({std::this_thread::get_id(), cpus});
    }
    void Ended(std::uint64_t, unsigned, bool, bool) override {}

    // Whether every thread had only one CPU whenever it claimed, one that
    // no other thread had.
    bool EachOnACpuOfItsOwn() const {
        for (const Seen& one : seen_) {
            if (CPU_COUNT(&one.cpus) != 1) {
                return false;
            }
            for (const Seen& other : seen_) {
                if (CPU_EQUAL(&one.cpus, &other.cpus) != (one.thread == other.thread)) {
                    return false;
                }
            }
        }
        return !seen_.empty();
    }
    // Whether every thread had all of cpus whenever it claimed.
    bool AllOn(const cpu_set_t& cpus) const {
        return !seen_.empty() &&
               std::all_of(seen_.begin(), seen_.end(), [&](const Seen& one) { return CPU_EQUAL(&one.cpus, &cpus); });
    }

private:
    struct Seen {
        std::thread::id thread;
        cpu_set_t cpus;
    };
    std::mutex mutex_;
    std::vector<Seen> seen_;
};

// requests through a pipe, written by a thread of the test.
std::string AnswersThroughAPipe(const TempFile& requests, unsigned jobs, PieceWatch* watch) {
    const std::string text = requests.Text();
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    std::thread writer([&] {
        for (std::size_t at = 0; at < text.size();) {
            const ssize_t wrote = write(ends[1], text.data() + at, text.size() - at);
            if (wrote <= 0) {
                break;
            }
            at += static_cast<std::size_t>(wrote);
        }
        close(ends[1]);
    });
    std::string answers = AnswersFrom(ends[0], jobs, watch);
    writer.join();
    close(ends[0]);
    return answers;
}

TEST(ThreadCpus, AThreadForEachCpuStaysOnItsOwn) {
    const cpu_set_t all = OwnCpus();
    const auto cpus = static_cast<unsigned>(CPU_COUNT(&all));
    if (cpus < 2) {
        GTEST_SKIP() << "one CPU: one job";
    }
    TempFile requests;
    WriteRequests(requests);
    const std::string oneJob = Answers(requests, 1, nullptr);

    CpuWatch staying;
    EXPECT_EQ(Answers(requests, cpus, &staying), oneJob);
    EXPECT_TRUE(staying.EachOnACpuOfItsOwn());
    const cpu_set_t after = OwnCpus();
    EXPECT_TRUE(CPU_EQUAL(&after, &all));  // the main thread's CPUs given back

    // Through a pipe too, the threads waiting for its input together.
    CpuWatch piped;
    EXPECT_EQ(AnswersThroughAPipe(requests, cpus, &piped), oneJob);
    EXPECT_TRUE(piped.EachOnACpuOfItsOwn());

    if (cpus > 2) {  // fewer threads than CPUs leave a CPU that another process takes
        CpuWatch fewer;
        EXPECT_EQ(Answers(requests, cpus - 1, &fewer), oneJob);
        EXPECT_TRUE(fewer.AllOn(all));
    }
}

// Runs out of memory, as a thread may, in the first piece it is told of,
// some time into it: as in a long piece, the other threads have gone back
// to waiting for the input by then.
class FirstPieceOutOfMemory : public PieceWatch {
public:
    void Claimed(std::uint64_t, unsigned, bool) override {
        if (!thrown_.exchange(true)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            throw std::bad_alloc();
        }
    }
    void Ended(std::uint64_t, unsigned, bool, bool) override {}
    bool Thrown() const { return thrown_; }

private:
    std::atomic<bool> thrown_{false};
};

// A thread for each CPU, requests through a pipe that stays open: the
// others wait for its input together, and a piece the first gives back
// must reach them then, not with the next input (a client that waits for
// its answer sends none).
TEST(GivenBack, APieceGivenBackIsAnsweredWithoutMoreInput) {
    const cpu_set_t all = OwnCpus();
    const auto cpus = static_cast<unsigned>(CPU_COUNT(&all));
    if (cpus < 2) {
        GTEST_SKIP() << "one CPU: one job, which has no other thread to give a piece to";
    }
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    TempFile answers;
    BatchStop stop;
    Output out(answers.Fd());
    out.GiveUpOnStop(stop);
    FirstPieceOutOfMemory watch;
    std::thread batch([&] { ServeBatch(ends[0], out, {1 << 20, cpus, '.'}, stop, &watch); });
    const std::string request = "{\"a\":\"1\",\"b\":\"5\",\"c\":\"6\"}\n";
    ASSERT_EQ(write(ends[1], request.data(), request.size()), static_cast<ssize_t>(request.size()));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (answers.Text().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string answered = answers.Text();
    close(ends[1]);
    batch.join();
    close(ends[0]);
    EXPECT_TRUE(watch.Thrown());
    EXPECT_NE(answered.find("\"verdict\":\"Уравнение имеет два корня\"}\n"), std::string::npos) << answered;
    EXPECT_EQ(answers.Text(), answered);  // and nothing after it
}

}  // namespace
}  // namespace kvur::cli
