// SPDX-License-Identifier: MIT
// The page's way into the evaluation: the batch protocol's answer and the
// text of the error box, as the desktop forms it. Texts cross the boundary
// as UTF-8 bytes with their lengths, so that a NUL typed into a box stays a
// character of the message; every result stays valid until the next call.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "answer/answer.h"
#include "evaluation/decimal_separator.h"
#include "evaluation/failure_text.h"

namespace {

std::string input;
std::string result;
// The page's decimal separator: '.' until the page hands over the browser's.
char separator = '.';

const char* Keep(std::string text) {
    result = std::move(text);
    return result.c_str();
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

// What the error box shows for the failure message in the input: the
// message with its full stop, shortened in the middle when it is too long.
//   'x' is not a valid floating point value → … value.
EMSCRIPTEN_KEEPALIVE const char* kvur_error_box_text() { return Keep(kvur::ErrorBoxText(input)); }

// The size in bytes of the last result.
EMSCRIPTEN_KEEPALIVE std::size_t kvur_result_size() { return result.size(); }

// Takes the browser's decimal separator, the text the input holds, by the
// rule of the desktop's locale reading: "," → ','; "٫" (two bytes) → '.'.
// It is the separator of every later request without its own.
EMSCRIPTEN_KEEPALIVE void kvur_use_decimal_separator() { separator = kvur::SeparatorFromRadix(input.c_str()); }

}  // extern "C"
