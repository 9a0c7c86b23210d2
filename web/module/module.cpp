// SPDX-License-Identifier: MIT
// The page's way into the evaluation: the batch protocol's answer, the
// window's two commands at once, and the text of the error box, as the
// desktop forms them. Texts cross the boundary as UTF-8 bytes with their
// lengths, so that a NUL typed into a box stays a character of the message;
// every result stays valid until the next call. The results are written
// into memory that stays from call to call: an answer allocates nothing
// here.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "answer/answer.h"
#include "answer/json.h"
#include "answer/solve_equation.h"
#include "answer/text_room.h"
#include "evaluation/decimal_separator.h"
#include "evaluation/failure_text.h"
#include "evaluation/failures.h"
#include "evaluation/report.h"

namespace {

using kvur::answer::TextSink;

// A sink that is emptied for each result and keeps its memory.
class ResultSink : public TextSink {
public:
    void Clear() { Empty(); }
};

std::string input;
ResultSink result;
// The page's decimal separator: '.' until the page hands over the browser's.
char separator = '.';

// What the input holds: the texts, or why they are not there.
enum class Input { Held, TooLong, NoMemory };
Input held = Input::Held;

// How kvur_solve ended, when not with a verdict's place in Verdicts().
enum Solved : int { kFailed = 3, kOwnSeparatorRefused = 4 };

// The failure's class, ahead of its message in the result.
std::uint32_t failureClassSize = 0;

// The three verdicts by the sign of D: positive, zero, negative.
const std::array<std::string, 3>& Verdicts() {
    static const std::array<std::string, 3> verdicts = {kvur::RootVerdict(1), kvur::RootVerdict(0),
                                                         kvur::RootVerdict(-1)};
    return verdicts;
}

int VerdictPlace(std::string_view verdict) {
    const auto& verdicts = Verdicts();
    int place = 0;
    while (place < 2 && verdicts[static_cast<std::size_t>(place)] != verdict) {
        ++place;
    }
    return place;
}

// The failure when the module's memory cannot grow any further, in the
// words kvur-cli stops with.
constexpr std::string_view kOutOfMemoryClass = "EOutOfMemory";
constexpr std::string_view kOutOfMemoryMessage = "out of memory";

void WriteOutOfMemoryAnswer() {
    result.Clear();
    result.Append(R"({"error":")");
    result.Append(kOutOfMemoryClass);
    result.Append(R"(","message":")");
    result.Append(kOutOfMemoryMessage);
    result.Append("\"}");
}

void WriteFailure(std::string_view className, std::string_view message) {
    result.Clear();
    result.Append(className);
    result.Append(message);
    failureClassSize = static_cast<std::uint32_t>(className.size());
}

void WriteOutOfMemoryFailure() { WriteFailure(kOutOfMemoryClass, kOutOfMemoryMessage); }

// Where the last result lies and its size, in memory that stays put: the
// page's string maker reads them there, where two calls from the page for
// them would cost more than the read.
struct ResultPlace {
    const char* at;
    std::uint32_t size;
};
ResultPlace resultPlace;

const char* Kept() {
    resultPlace = {result.Held().data(), static_cast<std::uint32_t>(result.Held().size())};
    return resultPlace.at;
}

int Solve(std::string_view a, std::string_view b, std::string_view c, char own) {
    const kvur::answer::Solution solution = kvur::answer::SolveEquation(a, b, c, own);
    result.Clear();
    const kvur::NumberText d = kvur::FormatNumberText(solution.discriminant, solution.separator);
    kvur::answer::AppendCounted(result, [&](auto& out) {
        for (double value :
             {solution.coefficients.a, solution.coefficients.b, solution.coefficients.c, solution.discriminant}) {
            kvur::answer::AppendDoubleBits(out, value);
        }
        kvur::WriteDiscriminantReport(a, b, c, d.View(), [&out](std::string_view piece) { out.Append(piece); });
    });
    Kept();
    return VerdictPlace(solution.Verdict());
}

}  // namespace

