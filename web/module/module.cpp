// SPDX-License-Identifier: MIT
// The page's way into the evaluation: the batch protocol's answer, the
// window's two commands at once, the roots section's explanation and the
// text of the error box, as the desktop forms them. Texts cross the boundary as UTF-8 bytes with their
// lengths, so that a NUL typed into a box stays a character of the message;
// every result stays valid until the next call, and lies where
// kvur_result_place says (module_interface.h declares what the calls give
// and what their results hold). The results are written into memory that
// stays from call to call: an answer allocates nothing here, and no answer
// throws.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "answer/answer.h"
#include "answer/explanation.h"
#include "answer/failure_answer.h"
#include "answer/json.h"
#include "answer/request.h"
#include "answer/solve_equation.h"
#include "answer/text_room.h"
#include "text/decimal_separator.h"
#include "text/failure_text.h"
#include "evaluation/failures.h"
#include "evaluation/report.h"
#include "explanation_json.h"
#include "module_interface.h"

namespace {

using kvur::answer::TextSink;
using kvur::web::Answered;

// The input's bytes, kept from call to call: its room grows without being
// filled, as the page writes every byte of it, and holds a NUL after them
// for the separator's reading.
class InputRoom {
public:
    // Room for size bytes; null when the memory cannot give it.
    char* Make(std::size_t size) {
        if (size + 1 == 0) {  // no room has so many bytes and its NUL
            Free();
            return nullptr;
        }
        if (size >= capacity_) {
            std::unique_ptr<char[]> larger(new (std::nothrow) char[size + 1]);
            if (!larger) {
                Free();
                return nullptr;
            }
            bytes_ = std::move(larger);
            capacity_ = size + 1;
        }
        size_ = size;
        bytes_[size] = '\0';
        return bytes_.get();
    }
    void Free() {
        bytes_.reset();
        capacity_ = size_ = 0;
    }
    std::string_view View() const { return {bytes_.get(), size_}; }
    const char* Text() const { return bytes_ ? bytes_.get() : ""; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

InputRoom input;
TextSink result;
kvur::web::ResultPlace resultPlace;
// The page's decimal separator: '.' until the page hands over the browser's.
char separator = '.';

// What the input holds: the texts, or why they are not there.
enum class Input { Held, TooLong, NoMemory };
Input held = Input::Held;

// Whether every byte of text is below 0x80, eight at a time.
bool IsAscii(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::size_t i = 0;
    for (std::uint64_t word; i + 8 <= text.size(); i += 8) {
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & kHighBits) != 0) return false;
    }
    for (; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    }
    return true;
}

// The result's place, once it is written; classSize for a failure.
void Kept(std::uint32_t classSize = 0) {
    const std::string_view text = result.Held();
    resultPlace = {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text.data())),
                   static_cast<std::uint32_t>(text.size()), classSize, IsAscii(text) ? 1u : 0u};
}

Answered Kept(Answered answered) {
    Kept();
    return answered;
}

Answered Failed(std::string_view className, std::string_view message) {
    result.Empty();
    result.Append(className);
    result.Append(message);
    Kept(static_cast<std::uint32_t>(className.size()));
    return Answered::Failed;
}

Answered Failed(const kvur::Failure& failure) {
    result.Empty();
    result.Append(failure.ClassName());
    failure.WriteMessage([](std::string_view piece) { result.Append(piece); });
    Kept(static_cast<std::uint32_t>(failure.ClassName().size()));
    return Answered::Failed;
}

Answered OutOfMemory() { return Failed(kvur::answer::kOutOfMemoryClass, kvur::answer::kOutOfMemoryMessage); }

// The solved fields (kBitsFields in their order, then the report).
Answered Solved(const kvur::answer::Solution& solution) {
    result.Empty();
    const kvur::NumberText d = kvur::FormatNumberText(solution.discriminant, solution.separator);
    const std::array<double, kvur::web::kBitsFields.size()> bits = {
        solution.coefficients.a, solution.coefficients.b, solution.coefficients.c, solution.discriminant};
    static_assert(kvur::web::kBitsDigits == 16, "AppendDoubleBits writes 16 digits");
    kvur::answer::AppendCounted(result, [&](auto& out) {
        for (double value : bits) kvur::answer::AppendDoubleBits(out, value);
        kvur::WriteDiscriminantReport(solution.a, solution.b, solution.c, d.View(),
                                      [&out](std::string_view piece) { out.Append(piece); });
    });
    return Kept(kvur::web::AnsweredOf(kvur::VerdictOf(solution.discriminant)));
}

// The evaluation, typed: its solved fields or its failure.
Answered Evaluated(std::string_view a, std::string_view b, std::string_view c, char own) {
    const kvur::Outcome<kvur::answer::Solution> outcome = kvur::answer::TrySolveEquation(a, b, c, own);
    return outcome.Failed() ? Failed(outcome.GetFailure()) : Solved(outcome.Value());
}

// Whether the request has no key but the coefficients and the separator,
// so that its answer is the solved fields alone: a request with a key that
// adds to the answer, or that the answer refuses, goes by JSON.
bool OnlyEvaluationKeys(const kvur::answer::Request& request) {
    using kvur::answer::Key;
    for (std::size_t i = 0; i < kvur::answer::kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        if (request.Has(key) && key != Key::A && key != Key::B && key != Key::C && key != Key::Separator) {
            return false;
        }
    }
    return true;
}

