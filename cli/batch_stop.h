// SPDX-License-Identifier: MIT
#pragma once
// What ends a batch early: SIGTERM, SIGINT or SIGHUP, or a failure on one
// of its threads. Either sets one flag that every thread reads at a line's end,
// and makes a wake-up descriptor readable, so a reader waiting in poll for
// input sees it too. The flag stays set: a stopped batch stays stopped.
//   BatchStop stop; stop.CatchSignals();
//   kill -TERM → stop.Requested(), stop.Signal() == SIGTERM
#include <atomic>

namespace kvur::cli {

class BatchStop {
public:
    // Throws std::system_error when the wake-up pipe cannot be made.
    BatchStop();
    ~BatchStop();
    BatchStop(const BatchStop&) = delete;
    BatchStop& operator=(const BatchStop&) = delete;

    // SIGTERM, SIGINT and SIGHUP stop the batch instead of the process,
    // unless the process was started with them ignored. One BatchStop at a
    // time.
    void CatchSignals();

    void Request();
    // Inline: the batch asks before every line.
    bool Requested() const { return requested_.load(std::memory_order_relaxed); }
    // The signal that stopped the batch; 0 for none.
    int Signal() const;
    // How many of those signals came: a second one says not to wait for a
    // reader any more.
    int Signals() const;
    // Readable once a stop is requested; for poll.
    int WakeFd() const { return wake_[0]; }

private:
    // The flag the signal handler sets, one for the process.
    const std::atomic<bool>& requested_;
    int wake_[2];
};

}  // namespace kvur::cli
