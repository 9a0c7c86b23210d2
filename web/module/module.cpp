// SPDX-License-Identifier: MIT
// The page's way into the evaluation: the batch protocol's answer, the
// window's two commands and the text of the error box, as the desktop forms
// them. Texts cross the boundary
// as UTF-8 bytes with their lengths, so that a NUL typed into a box stays a
// character of the message; every result stays valid until the next call.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "answer/answer.h"
#include "evaluation/decimal_separator.h"
#include "evaluation/discriminant.h"
#include "evaluation/failure_text.h"
#include "evaluation/failures.h"
#include "evaluation/report.h"

namespace {

std::string input;
std::string result;
bool failed = false;
// The page's decimal separator: '.' until the page hands over the browser's.
char separator = '.';

const char* Keep(std::string text) {
    result = std::move(text);
    return result.c_str();
}

// A command of the window on the texts of a, b and c, one after another at
// the start of the input, of `sizeA`, `sizeB` and `sizeC` bytes: `caption`
// of them and their D, as the desktop's command reads them; or the error
// box's text of the failure that ends it.
template <class Caption>
const char* RunCommand(std::size_t sizeA, std::size_t sizeB, std::size_t sizeC, Caption caption) {
    const std::string_view texts(input);
    const std::string_view a = texts.substr(0, sizeA);
    const std::string_view b = texts.substr(sizeA, sizeB);
    const std::string_view c = texts.substr(sizeA + sizeB, sizeC);
    failed = false;
    try {
        const double d = kvur::ComputeDiscriminant(kvur::ReadCoefficients(a, b, c, separator));
        return Keep(caption(a, b, c, d));
    } catch (const kvur::Exception& failure) {
        failed = true;
        return Keep(kvur::ErrorBoxText(failure.Message()));
    }
}

}  // namespace

extern "C" {

// Room for the next call's text of `size` bytes, to be written by the page.
EMSCRIPTEN_KEEPALIVE char* kvur_input(std::size_t size) {
    input.assign(size, '\0');
    return input.data();
}

// The answer (compact JSON) to the request line in the input.
//   {"parse":"1.5"} → {"value":"3fff:c000000000000000"}
EMSCRIPTEN_KEEPALIVE const char* kvur_answer() { return Keep(kvur::answer::AnswerRequest(input, separator)); }

// The window's commands, as Button1Click and Button2Click: the report or
// the verdict of the texts a, b and c in the input (see RunCommand), or,
// when kvur_failed() is then 1, the error box's text. With no JSON around
// the texts, a b of megabytes costs what reading it does.
//   "1" "5" "6" → D=5*5-4*1*6=1     "x" "5" "6" → 'x' is not a valid floating point value.
EMSCRIPTEN_KEEPALIVE const char* kvur_report(std::size_t sizeA, std::size_t sizeB, std::size_t sizeC) {
    return RunCommand(sizeA, sizeB, sizeC, [](std::string_view a, std::string_view b, std::string_view c, double d) {
        return kvur::DiscriminantReport(a, b, c, d, separator);
    });
}

EMSCRIPTEN_KEEPALIVE const char* kvur_verdict(std::size_t sizeA, std::size_t sizeB, std::size_t sizeC) {
    return RunCommand(sizeA, sizeB, sizeC,
                      [](std::string_view, std::string_view, std::string_view, double d) { return kvur::RootVerdict(d); });
}

EMSCRIPTEN_KEEPALIVE int kvur_failed() { return failed ? 1 : 0; }

// The size in bytes of the last result.
EMSCRIPTEN_KEEPALIVE std::size_t kvur_result_size() { return result.size(); }

// Takes the browser's decimal separator, the text the input holds, by the
// rule of the desktop's locale reading: "," → ','; "٫" (two bytes) → '.'.
EMSCRIPTEN_KEEPALIVE void kvur_use_decimal_separator() {
    separator = kvur::SeparatorFromRadix(input.c_str());
}

}  // extern "C"
