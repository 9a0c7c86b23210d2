// SPDX-License-Identifier: MIT
#include "cli/batch_stop.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace kvur::cli {
namespace {

// The handler reaches the stop only through these: it may touch nothing but
// lock-free atomics and write(2).
std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};
std::atomic<int> stopSignals{0};
std::atomic<int> wakeFd{-1};

void Wake() {
    const char byte = 0;
    // A full pipe is readable already; nothing else can fail here.
    static_cast<void>(!write(wakeFd.load(), &byte, 1));
}

extern "C" void OnStopSignal(int signal) {
    const int savedErrno = errno;
    if (stopSignals.fetch_add(1) == 0) {
        stopSignal.store(signal);
    }
    stopRequested.store(true);
    Wake();
    errno = savedErrno;
}

void CatchUnlessIgnored(int signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Writes and reads go on after the handler: the answer under way is
    // finished, and a thread waiting in poll for input or for the output's
    // reader wakes through the pipe.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

BatchStop::BatchStop() : requested_(stopRequested) {
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "making the batch's wake-up pipe");
    }
    stopRequested.store(false);
    stopSignal.store(0);
    stopSignals.store(0);
    wakeFd.store(wake_[1]);
}

BatchStop::~BatchStop() {
    wakeFd.store(-1);
    close(wake_[0]);
    close(wake_[1]);
}

void BatchStop::CatchSignals() {
    CatchUnlessIgnored(SIGTERM);
    CatchUnlessIgnored(SIGINT);
    CatchUnlessIgnored(SIGHUP);
}

void BatchStop::Request() {
    stopRequested.store(true);
    Wake();
}

int BatchStop::Signal() const { return stopSignal.load(); }

int BatchStop::Signals() const { return stopSignals.load(); }

}  // namespace kvur::cli
