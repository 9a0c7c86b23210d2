// SPDX-License-Identifier: MIT
// kvur-cli --batch against the naive strtod/printf program (naive_batch.c)
// on the same input in one run, one job each; kvur-cli on four CPUs against
// one job on one CPU, the requests from a file and from a pipe; the default
// --jobs against each other value on the same four CPUs, from the file and
// from cat on those CPUs, with and without a busy process on one; the round
// trip of one request driven a line at a time; and kvur-cli's peak memory
// for single long requests. Prints lines/s and MB/s, the ratios of the
// medians, whether the threads wrote the same bytes, the round trip's
// median, and each peak against its bound: 64 MiB for LINES short requests
// on four jobs, three times the line plus 8 MiB for one job, plus 32 MiB for
// the CPUs' count of jobs. In this process it also answers the same
// requests and their overflowing twins (b of about 10^160, so that D
// overflows) with AppendAnswer, and prints the time of an overflowing line
// against a good one and the heap allocations a line (operator new is
// counted here).
//   kvur_batch_bench [LINES [KVUR_CLI [NAIVE]]]   (LINES: 1000000)
// The programs default to the ones built beside it; giving another
// kvur-cli measures that build on the same input.
#include <fcntl.h>
#include <signal.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "answer/answer.h"
#include "answer/text_sink.h"

extern char** environ;

namespace {

// Every operator new of this process, counted around the in-process answers.
std::atomic<long> allocations{0};

}  // namespace

// Not inlined: seeing malloc and free through them, g++ takes every
// vector's delete for a mismatch with its new (-Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

// splitmix64: the same input on every machine.
class Random {
public:
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
    std::uint64_t Below(std::uint64_t bound) { return Next() % bound; }

private:
    std::uint64_t state_ = 1;
};

// 40 % integers, 40 % decimals, 20 % with exponents, signs now and then.
std::string Coefficient(Random& random) {
    std::string text = random.Below(4) == 0 ? "-" : "";
    std::uint64_t kind = random.Below(10);
    text += std::to_string(random.Below(kind < 4 ? 100000 : 10000));
    if (kind >= 4) {
        text += '.';
        text += std::to_string(random.Below(1000000));
    }
    if (kind >= 8) {
        text += random.Below(2) ? 'e' : 'E';
        text += std::to_string(static_cast<int>(random.Below(61)) - 30);
    }
    return text;
}

struct Run {
    double seconds = 0;
    double peakMiB = 0;
    double cpuSeconds = 0;  // user and system
};

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::system_error(errno, std::generic_category(), what);
    }
}

// The CPUs this process may run on, in order.
std::vector<int> AllowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    Check(sched_getaffinity(0, sizeof set, &set) == 0, "reading the CPUs");
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(static_cast<std::size_t>(cpu), &set)) {
            cpus.push_back(cpu);
        }
    }
    return cpus;
}

// The allowed CPUs, the least busy over a fifth of a second first: on a
// machine shared with other work, the measured runs start where it is
// quietest.
std::vector<int> IdlestCpus() {
    const auto busy = [] {
        std::FILE* stat = std::fopen("/proc/stat", "r");
        std::vector<unsigned long long> ticks;
        char line[512];
        while (stat != nullptr && std::fgets(line, sizeof line, stat) != nullptr) {
            unsigned cpu;
            unsigned long long user, nice, system;
            if (std::sscanf(line, "cpu%u %llu %llu %llu", &cpu, &user, &nice, &system) == 4) {
                ticks.resize(std::max<std::size_t>(ticks.size(), cpu + 1));
                ticks[cpu] = user + nice + system;
            }
        }
        if (stat != nullptr) {
            std::fclose(stat);
        }
        return ticks;
    };
    const std::vector<unsigned long long> before = busy();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::vector<unsigned long long> after = busy();
    std::vector<int> cpus = AllowedCpus();
    const auto load = [&](int cpu) {
        const auto at = static_cast<std::size_t>(cpu);
        return at < before.size() && at < after.size() ? after[at] - before[at] : 0;
    };
    std::stable_sort(cpus.begin(), cpus.end(), [&](int a, int b) { return load(a) < load(b); });
    return cpus;
}

