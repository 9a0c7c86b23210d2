// SPDX-License-Identifier: MIT
// The evaluation against the C library doing the same job: strtod for
// reading, snprintf("%.15G") for writing, double arithmetic for D. After
// the table, one line per pair gives how many times longer the core takes;
// and the batch's answer to lines it refuses against its answer to good ones.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "answer/answer.h"
#include "answer/text_sink.h"
#include "evaluation/discriminant.h"
#include "evaluation/format_number.h"
#include "evaluation/parse_number.h"
#include "evaluation/report.h"

namespace {

struct Triple {
    std::string a, b, c;
};

// Coefficients as people type them, from the small and exact to the range's edges.
const std::vector<Triple> kTriples = {
    {"1", "5", "6"},          {"2", "1", "3"},
    {"1", "-3", "2"},         {"1", "3.3", "2.7225"},
    {"3", "0.1", "0"},        {"1", "1e8", "1"},
    {"0", "1e-160", "0"},     {"1e200", "2e200", "1e200"},
    {"0.25", "-1234567.891", "-1.5e-7"}, {"1", "1.3407807929942596e154", "0"},
};

std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const Triple& t : kTriples) {
        texts.insert(texts.end(), {t.a, t.b, t.c});
    }
    return texts;
}

std::vector<double> Discriminants() {
    std::vector<double> values;
    for (const Triple& t : kTriples) {
        values.push_back(kvur::ComputeDiscriminant(kvur::ReadCoefficients(t.a, t.b, t.c, '.')));
    }
    return values;
}

double Strtod(const std::string& text) {
    errno = 0;
    char* end;
    double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || errno == ERANGE) {
        std::abort();  // every text above is a valid, finite number
    }
    return value;
}

std::string Snprintf(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15G", value);
    return text;
}

void ParseNumber(benchmark::State& state) {
    const std::vector<std::string> texts = Texts();
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(kvur::ParseNumber(text, '.'));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

void StrtodParse(benchmark::State& state) {
    const std::vector<std::string> texts = Texts();
    for (auto _ : state) {
        for (const std::string& text : texts) {
            benchmark::DoNotOptimize(Strtod(text));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

void FormatNumber(benchmark::State& state) {
    const std::vector<double> values = Discriminants();
    for (auto _ : state) {
        for (double value : values) {
            benchmark::DoNotOptimize(kvur::FormatNumber(value, '.'));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void SnprintfFormat(benchmark::State& state) {
    const std::vector<double> values = Discriminants();
    for (auto _ : state) {
        for (double value : values) {
            benchmark::DoNotOptimize(Snprintf(value));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

// Three parses, D and the report, as the window's Дискриминант button does.
void Evaluation(benchmark::State& state) {
    for (auto _ : state) {
        for (const Triple& t : kTriples) {
            const kvur::Coefficients coefficients = kvur::ReadCoefficients(t.a, t.b, t.c, '.');
            benchmark::DoNotOptimize(kvur::DiscriminantReport(t.a, t.b, t.c, kvur::ComputeDiscriminant(coefficients), '.'));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kTriples.size()));
}

void StrtodEvaluation(benchmark::State& state) {
    for (auto _ : state) {
        for (const Triple& t : kTriples) {
            double a = Strtod(t.a);
            double b = Strtod(t.b);
            double c = Strtod(t.c);
            double d = b * b - 4 * a * c;
            if (std::isinf(d)) {
                std::abort();
            }
            std::string report;
            report.append("D=").append(t.b).append("*").append(t.b).append("-4*").append(t.a);
            report.append("*").append(t.c).append("=").append(Snprintf(d));
            benchmark::DoNotOptimize(report);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kTriples.size()));
}

// Requests as the batch reads them: good ones of every kind, and lines
// that the reader or the answer refuses (BadRequest), of about their size.
const std::vector<std::string> kGoodLines = {
    R"({"a":"1","b":"5","c":"6"})",
    R"({"a":"0.25","b":"-1234567.891","c":"-1.5e-7"})",
    R"({"a":"1","b":"3.3","c":"2.7225"})",
    R"({"a":"1e200","b":"2e200","c":"1e200"})",
    R"({"parse":"1.5"})",
    R"({"format":"3ff8000000000000"})",
};
const std::vector<std::string> kBadLines = {
    R"({"a":"1","b":"5","d":"6"})",                 // an unknown key
    R"({"a":"1","b":"5","b":"6"})",                 // a key given twice
    R"({"a":"0.25","b":"-1234567.891","c":"-1.5)",  // cut short
    R"({"a":"1","b":3.3,"c":"2.7225"})",            // a value that is no string
    R"({"a":"1e200","b":"2e200"})",                 // "c" missing
    R"({"format":"3ff800000000000g"})",             // no hex
};

void AnswerLines(benchmark::State& state, const std::vector<std::string>& lines) {
    kvur::answer::TextSink out;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            out.Empty();
            kvur::answer::AppendAnswer(line, '.', out);
            benchmark::DoNotOptimize(out.Held().data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}

void GoodRequests(benchmark::State& state) { AnswerLines(state, kGoodLines); }
void BadRequests(benchmark::State& state) { AnswerLines(state, kBadLines); }

BENCHMARK(ParseNumber);
BENCHMARK(StrtodParse);
BENCHMARK(FormatNumber);
BENCHMARK(SnprintfFormat);
BENCHMARK(Evaluation);
BENCHMARK(StrtodEvaluation);
BENCHMARK(BadRequests);
BENCHMARK(GoodRequests);

// The console table, then the time of each core benchmark over its C
// library counterpart's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions, the median stands for the benchmark.
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                cpuTime_[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        const std::pair<const char*, const char*> pairs[] = {
            {"ParseNumber", "StrtodParse"},
            {"FormatNumber", "SnprintfFormat"},
            {"Evaluation", "StrtodEvaluation"},
            {"BadRequests", "GoodRequests"},  // goal: at most 1.5
        };
        for (const auto& [core, libc] : pairs) {
            auto coreTime = cpuTime_.find(core);
            auto libcTime = cpuTime_.find(libc);
            if (coreTime != cpuTime_.end() && libcTime != cpuTime_.end()) {
                std::printf("%-14s / %-18s = %.2f\n", core, libc, coreTime->second / libcTime->second);
            }
        }
    }

private:
    std::map<std::string, double> cpuTime_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
}
