// SPDX-License-Identifier: MIT
#include "answer/failure_answer.h"

#include "answer/json.h"

namespace kvur::answer {
namespace {

// The object around the message that writeMessage hands over.
template <class WriteMessage>
void AppendFailureObject(TextSink& out, std::string_view className, WriteMessage&& writeMessage) {
    out.Append(R"({"error":")");
    // Appended unescaped, so a class name may hold only characters that JSON keeps verbatim.
    out.Append(className);
    out.Append(R"(","message":")");
    // The message may come in several pieces, each escaped on its own: escaping looks at one byte
    // at a time, so where the pieces split does not matter.
    writeMessage([&out](std::string_view piece) { AppendJsonEscaped(out, piece); });
    out.Append("\"}");
}

}  // namespace

// Hands over the message as a single piece, so both overloads share one framing and escaping.
void AppendFailureAnswer(TextSink& out, std::string_view className, std::string_view message) {
    AppendFailureObject(out, className, [message](auto&& write) { write(message); });
}

void AppendFailureAnswer(TextSink& out, const Failure& failure) {
    AppendFailureObject(out, failure.ClassName(), [&failure](auto&& write) { failure.WriteMessage(write); });
}

void AppendBadRequestAnswer(TextSink& out, std::string_view message) { AppendFailureAnswer(out, "BadRequest", message); }

}  // namespace kvur::answer