cpu_set_t SetOf(const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) {
        CPU_SET(static_cast<std::size_t>(cpu), &set);
    }
    return set;
}

// The calling thread on cpus while it lives; what it starts inherits them.
class Pinned {
public:
    explicit Pinned(const std::vector<int>& cpus) : pinned_(!cpus.empty()) {
        if (pinned_) {
            Check(pthread_getaffinity_np(pthread_self(), sizeof saved_, &saved_) == 0, "reading the CPUs");
            const cpu_set_t set = SetOf(cpus);
            Check(pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0, "pinning");
        }
    }
    ~Pinned() {
        if (pinned_) {
            pthread_setaffinity_np(pthread_self(), sizeof saved_, &saved_);
        }
    }
    Pinned(const Pinned&) = delete;
    Pinned& operator=(const Pinned&) = delete;

private:
    bool pinned_;
    cpu_set_t saved_{};
};

// How a program is run: its standard input the file itself or a pipe that
// a thread of this process fills from it (on feederCpu), or that a cat
// process fills (on catCpus); its output where.
struct How {
    bool piped = false;
    std::vector<int> cpus;  // empty: this process's own
    int feederCpu = -1;
    std::string output = "/dev/null";
    std::vector<int> catCpus;  // not empty: cat feeds the pipe, there
};