extern "C" {

// Room for the next call's text of `size` bytes, to be written by the page;
// null when the memory cannot grow that far.
EMSCRIPTEN_KEEPALIVE char* kvur_input(std::size_t size) {
    try {
        input.assign(size, '\0');
        held = Input::Held;
        return input.data();
    } catch (const std::bad_alloc&) {
        input = std::string();
        held = Input::NoMemory;
        return nullptr;
    }
}

// Room for a request line of `size` bytes, as kvur_input; null when the
// line is longer than kvur-cli --batch reads by default or the memory cannot
// grow that far, which kvur_answer then answers.
EMSCRIPTEN_KEEPALIVE char* kvur_request(std::size_t size) {
    if (size > kvur::answer::kDefaultMaxRequest) {
        input = std::string();
        held = Input::TooLong;
        return nullptr;
    }
    return kvur_input(size);
}

// The answer (compact JSON) to the request line in the input.
//   {"parse":"1.5"} → {"value":"3fff:c000000000000000"}
EMSCRIPTEN_KEEPALIVE const char* kvur_answer() {
    result.Clear();
    try {
        switch (held) {
        case Input::Held:
            kvur::answer::AppendAnswer(input, separator, result);
            break;
        case Input::TooLong:
            kvur::answer::AppendTooLongAnswer(kvur::answer::kDefaultMaxRequest, result);
            break;
        case Input::NoMemory:
            WriteOutOfMemoryAnswer();
            break;
        }
    } catch (const std::bad_alloc&) {
        WriteOutOfMemoryAnswer();
    }
    return Kept();
}

// Both commands at once on the texts a, b, c (of the sizes given, one after
// the other in the input), then, when ownSeparator, the separator's text;
// else the page's separator holds. Returns the verdict's place (0 two
// roots, 1 one root, 2 none) with the result holding the bits of a, b, c
// and D in hex (16 digits each) and then the report; or kFailed with the
// failure's class (kvur_failure_class_size bytes) and its message; or
// kOwnSeparatorRefused when the separator's text is none, which the request
// line's answer names.
//   "1" "5" "6" → 0, "3ff0…4014…4018…3ff0000000000000D=5*5-4*1*6=1"
//   "x" "1" "1" → kFailed, "EConvertError'x' is not a valid floating point value"
EMSCRIPTEN_KEEPALIVE int kvur_solve(std::size_t aSize, std::size_t bSize, std::size_t cSize, bool ownSeparator) {
    if (held != Input::Held) {
        WriteOutOfMemoryFailure();
        return kFailed;
    }
    const std::string_view texts(input);
    char own = separator;
    if (ownSeparator) {
        const std::string_view text = texts.substr(aSize + bSize + cSize);
        if (!kvur::SeparatorFault(text).empty()) {
            return kOwnSeparatorRefused;
        }
        own = text[0];
    }
    try {
        try {
            return Solve(texts.substr(0, aSize), texts.substr(aSize, bSize), texts.substr(aSize + bSize, cSize), own);
        } catch (const kvur::Exception& failure) {
            WriteFailure(failure.ClassName(), failure.Message());
        }
    } catch (const std::bad_alloc&) {
        WriteOutOfMemoryFailure();
    }
    return kFailed;
}

// The last result: kvur_solve's, or the text of the last call that returns one.
EMSCRIPTEN_KEEPALIVE const char* kvur_result() { return Kept(); }

EMSCRIPTEN_KEEPALIVE std::uint32_t kvur_failure_class_size() { return failureClassSize; }

// The verdict in `place` (as kvur_solve gives it) into the result.
EMSCRIPTEN_KEEPALIVE const char* kvur_verdict(int place) {
    result.Clear();
    result.Append(Verdicts()[static_cast<std::size_t>(place)]);
    return Kept();
}

// What the error box shows for the failure message in the input: the
// message with its full stop, shortened in the middle when it is too long.
//   'x' is not a valid floating point value → … value.
EMSCRIPTEN_KEEPALIVE const char* kvur_error_box_text() {
    result.Clear();
    result.Append(kvur::ErrorBoxText(input));
    return Kept();
}

// The size in bytes of the last result.
EMSCRIPTEN_KEEPALIVE std::size_t kvur_result_size() { return result.Held().size(); }

// The place of the last result's start and size (two 32-bit words), the
// same for every result.
EMSCRIPTEN_KEEPALIVE const ResultPlace* kvur_result_place() { return &resultPlace; }

// Takes the browser's decimal separator, the text the input holds, by the
// rule of the desktop's locale reading: "," → ','; "٫" (two bytes) → '.'.
// It is the separator of every later request without its own.
EMSCRIPTEN_KEEPALIVE void kvur_use_decimal_separator() { separator = kvur::SeparatorFromRadix(input.c_str()); }

// The page's decimal separator, for the roots section's texts (explain.cpp).
EMSCRIPTEN_KEEPALIVE char kvur_decimal_separator() { return separator; }

}  // extern "C"
