// SPDX-License-Identifier: MIT
// kvur-cli --batch against the naive strtod/printf program (naive_batch.c)
// on the same input in one run, and kvur-cli's peak memory for single long
// requests. Prints lines/s and MB/s for both, their ratio, and for each long
// request its peak against three times the line plus 8 MiB. In this process
// it also answers the same requests and their overflowing twins (b of
// about 10^160, so that D overflows) with AppendAnswer, and prints the time
// of an overflowing line against a good one and the heap allocations a
// line (operator new is counted here).
//   kvur_batch_bench [LINES [KVUR_CLI [NAIVE]]]   (LINES: 1000000)
// The programs default to the ones built beside it; giving another
// kvur-cli measures that build on the same input.
#include <fcntl.h>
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
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <system_error>
#include <new>
#include <vector>

#include "answer/answer.h"
#include "answer/text_sink.h"

extern char** environ;

namespace {

// Every operator new of this process, counted around the in-process answers.
std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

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
};

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::system_error(errno, std::generic_category(), what);
    }
}

// program args < input > /dev/null: wall time and peak resident memory.
Run Measure(const std::vector<std::string>& command, const std::string& input) {
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "starting " + command[0]);
    }
    int status;
    rusage usage{};
    Check(wait4(pid, &status, 0, &usage) == pid, "waiting");
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(command[0] + " failed");
    }
    return {elapsed.count(), static_cast<double>(usage.ru_maxrss) / 1024};
}

// Input files are written as they are made, never held whole: a child's
// peak memory counts this process's peak before the child starts its
// program (Linux keeps the high-water mark across exec).
// A fresh file of its own in TMPDIR (mkstemp), removed when it goes.
class InputFile {
public:
    InputFile() {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir != nullptr ? dir : "/tmp") + "/kvur-batch-bench.XXXXXX";
        int fd = mkstemp(path_.data());
        Check(fd >= 0, "creating the input");
        file_ = fdopen(fd, "wb");
        Check(file_ != nullptr, "creating the input");
    }
    ~InputFile() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
        std::remove(path_.c_str());
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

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

std::size_t WriteBatchInput(InputFile& file, long lines) {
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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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

void CompareSpeed(long lines, const std::string& kvurCli, const std::string& naive) {
    InputFile file;
    const double megabytes = static_cast<double>(WriteBatchInput(file, lines)) / 1e6;
    const std::string& input = file.Path();
    std::printf("batch: %ld requests, %.1f MB in; 5 rounds, kvur-cli and naive in turn\n", lines, megabytes);
    std::vector<double> kvur, plain;
    for (int round = 0; round < 5; ++round) {
        kvur.push_back(Measure({kvurCli, "--batch"}, input).seconds);
        plain.push_back(Measure({naive}, input).seconds);
    }
    std::sort(kvur.begin(), kvur.end());
    std::sort(plain.begin(), plain.end());
    const double kvurSeconds = kvur[kvur.size() / 2];
    const double naiveSeconds = plain[plain.size() / 2];
    std::printf("  %-22s %8.3f s  %10.0f lines/s  %7.1f MB/s\n", "kvur-cli --batch", kvurSeconds,
                static_cast<double>(lines) / kvurSeconds, megabytes / kvurSeconds);
    std::printf("  %-22s %8.3f s  %10.0f lines/s  %7.1f MB/s\n", "naive strtod/printf", naiveSeconds,
                static_cast<double>(lines) / naiveSeconds, megabytes / naiveSeconds);
    std::printf("  ratio kvur-cli / naive (medians): %.2f\n", kvurSeconds / naiveSeconds);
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
    std::printf("long requests: peak resident memory of kvur-cli --batch, bound 3 x line + 8 MiB\n");
    for (const Shape& shape : kLongShapes) {
        InputFile file;
        file.Write(shape.prefix);
        file.Repeat(shape.fill, kLong);
        file.Write(shape.suffix);
        file.Write("\n");
        const double lineMiB = static_cast<double>(file.Close() - 1) / (1 << 20);
        Run run = Measure({kvurCli, "--max-request", std::to_string(2 * kLong), "--batch"}, file.Path());
        const double bound = 3 * lineMiB + 8;
        std::printf("  %-38s line %6.1f MiB  peak %7.1f MiB  (%.2f x line)  bound %6.1f MiB  %s  %.2f s\n",
                    shape.name, lineMiB, run.peakMiB, run.peakMiB / lineMiB, bound,
                    run.peakMiB <= bound ? "within" : "OVER", run.seconds);
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
        const std::string kvurCli = argc > 2 ? argv[2] : KVUR_CLI_PATH;
        const std::string naive = argc > 3 ? argv[3] : KVUR_NAIVE_PATH;
        CompareSpeed(lines, kvurCli, naive);
        CompareOverflow(std::min(lines, 200000L));
        MeasureLongRequests(kvurCli);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kvur_batch_bench: %s\n", error.what());
        return 1;
    }
}
