// SPDX-License-Identifier: MIT
#pragma once
// The answer to a request that failed, as every face of the batch writes
// it: {"error":"<class>","message":"<message>"}, the message escaped as a
// JSON string's inside.
//   (EConvertError of "x") → {"error":"EConvertError","message":"'x' is not a valid floating point value"}
//   BadRequest "column 9: …" → {"error":"BadRequest","message":"column 9: …"}
//   out of memory → {"error":"EOutOfMemory","message":"out of memory"}
#include <string_view>

#include "answer/text_sink.h"
#include "evaluation/failures.h"

namespace kvur::answer {

// The failure when memory cannot be had, in the words every face gives it.
inline constexpr std::string_view kOutOfMemoryClass = "EOutOfMemory";
inline constexpr std::string_view kOutOfMemoryMessage = "out of memory";

void AppendFailureAnswer(TextSink& out, std::string_view className, std::string_view message);
// The failure's message written piece by piece: a long invalid text is
// never copied.
void AppendFailureAnswer(TextSink& out, const Failure& failure);
void AppendBadRequestAnswer(TextSink& out, std::string_view message);

}  // namespace kvur::answer
