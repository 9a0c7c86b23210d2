// SPDX-License-Identifier: MIT
#include "answer/text_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "answer/answer.h"
#include "answer/text_room.h"

namespace kvur::answer {
namespace {

TEST(TextSink, CopyPieceCopiesExactlyItsBytes) {
    std::string source(80, '\0');
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('A' + i % 26);
    for (std::size_t size = 0; size <= 70; ++size) {
        std::string target(100, '.');
        CopyPiece(target.data() + 5, source.data() + 3, size);
        EXPECT_EQ(target, std::string(5, '.') + source.substr(3, size) + std::string(95 - size, '.')) << size;
    }
}

// A sink that sends its text on once `capacity` bytes are held, as
// kvur-cli's output does, into `sent`.
class SendingSink : public TextSink {
public:
    explicit SendingSink(std::size_t capacity) : TextSink(capacity) {}
    std::string Sent() {
        Send();
        return sent_;
    }

private:
    void Send() {
        sent_ += Held();
        Empty();
    }
    void AppendPastEnd(std::string_view text) override {
        Send();
        if (text.size() > Capacity()) {
            sent_ += text;
        } else {
            Append(text);
        }
    }
    bool MakeRoom(std::size_t size) override {
        Send();
        return size <= Capacity();
    }

    std::string sent_;
};

// An answer goes into room made for it whole where the sink can hold it,
// else piece by piece: the text sent is the same either way, in order.
TEST(TextSink, AnswersAreTheSameWhateverTheSinkHolds) {
    const std::string longB(3000, '7');
    const std::string lines[] = {
        R"({"a":"1","b":"5","c":"6"})",
        R"({"a":"590.780235e-25","b":"56520","c":"3870.390784"})",
        R"({"a":"1","b":"2\"5","c":"1","separator":"\""})",  // escaped, so piece by piece
        R"({"a":"1","b":")" + longB + R"(","c":"1"})",
        R"({"parse":"x"})",
        R"({"a":"-0","b":"0","c":"0"})",
    };
    std::string expected;
    for (const std::string& line : lines) expected += AnswerRequest(line, '.') + '\n';
    const std::size_t capacities[] = {1, 16, 200, 300, 301, 4096, 1 << 16};
    for (std::size_t capacity : capacities) {
        SendingSink out(capacity);
        for (const std::string& line : lines) {
            AppendAnswer(line, '.', out);
            out.Append('\n');
        }
        EXPECT_EQ(out.Sent(), expected) << capacity;
    }
}

}  // namespace
}  // namespace kvur::answer