// The answer to the request line in the input: an evaluation typed, any
// other request (or a line refused) as JSON.
Answered AnswerLine() {
    kvur::answer::Request request;
    char own = separator;
    kvur::answer::Refusal refusal = request.Read(input.View());
    if (!refusal && kvur::answer::AsksForEvaluation(request) && OnlyEvaluationKeys(request)) {
        refusal = kvur::answer::CheckEvaluation(request, own);
        if (!refusal) {
            using kvur::answer::Key;
            return Evaluated(request.Value(Key::A), request.Value(Key::B), request.Value(Key::C), own);
        }
    }
    result.Empty();
    if (refusal) {
        kvur::answer::AppendBadRequestAnswer(result, refusal->Message());
    } else {
        kvur::answer::AppendAnswer(request, separator, result);
    }
    return Kept(Answered::Json);
}

}  // namespace

extern "C" {

// Room for the next call's text of `size` bytes, to be written by the page;
// null when the memory cannot grow that far.
EMSCRIPTEN_KEEPALIVE char* kvur_input(std::size_t size) {
    char* const room = input.Make(size);
    held = room != nullptr ? Input::Held : Input::NoMemory;
    return room;
}

// Room for a request line of `size` bytes, as kvur_input; null when the
// line is longer than kvur-cli --batch reads by default or the memory cannot
// grow that far, which kvur_answer then answers.
EMSCRIPTEN_KEEPALIVE char* kvur_request(std::size_t size) {
    if (size > kvur::answer::kDefaultMaxRequest) {
        input.Free();
        held = Input::TooLong;
        return nullptr;
    }
    return kvur_input(size);
}

// The answer to the request line in the input: an evaluation's as the
// solved fields or its failure, any other as JSON.
//   {"a":"1","b":"5","c":"6"} → TwoRoots, "3ff0…4014…4018…3ff0000000000000D=5*5-4*1*6=1"
//   {"parse":"1.5"} → Json, {"value":"3fff:c000000000000000"}
EMSCRIPTEN_KEEPALIVE Answered kvur_answer() {
    try {
        switch (held) {
        case Input::Held:
            return AnswerLine();
        case Input::TooLong:
            result.Empty();
            kvur::answer::AppendTooLongAnswer(kvur::answer::kDefaultMaxRequest, result);
            return Kept(Answered::Json);
        case Input::NoMemory:
            break;
        }
    } catch (const std::bad_alloc&) {
    }
    return OutOfMemory();
}

// Both commands at once on the texts a, b, c (of the sizes given, one after
// the other in the input), then, when ownSeparator, the separator's text;
// else the page's separator holds. The verdict with the solved fields, or
// Failed; LineNeeded when the separator's text is none, which the request
// line's answer names.
//   "1" "5" "6" → TwoRoots, "3ff0…4014…4018…3ff0000000000000D=5*5-4*1*6=1"
//   "x" "1" "1" → Failed, "EConvertError'x' is not a valid floating point value"
EMSCRIPTEN_KEEPALIVE Answered kvur_solve(std::size_t aSize, std::size_t bSize, std::size_t cSize, bool ownSeparator) {
    if (held != Input::Held) {
        return OutOfMemory();
    }
    const std::string_view texts = input.View();
    char own = separator;
    if (ownSeparator) {
        const std::string_view text = texts.substr(aSize + bSize + cSize);
        if (!kvur::SeparatorFault(text).empty()) {
            return Answered::LineNeeded;
        }
        own = text[0];
    }
    try {
        return Evaluated(texts.substr(0, aSize), texts.substr(aSize, bSize), texts.substr(aSize + bSize, cSize), own);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

// The roots section's explanation of the texts a, b, c (of the sizes given,
// one after the other in the input) read with the page's separator: Json
// with the explanation (explanation_json.h), or Failed with the failure
// that the commands show.
//   "1" "5" "6" → Json, {"coefficients":"a = 1; b = 5; c = 6",…}
//   "x" "1" "1" → Failed, "EConvertError'x' is not a valid floating point value"
EMSCRIPTEN_KEEPALIVE Answered kvur_explain(std::size_t aSize, std::size_t bSize, std::size_t cSize) {
    if (held != Input::Held) {
        return OutOfMemory();
    }
    const std::string_view texts = input.View();
    try {
        const kvur::Outcome<kvur::answer::Solution> outcome = kvur::answer::TrySolveEquation(
            texts.substr(0, aSize), texts.substr(aSize, bSize), texts.substr(aSize + bSize, cSize), separator);
        if (outcome.Failed()) {
            return Failed(outcome.GetFailure());
        }
        result.Empty();
        kvur::web::AppendExplanationJson(result, kvur::answer::Explain(outcome.Value()));
        return Kept(Answered::Json);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

// The text of the verdict (as Answered gives it) as the result.
EMSCRIPTEN_KEEPALIVE void kvur_verdict(kvur::Verdict verdict) {
    result.Empty();
    result.Append(kvur::VerdictText(verdict));
    Kept();
}

// What the error box shows for the failure message in the input, as the
// result: the message with its full stop, shortened in the middle when it
// is too long.
//   'x' is not a valid floating point value → … value.
EMSCRIPTEN_KEEPALIVE void kvur_error_box_text() {
    result.Empty();
    result.Append(kvur::ErrorBoxText(input.View()));
    Kept();
}

// Where the last result lies (module_interface.h), the same place for
// every result.
EMSCRIPTEN_KEEPALIVE const kvur::web::ResultPlace* kvur_result_place() { return &resultPlace; }

// Takes the browser's decimal separator, the text the input holds, by the
// rule of the desktop's locale reading: "," → ','; "٫" (two bytes) → '.'.
// It is the separator of every later request without its own.
EMSCRIPTEN_KEEPALIVE void kvur_use_decimal_separator() { separator = kvur::SeparatorFromRadix(input.Text()); }

}  // extern "C"
