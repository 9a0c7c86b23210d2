// SPDX-License-Identifier: MIT
#include "answer/text_sink.h"

#include <algorithm>
#include <utility>

namespace kvur::answer {

void TextSink::AppendPastEnd(std::string_view text) {
    // Doubling keeps repeated growth cheap; 200 held of 256 plus 400 more gives 600.
    buffer_.resize(std::max(2 * buffer_.size(), used_ + text.size()));
    Append(text);
}

bool TextSink::MakeRoom(std::size_t size) {
    buffer_.resize(std::max(2 * buffer_.size(), used_ + size));
    return true;
}

std::string TextSink::Take() {
    // Without this cut the returned string would carry the unused bytes behind the text.
    buffer_.resize(used_);
    used_ = 0;
    return std::move(buffer_);
}

}  // namespace kvur::answer
