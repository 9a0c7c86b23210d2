// SPDX-License-Identifier: MIT
// The batch answers without heap memory: every operator new of this
// program is counted while the answers are written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string_view>

#include "answer/answer.h"
#include "answer/text_sink.h"

namespace {

long allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace kvur::answer {
namespace {

// Memory enough for every answer here from the start, so that only the
// answers themselves could allocate.
class RoomySink : public TextSink {
public:
    RoomySink() : TextSink(1 << 16) {}
};

TEST(Answers, TakeNoHeapMemory) {
    const std::string_view lines[] = {
        R"({"a":"1","b":"5","c":"6"})",                       // two roots
        R"({"a":"1","b":"2","c":"1"})",                       // one
        R"({"a":"1","b":"0","c":"1"})",                       // none
        R"({"a":"0.333333333333333","b":"1.5e-7","c":"-2.25E300"})",
        R"({"a":"1","b":"1e200","c":"1"})",                   // D overflows
        R"({"a":"1","b":"1e309","c":"1"})",                   // b overflows
        R"({"a":"abc","b":"1","c":"1"})",                     // no number
        R"({"a":"1,5","b":"1","c":"1","separator":","})",
        R"({"parse":"1.5"})",
        R"({"parse":"1e5000"})",
        R"({"format":"3fd5555555555555"})",
        R"({"format":"7ff0000000000000"})",
    };
    for (std::string_view line : lines) {
        SCOPED_TRACE(line);
        RoomySink out;
        const long before = allocations;
        AppendAnswer(line, '.', out);
        EXPECT_EQ(allocations - before, 0);
        EXPECT_NE(out.Held().find('}'), std::string_view::npos);  // an answer was written
    }
}

}  // namespace
}  // namespace kvur::answer
