// SPDX-License-Identifier: MIT
// What "roots": true costs the batch, on one CPU (this process pins itself
// to the one it starts on):
// - in this process, AppendAnswer on LINES usual requests with the key
//   against the same requests without it, rounds of both in turn, and the
//   ratio of the medians (the goal: at most 1.5);
// - FindRoots on the same requests' coefficients against the general
//   steps it shortens for normal ones (FindRootsInGeneralSteps), rounds of
//   both in turn, the ratio of the medians;
// - given another build's kvur-cli (BEFORE, e.g. one of the main branch),
//   kvur-cli --batch --jobs 1 of this build against it on the requests
//   without the key, runs in turn, the ratio of the medians (the goal:
//   at most 1, within the noise).
//   kvur_roots_bench [LINES [BEFORE]]   (LINES: 200000)
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "answer/answer.h"
#include "answer/text_sink.h"
#include "evaluation/discriminant.h"
#include "evaluation/extended.h"
#include "evaluation/roots.h"

extern char** environ;

namespace {

// splitmix64: the same requests on every machine.
class Random {
public:
    std::uint64_t Below(std::uint64_t bound) {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return (z ^ (z >> 31)) % bound;
    }

private:
    std::uint64_t state_ = 1;
};

// The batch benchmark's usual texts: 40 % integers, 40 % decimals, 20 %
// with exponents, signs now and then.
std::string Coefficient(Random& random) {
    std::string text = random.Below(4) == 0 ? "-" : "";
    const std::uint64_t kind = random.Below(10);
    text += std::to_string(random.Below(kind < 4 ? 100000 : 10000));
    if (kind >= 4) text += "." + std::to_string(random.Below(1000000));
    if (kind >= 8) text += (random.Below(2) ? "e" : "E") + std::to_string(static_cast<int>(random.Below(61)) - 30);
    return text;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A sink whose memory is used again from round to round, so that the
// rounds measure the answers and not the pages of a growing text.
class ReusedSink : public kvur::answer::TextSink {
public:
    using TextSink::Empty;
};

// The seconds AppendAnswer takes for all lines, into the sink emptied.
double AnswerAll(const std::vector<std::string>& lines, ReusedSink& sink) {
    sink.Empty();
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& line : lines) kvur::answer::AppendAnswer(line, '.', sink);
    return Seconds(std::chrono::steady_clock::now() - start);
}

// What FindRoots is handed for a request: its coefficients, D as a double
// and in extended.
struct RootsInput {
    kvur::Coefficients coefficients;
    double d;
    kvur::Extended extended;
};

// The seconds find(input) takes for all inputs; the roots' bits summed
// into sum, so that none is left out.
template <class Find>
double FindAll(const std::vector<RootsInput>& inputs, Find find, std::uint64_t& sum) {
    const auto start = std::chrono::steady_clock::now();
    for (const RootsInput& input : inputs) {
        const kvur::Roots roots = find(input);
        sum += std::bit_cast<std::uint64_t>(roots.x[0]) ^ std::bit_cast<std::uint64_t>(roots.x[1]);
    }
    return Seconds(std::chrono::steady_clock::now() - start);
}

// kvur-cli --batch --jobs 1 < input > /dev/null, its wall time.
double RunBatch(const std::string& program, const std::string& input) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {program, "--batch", "--jobs", "1"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) != 0) {
        std::perror(program.c_str());
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&files);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program.c_str());
        std::exit(1);
    }
    return Seconds(std::chrono::steady_clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 200000;
    cpu_set_t one;
    CPU_ZERO(&one);
    const int cpu = sched_getcpu();
    CPU_SET(static_cast<std::size_t>(cpu), &one);
    sched_setaffinity(0, sizeof one, &one);  // the children inherit it

    Random random;
    std::vector<std::string> plain, roots;
    std::string input;
    std::vector<RootsInput> rootsInputs;
    for (long i = 0; i < count; ++i) {
        const std::string a = Coefficient(random), b = Coefficient(random), c = Coefficient(random);
        plain.push_back(R"({"a":")" + a + R"(","b":")" + b + R"(","c":")" + c + R"("})");
        roots.push_back(plain.back().substr(0, plain.back().size() - 1) + R"(,"roots":true})");
        input += plain.back() + '\n';
        const auto coefficients = kvur::TryReadCoefficients(a, b, c, '.');
        if (coefficients.Failed()) continue;
        kvur::Extended extended;
        const auto d = kvur::TryComputeDiscriminant(coefficients.Value(), extended);
        if (!d.Failed()) rootsInputs.push_back({coefficients.Value(), d.Value(), extended});
    }
    std::vector<double> without, with;
    ReusedSink plainSink, rootsSink;
    for (int round = 0; round < 9; ++round) {
        without.push_back(AnswerAll(plain, plainSink));
        with.push_back(AnswerAll(roots, rootsSink));
    }
    const double ratio = Median(with) / Median(without);
    std::printf("CPU %d, %ld requests: without the key %.3f µs a line, with \"roots\":true %.3f µs, ratio %.2f "
                "(goal ≤ 1.5)\n",
                cpu, count, Median(without) / static_cast<double>(count) * 1e6,
                Median(with) / static_cast<double>(count) * 1e6, ratio);

    std::vector<double> fast, general;
    std::uint64_t fastSum = 0, generalSum = 0;
    for (int round = 0; round < 9; ++round) {
        fast.push_back(FindAll(rootsInputs, [](const RootsInput& in) {
            return kvur::FindRoots(in.coefficients, in.d, in.extended);
        }, fastSum));
        general.push_back(FindAll(rootsInputs, [](const RootsInput& in) {
            return kvur::FindRootsInGeneralSteps(in.coefficients, in.d, in.extended);
        }, generalSum));
    }
    if (fastSum != generalSum) {
        std::fprintf(stderr, "FindRoots and its general steps gave other roots\n");
        return 1;
    }
    const auto perCall = [&rootsInputs](const std::vector<double>& times) {
        return Median(times) / static_cast<double>(rootsInputs.size()) * 1e9;
    };
    std::printf("FindRoots %.1f ns a call, its general steps %.1f ns, ratio %.2f\n", perCall(fast), perCall(general),
                Median(fast) / Median(general));

    if (argc > 2) {
        char path[] = "/tmp/kvur-roots-bench.XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0 || write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size()) || close(fd) != 0) {
            std::perror("the requests' file");
            return 1;
        }
        std::vector<double> now, before;
        for (int run = 0; run < 9; ++run) {
            now.push_back(RunBatch(KVUR_CLI_PATH, path));
            before.push_back(RunBatch(argv[2], path));
        }
        unlink(path);
        std::printf("kvur-cli --batch --jobs 1 without the key: this build %.1f ms, %s %.1f ms, ratio %.3f (goal ≤ 1)\n",
                    Median(now) * 1e3, argv[2], Median(before) * 1e3, Median(now) / Median(before));
    }
    return 0;
}
