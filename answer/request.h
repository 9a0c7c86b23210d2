// SPDX-License-Identifier: MIT
#pragma once
// The reader of one batch request: a flat JSON object whose values are all
// strings, with no key twice. It reads the line once, front to back, and
// stops at the first fault with a BadRequest (a value, never thrown: a
// stream of bad lines costs about what good ones do) that names the
// 1-based column:
//   {"a":"1","b":"5","c":"6"}   → a "1", b "5", c "6"
//   { "p\u0061rse" : "1\u002e5" } → parse "1.5"   (escapes decoded)
//   {"parse":"1","parse":"2"}   → BadRequest "column 14: "parse" is given twice"
//   {"parse":["1"]}             → BadRequest "column 10: the value of "parse" must be a string"
//   {"parse":"1"}x              → BadRequest "column 14: text after the closing '}'"
//   {"a":"1","b":"2","c":"1","roots":true} → roots "true"
//   {"roots":"yes"}             → BadRequest "column 10: the value of "roots" must be true or false"
// Whitespace is JSON's (space, tab, CR, LF); a UTF-8 byte order mark may
// open the line. Strings must be valid UTF-8 without raw control
// characters; \u escapes must pair their surrogates. A value that is not a
// string is refused where it starts, so no nesting is ever built.
// Values without escapes are views into the line; the others are decoded
// into the Request, one after the other into one storage, so the Request
// is neither copied nor moved.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kvur::answer {

// A line that is no request: its message says what is wrong and where.
class BadRequest {
public:
    explicit BadRequest(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

// Roots alone takes JSON's true or false, its value then the text "true"
// or "false"; every other key takes a string.
enum class Key { A, B, C, Parse, Format, Separator, Roots };
inline constexpr std::size_t kKeyCount = 7;

// Nothing for a line that is taken, else why it is refused.
using Refusal = std::optional<BadRequest>;

class LineReader;

class Request {
public:
    Request() = default;
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    bool Has(Key key) const { return column_[Index(key)] != 0; }
    // "" for a key the request does not have.
    std::string_view Value(Key key) const {
        if (!Has(key)) {
            return {};
        }
        const Text& text = value_[Index(key)];
        return {text.data != nullptr ? text.data : decoded_.data() + text.offset, text.size};
    }
    // Whether the value stood in the line without escapes, so that its
    // bytes are valid inside a JSON string as they are; true for a key the
    // request does not have.
    bool Verbatim(Key key) const { return !Has(key) || value_[Index(key)].data != nullptr; }
    // Where the value starts in the line, from 1; 0 when the key is absent.
    std::size_t Column(Key key) const { return column_[Index(key)]; }

    // Reads line into this (empty) request: nothing, or why the line is
    // no request.
    [[nodiscard]] Refusal Read(std::string_view line);

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    // These give false where the reader refused the line (it holds why).
    inline bool ReadMembers(LineReader& reader);
    // Any key, decoded as a string, from its '"', into key.
    bool ReadKey(LineReader& reader, Key& key);
    // Roots' value, true or false, at the reader.
    bool ReadTruth(LineReader& reader);

    // Each value's text, set only for the keys read: left unfilled, so that
    // a request costs nothing to start (zeroing it took a rep stos a line).
    // A value with escapes has no data in the line but its offset in
    // decoded_, whose bytes move as it grows.
    struct Text {
        const char* data;
        std::size_t offset;
        std::size_t size;
    };
    std::array<Text, kKeyCount> value_;
    std::array<std::size_t, kKeyCount> column_{};
    std::string decoded_;  // the values with escapes, decoded, one after the other
};

// "column 12: " + what, the form of every BadRequest message about a place.
BadRequest BadRequestAt(std::size_t column, std::string_view what);

// The key's name: Key::Parse → "parse"; quoted as messages name it: "\"parse\"".
std::string_view KeyName(Key key);
std::string QuotedKeyName(Key key);

// The value of a hex digit of either case, -1 for any other character:
// '7' → 7, 'b' → 11, 'B' → 11, 'g' → -1.
int HexDigitValue(char digit);

}  // namespace kvur::answer