std::vector<char*> Argv(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

// Copies the file at path into fd, then closes fd.
void Feed(const std::string& path, int fd, int cpu) {
    if (cpu >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(static_cast<std::size_t>(cpu), &set);
        pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<char> block(std::size_t{1} << 20);
    bool taken = true;  // false once the program is gone; its exit status tells
    for (std::size_t count;
         taken && file != nullptr && (count = std::fread(block.data(), 1, block.size(), file)) > 0;) {
        for (std::size_t written = 0; taken && written < count;) {
            const ssize_t step = write(fd, block.data() + written, count - written);
            taken = step > 0;
            written += taken ? static_cast<std::size_t>(step) : 0;
        }
    }
    if (file != nullptr) {
        std::fclose(file);
    }
    close(fd);
}

// Starts argv with fds as its standard input and output, by fork and not
// posix_spawn: a child's peak memory counts what its parent held when the
// child took its program (Linux keeps the high-water mark across exec), and
// a vfork-like spawn hands down the parent's peak, a fork only its present.
// Between fork and exec only calls that are safe there.
pid_t StartProgram(const std::vector<char*>& argv, int in, int out) {
    const pid_t pid = fork();
    Check(pid >= 0, "starting a program");
    if (pid == 0) {
        if (dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0) {
            _exit(127);
        }
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    return pid;
}

// program args < input > output: wall time and peak resident memory.
Run Measure(const std::vector<std::string>& command, const std::string& input, const How& how = {}) {
    const std::vector<char*> argv = Argv(command);
    int feed[2] = {-1, -1};
    if (how.piped) {
        Check(pipe2(feed, O_CLOEXEC) == 0, "making a pipe");
    } else {
        feed[0] = open(input.c_str(), O_RDONLY | O_CLOEXEC);
        Check(feed[0] >= 0, "opening the input");
    }
    const int out = open(how.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(out >= 0, "opening the output");
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    {
        Pinned pinned(how.cpus);
        pid = StartProgram(argv, feed[0], out);
    }
    close(feed[0]);
    close(out);
    std::thread feeder;
    pid_t cat = -1;
    if (how.piped && !how.catCpus.empty()) {
        const std::vector<std::string> catCommand = {"/bin/cat", input};
        const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
        Check(nothing >= 0, "opening /dev/null");
        Pinned pinned(how.catCpus);
        cat = StartProgram(Argv(catCommand), nothing, feed[1]);
        close(nothing);
        close(feed[1]);
    } else if (how.piped) {
        feeder = std::thread(Feed, input, feed[1], how.feederCpu);
    }
    int status;
    rusage usage{};
    Check(wait4(pid, &status, 0, &usage) == pid, "waiting");
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (feeder.joinable()) {
        feeder.join();
    }
    if (cat > 0) {
        int catStatus;
        Check(waitpid(cat, &catStatus, 0) == cat, "waiting for cat");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(command[0] + " failed");
    }
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return {elapsed.count(), static_cast<double>(usage.ru_maxrss) / 1024,
            seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Input files are written as they are made, never held whole: a child's
// peak memory counts what this process holds when it starts (StartProgram).
// A fresh file of its own in TMPDIR (mkstemp), removed when it goes.
class TemporaryFile {
public:
    TemporaryFile() {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir != nullptr ? dir : "/tmp") + "/kvur-batch-bench.XXXXXX";
        int fd = mkstemp(path_.data());
        Check(fd >= 0, "creating the input");
        file_ = fdopen(fd, "wb");
        Check(file_ != nullptr, "creating the input");
    }
    ~TemporaryFile() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
        std::remove(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(std::string_view text) {
        Check(std::fwrite(text.data(), 1, text.size(), file_) == text.size(), "writing the input");
        size_ += text.size();
    }
    void Repeat(char c, std::size_t count) {
        const std::string block(std::size_t{1} << 20, c);
        for (std::size_t left = count; left > 0; left -= std::min(left, block.size())) {
            Write(std::string_view(block).substr(0, std::min(left, block.size())));
        }
    }
    const std::string& Path() const { return path_; }

    // Bytes written.
    std::size_t Close() {
        Check(std::fclose(std::exchange(file_, nullptr)) == 0, "writing the input");
        return size_;
    }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    std::size_t size_ = 0;
};

std::string RequestLine(const std::string& a, const std::string& b, const std::string& c) {
    return R"({"a":")" + a + R"(","b":")" + b + R"(","c":")" + c + "\"}";
}

std::size_t WriteBatchInput(TemporaryFile& file, long lines) {
    Random random;
    for (long i = 0; i < lines; ++i) {
        std::string a = Coefficient(random), b = Coefficient(random), c = Coefficient(random);
        file.Write(RequestLine(a, b, c) + "\n");
    }
    return file.Close();
}

// An answer sink that forgets what it is given, a block at a time.
class DiscardingSink : public kvur::answer::TextSink {
public:
    DiscardingSink() : TextSink(std::size_t{1} << 16) {}

private:
    void AppendPastEnd(std::string_view text) override {
        Empty();
        if (text.size() <= Capacity()) {
            Append(text);
        }
    }
    bool MakeRoom(std::size_t size) override {
        Empty();
        return size <= Capacity();
    }
};

struct Pass {
    double nsPerLine = 0;
    double allocationsPerLine = 0;
};

Pass AnswerAll(const std::vector<std::string>& lines) {
    DiscardingSink sink;
    const long before = allocations.load();
    auto start = std::chrono::steady_clock::now();
    for (const std::string& line : lines) {
        kvur::answer::AppendAnswer(line, '.', sink);
    }
    std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    const auto count = static_cast<double>(lines.size());
    return {elapsed.count() / count, static_cast<double>(allocations.load() - before) / count};
}

// The generator's requests, and each with a b of about 10^160 instead, in
// this process: 5 rounds of both in turn.
void CompareOverflow(long lines) {
    Random random;
    std::vector<std::string> good, overflowing;
    for (long i = 0; i < lines; ++i) {
        std::string a = Coefficient(random), b = Coefficient(random), c = Coefficient(random);
        good.push_back(RequestLine(a, b, c));
        overflowing.push_back(RequestLine(a, std::to_string(random.Below(100000)) + ".5e" +
                                                 std::to_string(160 + random.Below(140)), c));
    }
    std::vector<double> goodNs, overflowNs;
    Pass goodPass, overflowPass;
    for (int round = 0; round < 5; ++round) {
        goodPass = AnswerAll(good);
        overflowPass = AnswerAll(overflowing);
        goodNs.push_back(goodPass.nsPerLine);
        overflowNs.push_back(overflowPass.nsPerLine);
    }
    const double goodMedian = Median(goodNs), overflowMedian = Median(overflowNs);
    std::printf("in process, AppendAnswer: %ld requests and their overflowing twins, 5 rounds in turn\n", lines);
    std::printf("  %-22s %8.0f ns a line  %5.2f allocations a line\n", "good lines", goodMedian,
                goodPass.allocationsPerLine);
    std::printf("  %-22s %8.0f ns a line  %5.2f allocations a line\n", "overflowing lines", overflowMedian,
                overflowPass.allocationsPerLine);
    std::printf("  ratio overflowing / good (medians): %.2f\n", overflowMedian / goodMedian);
}

// kvur-cli --jobs 1 and the naive program in turn, both pinned to the
// idlest CPU: wall and CPU time, medians of 9 rounds.
void CompareSpeed(const std::string& input, long lines, double megabytes, const std::string& kvurCli,
                  const std::string& naive) {
    const How pinned{false, {IdlestCpus().front()}, -1, "/dev/null", {}};
    std::printf("batch: %ld requests, %.1f MB in; 9 rounds, kvur-cli --jobs 1 and naive in turn on CPU %d\n",
                lines, megabytes, pinned.cpus.front());
    std::vector<double> kvur, plain, kvurCpu, plainCpu;
    for (int round = 0; round < 9; ++round) {
        const Run kvurRun = Measure({kvurCli, "--jobs", "1", "--batch"}, input, pinned);
        const Run plainRun = Measure({naive}, input, pinned);
        kvur.push_back(kvurRun.seconds);
        kvurCpu.push_back(kvurRun.cpuSeconds);
        plain.push_back(plainRun.seconds);
        plainCpu.push_back(plainRun.cpuSeconds);
    }
    const double kvurSeconds = Median(kvur);
    const double naiveSeconds = Median(plain);
    std::printf("  %-22s %8.3f s  %10.0f lines/s  %7.1f MB/s  CPU %.3f s\n", "kvur-cli --batch", kvurSeconds,
                static_cast<double>(lines) / kvurSeconds, megabytes / kvurSeconds, Median(kvurCpu));
    std::printf("  %-22s %8.3f s  %10.0f lines/s  %7.1f MB/s  CPU %.3f s\n", "naive strtod/printf", naiveSeconds,
                static_cast<double>(lines) / naiveSeconds, megabytes / naiveSeconds, Median(plainCpu));
    std::printf("  ratio kvur-cli / naive (medians): %.2f, in CPU time %.2f\n", kvurSeconds / naiveSeconds,
                Median(kvurCpu) / Median(plainCpu));
}

// Compared a block at a time: holding an output whole would raise this
// process's peak, which the children's peaks count.
bool SameFiles(const std::string& first, const std::string& second) {
    std::FILE* a = std::fopen(first.c_str(), "rb");
    std::FILE* b = std::fopen(second.c_str(), "rb");
    Check(a != nullptr && b != nullptr, "reading an output");
    std::vector<char> blockA(1 << 16), blockB(1 << 16);
    bool same = true;
    for (std::size_t count = 1; same && count > 0;) {
        count = std::fread(blockA.data(), 1, blockA.size(), a);
        same = std::fread(blockB.data(), 1, blockB.size(), b) == count &&
               std::equal(blockA.begin(), blockA.begin() + static_cast<std::ptrdiff_t>(count), blockB.begin());
    }
    std::fclose(a);
    std::fclose(b);
    return same;
}

// The default --batch (one job a CPU) on four CPUs against --jobs 1 on one
// of them, from the file and through a pipe fed on a fifth CPU.
void CompareJobs(const std::string& input, long lines, const std::string& kvurCli) {
    const std::vector<int> cpus = IdlestCpus();
    if (cpus.size() < 5) {
        std::printf("jobs: needs 5 CPUs (4 for kvur-cli, 1 to feed the pipe), has %zu\n", cpus.size());
        return;
    }
    const std::vector<int> one(cpus.begin(), cpus.begin() + 1);
    const std::vector<int> four(cpus.begin(), cpus.begin() + 4);
    const int feeder = cpus[4];
    const std::vector<std::string> single = {kvurCli, "--jobs", "1", "--batch"};
    const std::vector<std::string> spread = {kvurCli, "--batch"};

    TemporaryFile first, second, third;  // for the outputs
    Measure(single, input, {false, one, -1, first.Path(), {}});
    Measure(spread, input, {false, four, -1, second.Path(), {}});
    Measure(spread, input, {true, four, feeder, third.Path(), {}});
    const bool same = SameFiles(first.Path(), second.Path()) && SameFiles(first.Path(), third.Path());

    std::printf("jobs: %ld requests; 9 rounds, in turn: --jobs 1 on CPU %d, the default on CPUs %d %d %d %d "
                "(the idlest), from the file, then through a pipe fed on CPU %d\n",
                lines, one[0], four[0], four[1], four[2], four[3], feeder);
    std::vector<double> fileOne, fileFour, pipeOne, pipeFour, cpuOne, cpuFour;
    double peak = 0;
    for (int round = 0; round < 9; ++round) {
        const Run singleRun = Measure(single, input, {false, one, -1, "/dev/null", {}});
        fileOne.push_back(singleRun.seconds);
        cpuOne.push_back(singleRun.cpuSeconds);
        const Run spreadRun = Measure(spread, input, {false, four, -1, "/dev/null", {}});
        fileFour.push_back(spreadRun.seconds);
        cpuFour.push_back(spreadRun.cpuSeconds);
        peak = std::max(peak, spreadRun.peakMiB);
        pipeOne.push_back(Measure(single, input, {true, one, feeder, "/dev/null", {}}).seconds);
        pipeFour.push_back(Measure(spread, input, {true, four, feeder, "/dev/null", {}}).seconds);
    }
    std::printf("  %-28s %8.3f s   %-28s %8.3f s   ratio %.2f\n", "file: --jobs 1, 1 CPU", Median(fileOne),
                "default, 4 CPUs", Median(fileFour), Median(fileOne) / Median(fileFour));
    std::printf("  %-28s %8.3f s   %-28s %8.3f s   ratio %.2f\n", "pipe: --jobs 1, 1 CPU", Median(pipeOne),
                "default, 4 CPUs", Median(pipeFour), Median(pipeOne) / Median(pipeFour));
    std::printf("  CPU time from the file: %.3f s on one job, %.3f s on four\n", Median(cpuOne), Median(cpuFour));
    std::printf("  same bytes as --jobs 1: %s\n", same ? "yes" : "NO");
    std::printf("  peak on 4 jobs %.1f MiB, bound 64 MiB: %s\n", peak, peak <= 64 ? "within" : "OVER");
}

// A process that keeps one CPU busy while it lives, as another program
// sharing the machine would.
class BusyCpu {
public:
    explicit BusyCpu(int cpu) {
        pid_ = fork();
        Check(pid_ >= 0, "starting the busy process");
        if (pid_ == 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(static_cast<std::size_t>(cpu), &set);
            sched_setaffinity(0, sizeof set, &set);
            for (;;) {
                asm volatile("" ::: "memory");  // a loop the compiler keeps
            }
        }
    }
    ~BusyCpu() {
        kill(pid_, SIGKILL);
        int status;
        waitpid(pid_, &status, 0);
    }
    BusyCpu(const BusyCpu&) = delete;
    BusyCpu& operator=(const BusyCpu&) = delete;

private:
    pid_t pid_;
};

// The default --jobs on four CPUs against every --jobs value that differs
// there (more than four run as four) and against one job on one CPU: from
// the file and through a pipe that cat fills from the same four CPUs, each
// with the four CPUs to themselves and with one of them shared with a busy
// process. Medians of 9 rounds, the values in turn within a round; checks
// that each way writes the bytes of one job.
void CompareJobValues(const std::string& input, long lines, const std::string& kvurCli) {
    const std::vector<int> cpus = IdlestCpus();
    if (cpus.size() < 4) {
        std::printf("jobs values: needs 4 CPUs, has %zu\n", cpus.size());
        return;
    }
    const std::vector<int> four(cpus.begin(), cpus.begin() + 4);
    const std::vector<std::string> single = {kvurCli, "--jobs", "1", "--batch"};
    const char* const values[] = {"1", "2", "3", ""};  // "": the default
    TemporaryFile reference, output;
    Measure(single, input, {false, {four[0]}, -1, reference.Path(), {}});
    std::printf("jobs values: %ld requests on CPUs %d %d %d %d; 9 rounds; the busy process on CPU %d\n", lines,
                four[0], four[1], four[2], four[3], four[3]);
    const struct {
        const char* name;
        bool piped;
        bool busy;
    } ways[] = {
        {"file", false, false},
        {"pipe from cat on the 4 CPUs", true, false},
        {"file, 1 CPU busy", false, true},
        {"pipe from cat, 1 CPU busy", true, true},
    };
    for (const auto& way : ways) {
        std::vector<std::vector<double>> times(std::size(values) + 1);
        bool same = true;
        {
            const std::unique_ptr<BusyCpu> busy = way.busy ? std::make_unique<BusyCpu>(four[3]) : nullptr;
            const auto how = [&](const std::vector<int>& on, const std::string& out = "/dev/null") {
                return How{way.piped, on, -1, out, way.piped ? four : std::vector<int>{}};
            };
            const auto command = [&](const char* jobs) {
                std::vector<std::string> words = {kvurCli, "--batch"};
                if (*jobs != '\0') {
                    words.insert(words.end(), {"--jobs", jobs});
                }
                return words;
            };
            for (const char* jobs : values) {
                Measure(command(jobs), input, how(four, output.Path()));
                same = same && SameFiles(reference.Path(), output.Path());
            }
            for (int round = 0; round < 9; ++round) {
                times[0].push_back(Measure(single, input, how({four[0]})).seconds);
                for (std::size_t i = 0; i < std::size(values); ++i) {
                    times[i + 1].push_back(Measure(command(values[i]), input, how(four)).seconds);
                }
            }
        }
        const double one = Median(times[0]);
        const double spread = Median(times.back());
        double best = spread;
        std::printf("  %-30s 1 job, 1 CPU %.3f s", way.name, one);
        for (std::size_t i = 0; i + 1 < std::size(values); ++i) {
            const double median = Median(times[i + 1]);
            best = std::min(best, median);
            std::printf("  --jobs %s %.3f s", values[i], median);
        }
        std::printf("  default %.3f s\n", spread);
        std::printf("  %-30s default / 1 job %.2f, default / best value %.2f, same bytes: %s\n", "", one / spread,
                    best / spread, same ? "yes" : "NO");
    }
}

// kvur-cli --batch on pipes, driven a line at a time.
class Session {
public:
    explicit Session(const std::vector<std::string>& command) {
        int toChild[2], fromChild[2];
        Check(pipe2(toChild, O_CLOEXEC) == 0 && pipe2(fromChild, O_CLOEXEC) == 0, "making pipes");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        std::vector<char*> argv = Argv(command);
        int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        if (error != 0) {
            throw std::system_error(error, std::generic_category(), "starting " + command[0]);
        }
        input_ = toChild[1];
        output_ = fromChild[0];
    }
    ~Session() {
        close(input_);
        close(output_);
        int status;
        waitpid(pid_, &status, 0);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Writes line (with its '\n') and waits for one line back.
    void Exchange(std::string_view line) {
        Check(write(input_, line.data(), line.size()) == static_cast<ssize_t>(line.size()), "sending");
        for (;;) {
            char block[4096];
            ssize_t count = read(output_, block, sizeof block);
            Check(count > 0, "receiving");
            if (std::string_view(block, static_cast<std::size_t>(count)).find('\n') != std::string_view::npos) {
                return;
            }
        }
    }

private:
    pid_t pid_;
    int input_;
    int output_;
};

// Median and 99th percentile of a request's round trip, in ms.
void MeasureRoundTrip(const std::string& kvurCli) {
    constexpr int kExchanges = 2000;
    std::printf("round trip: %d requests, each sent when the last was answered\n", kExchanges);
    for (const char* jobs : {"1", ""}) {
        std::vector<std::string> command = {kvurCli, "--batch"};
        if (*jobs != '\0') {
            command.insert(command.end(), {"--jobs", jobs});
        }
        Session session(command);
        Random random;
        std::vector<double> times;
        for (int i = 0; i < kExchanges; ++i) {
            const std::string line = R"({"a":")" + Coefficient(random) + R"(","b":")" + Coefficient(random) +
                                     R"(","c":")" + Coefficient(random) + "\"}\n";
            auto start = std::chrono::steady_clock::now();
            session.Exchange(line);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            times.push_back(took.count());
        }
        std::sort(times.begin(), times.end());
        std::printf("  %-24s median %.3f ms  99th percentile %.3f ms\n",
                    *jobs != '\0' ? "--jobs 1" : "default (one job a CPU)", times[times.size() / 2],
                    times[times.size() * 99 / 100]);
    }
}

constexpr std::size_t kLong = std::size_t{64} << 20;

// A line of prefix, kLong fill characters and suffix.
struct Shape {
    const char* name;
    std::string_view prefix;
    char fill;
    std::string_view suffix;
};

constexpr Shape kLongShapes[] = {
    {"b of 64 MiB (report echoes it twice)", R"({"a":"1","b":"0.)", '0', R"(1","c":"1"})"},
    {"a of 64 MiB that is no number", R"({"a":"x)", '0', R"(","b":"1","c":"1"})"},
    {"parse of 64 MiB", R"({"parse":"0.)", '0', R"(1"})"},
    {"64 MiB of nesting", R"({"parse":)", '[', ""},
};

void MeasureLongRequests(const std::string& kvurCli) {
    std::printf("long requests: peak resident memory of kvur-cli --batch, bound 3 x line + 8 MiB on one job,"
                " + 32 MiB on the default jobs (%zu CPUs)\n", AllowedCpus().size());
    for (const Shape& shape : kLongShapes) {
        TemporaryFile file;
        file.Write(shape.prefix);
        file.Repeat(shape.fill, kLong);
        file.Write(shape.suffix);
        file.Write("\n");
        const double lineMiB = static_cast<double>(file.Close() - 1) / (1 << 20);
        for (const char* jobs : {"1", ""}) {
            std::vector<std::string> command = {kvurCli, "--max-request", std::to_string(2 * kLong), "--batch"};
            if (*jobs != '\0') {
                command.insert(command.end(), {"--jobs", jobs});
            }
            Run run = Measure(command, file.Path());
            const double bound = 3 * lineMiB + (*jobs != '\0' ? 8 : 32);
            std::printf("  %-38s %-8s line %6.1f MiB  peak %7.1f MiB  (%.2f x line)  bound %6.1f MiB  %s  %.2f s\n",
                        shape.name, *jobs != '\0' ? "1 job" : "default", lineMiB, run.peakMiB,
                        run.peakMiB / lineMiB, bound, run.peakMiB <= bound ? "within" : "OVER", run.seconds);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
        const std::string kvurCli = argc > 2 ? argv[2] : KVUR_CLI_PATH;
        const std::string naive = argc > 3 ? argv[3] : KVUR_NAIVE_PATH;
        TemporaryFile file;
        const double megabytes = static_cast<double>(WriteBatchInput(file, lines)) / 1e6;
        CompareSpeed(file.Path(), lines, megabytes, kvurCli, naive);
        CompareJobs(file.Path(), lines, kvurCli);
        CompareJobValues(file.Path(), lines, kvurCli);
        MeasureRoundTrip(kvurCli);
        // In process, after the runs whose peak memory is printed: a child
        // counts what this process holds when it starts (StartProgram).
        CompareOverflow(std::min(lines, 200000L));
        MeasureLongRequests(kvurCli);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kvur_batch_bench: %s\n", error.what());
        return 1;
    }
}
