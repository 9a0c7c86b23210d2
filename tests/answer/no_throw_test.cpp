// SPDX-License-Identifier: MIT
// The batch answers every line without a C++ exception, the lines it
// refuses and the failed evaluations included: a stream of bad lines must
// not cost the unwinder's time. Every exception this program throws is
// counted where the C++ runtime allocates it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>

#include "answer/answer.h"
#include "answer/text_sink.h"

namespace {

long thrown = 0;

}  // namespace

extern "C" void* __cxa_allocate_exception(std::size_t size) noexcept {
    using Allocate = void* (*)(std::size_t) noexcept;
    static const auto runtimes = reinterpret_cast<Allocate>(dlsym(RTLD_NEXT, "__cxa_allocate_exception"));
    ++thrown;
    return runtimes(size);
}

namespace kvur::answer {
namespace {

// The count sees a throw, so that its zero below means something.
TEST(Answers, CountEveryException) {
    const long before = thrown;
    try {
        throw std::runtime_error("counted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(thrown, before + 1);
}

TEST(Answers, ThrowNothingForAnyLine) {
    const std::string lines[] = {
        "",                                               // no request
        R"(["parse","1"])",                               // no object
        R"({"parse":"1","parse":"2"})",                   // a key twice
        R"({"d":"1"})",                                   // an unknown key
        "{\"" + std::string(65, 'k') + "\":\"1\"}",       // a long unknown key
        R"({"\u0064":"1"})",                              // an unknown key with escapes
        R"({"a)",                                         // a key not closed
        R"({"a")",                                        // cut short
        R"({5:"1"})",                                     // a key not a string
        R"({"parse" "1"})",                               // no ':'
        R"({"parse":1})",                                 // a value not a string
        R"({"parse":"1" "a":"2"})",                       // no ','
        R"({"parse":"1"} x)",                             // text after
        R"({"parse":"1)",                                 // a value not closed
        "{\"parse\":\"1\xff\"}",                          // not UTF-8
        "{\"parse\":\"\x1b\"}",                           // a raw control character
        R"({"parse":"\q"})",                              // an unknown escape
        R"({"parse":"\u12"})",                            // too few hex digits
        R"({"parse":"\udc00"})",                          // a low surrogate alone
        R"({"parse":"\ud800x"})",                         // a high surrogate alone
        R"({"parse":"\ud800\u0041"})",                    // a high surrogate, no low one
        R"({"a":"1","b":"5"})",                           // "c" missing
        R"({"a":"1","b":"5","c":"6","parse":"1"})",       // keys that do not go together
        R"({"parse":"1","format":"3ff0000000000000"})",
        R"({"parse":"1","separator":"e"})",               // a separator refused
        R"({"format":"3ff"})",                            // too few hex digits
        R"({"format":"3ff000000000000g"})",               // no hex digit
        R"({"separator":","})",                           // no question
        R"({"a":"x","b":"1","c":"1"})",                   // no number
        R"({"a":"1","b":"1e200","c":"1"})",               // D overflows
        R"({"parse":"1e5000"})",                          // the number overflows
        R"({"a":"1","b":"5","c":"6"})",                   // answered
        R"({"format":"7ff0000000000000"})",
    };
    TextSink out;
    for (const std::string& line : lines) {
        const long before = thrown;
        out.Empty();
        AppendAnswer(line, '.', out);
        EXPECT_EQ(thrown, before) << line << " → " << out.Held();
        EXPECT_FALSE(out.Held().empty()) << line;
    }
    out.Empty();
    const long before = thrown;
    AppendTooLongAnswer(20, out);
    EXPECT_EQ(thrown, before) << out.Held();
}

}  // namespace
}  // namespace kvur::answer
