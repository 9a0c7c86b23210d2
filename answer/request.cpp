// SPDX-License-Identifier: MIT
#include "answer/request.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "text/utf8.h"

namespace kvur::answer {
namespace {

constexpr std::string_view kKeyNames[kKeyCount] = {"a", "b", "c", "parse", "format", "separator", "roots"};

// Bytes a string may hold as they are: printable ASCII but '"' and '\'.
constexpr std::array<bool, 256> kPlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x80; ++byte) {
        plain[static_cast<std::size_t>(byte)] = byte != '"' && byte != '\\';
    }
    return plain;
}();

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// The high bit of each byte of word that kPlainBytes refuses. A byte's
// subtraction borrows from the byte above only where that byte is itself
// marked, so the lowest mark is always a true one; marks above it may not be.
// A byte below 0x80 minus 1 (or 0x20) sets its high bit only where it
// wraps, at 0 (below 0x20), and '"' and '\' are the bytes whose xor with
// them is 0. A byte from 0x80 up is marked by its own high bit whatever the
// subtractions leave there, so they need no mask of their own; and it
// wraps in none of them, so it borrows nothing from the byte above. Five
// constants, not seven: in the reader's loop every register counts.
constexpr std::uint64_t NotPlainMarks(std::uint64_t word) {
    const std::uint64_t quote = (word ^ ('"' * kEachByte)) - kEachByte;
    const std::uint64_t backslash = (word ^ ('\\' * kEachByte)) - kEachByte;
    const std::uint64_t control = word - 0x20 * kEachByte;
    return (word | control | quote | backslash) & kHighBits;
}
// Every byte value at every place among plain bytes is marked exactly when
// kPlainBytes refuses it. A plain byte wraps in none of the subtractions,
// so a byte is marked as it would be at the bottom of the word wherever the
// bytes below it are plain; above the lowest refused byte only that mark
// matters.
constexpr bool MarksEveryRefusedByteAlone() {
    for (int place = 0; place < 8; ++place) {
        for (std::size_t byte = 0; byte < 256; ++byte) {
            const std::uint64_t word =
                ('0' * kEachByte & ~(std::uint64_t{0xff} << 8 * place)) | std::uint64_t{byte} << 8 * place;
            const std::uint64_t expected = kPlainBytes[byte] ? 0 : std::uint64_t{0x80} << 8 * place;
            if (NotPlainMarks(word) != expected) {
                return false;
            }
        }
    }
    return true;
}
static_assert(MarksEveryRefusedByteAlone());
static_assert(NotPlainMarks(0x3736353433323130) == 0);                         // "01234567"
static_assert(std::countr_zero(NotPlainMarks(0x3736352233323130)) / 8 == 4);  // '"' fifth
static_assert(std::countr_zero(NotPlainMarks(0x37363534335c3130)) / 8 == 2);  // '\\' third
static_assert(std::countr_zero(NotPlainMarks(0x3736353433321f30)) / 8 == 1);  // 0x1f second
static_assert(std::countr_zero(NotPlainMarks(0x37363534c3a93130)) / 8 == 2);  // UTF-8 third
static_assert(std::countr_zero(NotPlainMarks(0x7f20212200000000)) / 8 == 0);  // 0x00 first

// Built by appending: g++ 12 at -O3 takes "\"" + std::string(text) for an
// overlapping copy (-Wrestrict), a false alarm that -Werror would stop at.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// Keeps why the line is refused for Request::Read to give, and gives false
// for the reader's step to return. Out of line: the message's string would
// enlarge the frame of every step it were inlined into.
[[gnu::noinline]] bool Refuse(Refusal* refusal, std::size_t column, std::string_view what) {
    *refusal = BadRequestAt(column, what);
    return false;
}

}  // namespace

// One pass over a line, pos_ the index of the next byte. Request::Read
// keeps its reader in registers only while no call is handed the reader's
// address: the compiler would then keep it in memory, and read it again
// after every store into the request. So what goes out of line on the way
// takes a copy (String's DecodeString, ReadKey, NotAString), and Fault,
// String and SkipPlainBytes are always inlined: left to clang, the page's
// module called SkipPlainBytes (or String) with the reader's address, and
// its reader, in memory, stored and loaded pos_ again around every value
// (its lines 1-6 % slower). A step that refuses the line keeps why in
// refusal_ and gives false, which every step above it passes on.
class LineReader {
public:
    LineReader(std::string_view line, Refusal& refusal) : line_(line), refusal_(&refusal) {
        if (line_.starts_with("\xef\xbb\xbf")) {
            pos_ = 3;
        }
    }

    std::size_t Column() const { return pos_ + 1; }
    bool AtEnd() const { return pos_ >= line_.size(); }
    bool At(char expected) const { return !AtEnd() && line_[pos_] == expected; }
    void Skip() { ++pos_; }

    // Past the blanks at pos_: the byte after them, '\0' at the line's end
    // (which Fault tells from a '\0' in the line), so that the caller
    // compares it without checking the end again.
    char SkipBlanks() {
        for (; !AtEnd(); ++pos_) {
            const char byte = line_[pos_];
            if (byte != ' ' && byte != '\t' && byte != '\r' && byte != '\n') {
                return byte;
            }
        }
        return '\0';
    }

    // The line refused at column, for what; false.
    bool RefuseAt(std::size_t column, std::string_view what) const { return Refuse(refusal_, column, what); }
    // The line refused here: what is wrong, unless the line ended first.
    [[gnu::always_inline]] bool Fault(std::string_view what) const {
        return RefuseAt(Column(), AtEnd() ? "the request ends before its closing '}'" : what);
    }
    // The line refused with why, made by the caller; false.
    bool Refused(BadRequest why) const {
        *refusal_ = std::move(why);
        return false;
    }

    bool Require(char expected, std::string_view what) const { return At(expected) || Fault(what); }

    bool Expect(char expected, std::string_view what) {
        if (!Require(expected, what)) {
            return false;
        }
        ++pos_;
        return true;
    }

    // The string that starts here at its '"', decoded: a view into the line
    // when it has no escapes, else the decoded text appended to storage and
    // viewed there, into text. A string of plain bytes alone, the usual
    // value, is passed by one scan here; the rest by DecodeString.
    [[gnu::always_inline]] bool String(std::string& storage, std::string_view& text) {
        const std::size_t open = pos_;
        ++pos_;
        SkipPlainBytes();
        if (!At('"')) {
            LineReader decoder = *this;  // out of line: on a copy
            const bool closed = decoder.DecodeString(open, storage, text);
            pos_ = decoder.pos_;
            return closed;
        }
        ++pos_;
        text = {line_.data() + open + 1, pos_ - open - 2};  // open < pos_: no bounds to check
        return true;
    }

    // JSON's true or false at pos_, passed and viewed; "" for anything
    // else, pos_ unmoved.
    std::string_view PassTruth() {
        for (const std::string_view word : {std::string_view("true"), std::string_view("false")}) {
            if (line_.substr(pos_).starts_with(word)) {
                pos_ += word.size();
                return line_.substr(pos_ - word.size(), word.size());
            }
        }
        return {};
    }

    // The key at pos_ when it is "a", "b" or "c" as plain bytes, the usual
    // request's, passed without decoding it as a string; else false, pos_
    // unmoved.
    bool PassCoefficientKey(Key& key) {
        if (line_.size() - pos_ < 3 || line_[pos_] != '"' || line_[pos_ + 2] != '"' || line_[pos_ + 1] < 'a' ||
            line_[pos_ + 1] > 'c') {
            return false;
        }
        static_assert(Key::A == Key{0} && Key::B == Key{1} && Key::C == Key{2});
        key = static_cast<Key>(line_[pos_ + 1] - 'a');
        pos_ += 3;
        return true;
    }

    // The key at pos_ when it is "roots" as plain bytes, passed without
    // decoding it as a string (ReadKey's way, which a key with escapes
    // takes); else false, pos_ unmoved.
    bool PassRootsKey(Key& key) {
        const std::string_view name = kKeyNames[static_cast<std::size_t>(Key::Roots)];
        if (line_.size() - pos_ < name.size() + 2 || line_[pos_] != '"' || line_[pos_ + name.size() + 1] != '"' ||
            std::memcmp(line_.data() + pos_ + 1, name.data(), name.size()) != 0) {
            return false;
        }
        key = Key::Roots;
        pos_ += name.size() + 2;
        return true;
    }

private:
    // String from the first byte at pos_ that is not plain, open the index
    // of its '"'. Out of line, so that String stays small enough to be
    // inlined where the members are read.
    [[gnu::noinline]] bool DecodeString(std::size_t open, std::string& storage, std::string_view& text) {
        const std::size_t from = storage.size();
        std::size_t run = open + 1;  // the bytes since the last escape, taken as they are
        bool escaped = false;
        for (;;) {
            if (AtEnd()) {
                return RefuseAt(open + 1, "the string is not closed");
            }
            auto byte = static_cast<unsigned char>(line_[pos_]);
            if (byte == '"') {
                break;
            } else if (byte == '\\') {
                escaped = true;
                storage.append(line_, run, pos_ - run);
                if (!Escape(storage)) {
                    return false;
                }
                run = pos_;
            } else if (byte < 0x20) {
                return RefuseAt(Column(), "a control character in a string must be written as \\u00XX");
            } else if (!SkipUtf8Sequence()) {
                return false;
            }
            SkipPlainBytes();
        }
        std::string_view tail = line_.substr(run, pos_ - run);
        ++pos_;
        if (!escaped) {
            text = tail;
            return true;
        }
        storage.append(tail);
        text = std::string_view(storage).substr(from);
        return true;
    }

    // Past the bytes at pos_ that a string holds as they are; a local
    // pointer, as the loop is the reader's hottest. Eight bytes at a time
    // (on a little-endian machine, where the first byte is the lowest):
    // while eight are left, then the line's last eight shifted down past
    // those already scanned. The zero bytes shifted in above count as
    // control bytes, the first of them where the line ends, so the lowest
    // mark is the first byte refused or the end. A line of fewer than
    // eight bytes is scanned one byte at a time.
    [[gnu::always_inline]] void SkipPlainBytes() {
        const char* at = line_.data() + pos_;
        const char* end = line_.data() + line_.size();
        if constexpr (std::endian::native == std::endian::little) {
            const auto passMarked = [&](const char* from, std::uint64_t marks) {
                pos_ = static_cast<std::size_t>(from - line_.data()) +
                       static_cast<std::size_t>(std::countr_zero(marks) / 8);
            };
            std::uint64_t word;
            while (end - at >= 8) {
                std::memcpy(&word, at, sizeof word);
                if (const std::uint64_t marks = NotPlainMarks(word); marks != 0) {
                    return passMarked(at, marks);
                }
                at += 8;
            }
            if (at != end && line_.size() >= 8) {  // 1 to 7 bytes left
                std::memcpy(&word, end - 8, sizeof word);
                return passMarked(at, NotPlainMarks(word >> 8 * (8 - (end - at))));
            }
        }
        while (at != end && kPlainBytes[static_cast<unsigned char>(*at)]) {
            ++at;
        }
        pos_ = static_cast<std::size_t>(at - line_.data());
    }

    // The escape at pos_ ('\'), its text appended to out.
    bool Escape(std::string& out) {
        const std::size_t at = Column();
        char kind = pos_ + 1 < line_.size() ? line_[pos_ + 1] : '\0';
        pos_ += 2;
        switch (kind) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: return RefuseAt(at, "unknown escape in a string");
        }
        std::uint32_t code = 0;
        if (!HexUnit(at, code)) {
            return false;
        }
        if (code >= 0xdc00 && code <= 0xdfff) {
            return RefuseAt(at, "\\u escape of a low surrogate without a high one before it");
        }
        if (code >= 0xd800 && code <= 0xdbff) {
            constexpr std::string_view kNoLow = "\\u escape of a high surrogate without a low one after it";
            if (!line_.substr(pos_).starts_with("\\u")) {
                return RefuseAt(at, kNoLow);
            }
            pos_ += 2;
            std::uint32_t low = 0;
            if (!HexUnit(at, low)) {
                return false;
            }
            if (low < 0xdc00 || low > 0xdfff) {
                return RefuseAt(at, kNoLow);
            }
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        }
        AppendUtf8(out, static_cast<char32_t>(code));
        return true;
    }

    // The four hex digits at pos_, into unit.
    bool HexUnit(std::size_t escapeColumn, std::uint32_t& unit) {
        for (int i = 0; i < 4; ++i, ++pos_) {
            char digit = AtEnd() ? '\0' : line_[pos_];
            int nibble = HexDigitValue(digit);
            if (nibble < 0) {
                return RefuseAt(escapeColumn, "\\u needs four hex digits");
            }
            unit = unit << 4 | static_cast<std::uint32_t>(nibble);
        }
        return true;
    }

    // A multi-byte UTF-8 sequence at pos_.
    bool SkipUtf8Sequence() {
        const Utf8Character character = FirstCharacter(line_.substr(pos_));
        if (!character.wellFormed) {
            return RefuseAt(Column(), "a string that is not valid UTF-8");
        }
        pos_ += character.length;
        return true;
    }

    std::string_view line_;
    Refusal* refusal_;
    std::size_t pos_ = 0;
};

namespace {

// The faults whose messages are put together here are made out of line:
// inlined, the strings they are built in would enlarge the reader's frame
// and what it saves and sets up at every line.

[[gnu::noinline]] BadRequest UnknownKey(std::string_view name, std::size_t column) {
    // A long key is not echoed: its message would hold copies of it.
    constexpr std::size_t kLongestEchoed = 64;
    return BadRequestAt(column, name.size() <= kLongestEchoed
                                    ? "unknown key " + Quoted(name)
                                    : "an unknown key of " + std::to_string(name.size()) + " bytes");
}

[[gnu::noinline]] BadRequest GivenTwice(Key key, std::size_t column) {
    return BadRequestAt(column, QuotedKeyName(key) + " is given twice");
}

[[gnu::noinline]] bool NotAString(const LineReader reader, Key key) {
    return reader.Fault("the value of " + QuotedKeyName(key) + " must be a string");
}

// The key of that name into key; else the line refused.
bool KeyNamed(const LineReader& reader, std::string_view name, std::size_t column, Key& key) {
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        if (kKeyNames[i] == name) {
            key = static_cast<Key>(i);
            return true;
        }
    }
    return reader.Refused(UnknownKey(name, column));
}

}  // namespace

BadRequest BadRequestAt(std::size_t column, std::string_view what) {
    return BadRequest("column " + std::to_string(column) + ": " + std::string(what));
}

std::string_view KeyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

std::string QuotedKeyName(Key key) { return Quoted(KeyName(key)); }

int HexDigitValue(char digit) {
    return digit >= '0' && digit <= '9'   ? digit - '0'
           : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
           : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                          : -1;
}

[[gnu::noinline]] bool Request::ReadTruth(LineReader& reader) {
    const std::size_t i = Index(Key::Roots);
    column_[i] = reader.Column();
    const std::string_view truth = reader.PassTruth();
    if (truth.empty()) {
        return reader.Fault("the value of " + QuotedKeyName(Key::Roots) + " must be true or false");
    }
    value_[i] = Text{truth.data(), 0, truth.size()};
    return true;
}

bool Request::ReadKey(LineReader& reader, Key& key) {
    const std::size_t column = reader.Column();
    if (!reader.Require('"', "expected a key in double quotes")) {
        return false;
    }
    const std::size_t decodedBefore = decoded_.size();
    std::string_view name;
    if (!reader.String(decoded_, name) || !KeyNamed(reader, name, column, key)) {
        return false;
    }
    decoded_.resize(decodedBefore);  // a key's decoded text is not kept
    return true;
}

// Inlined into Read, whose reader it moves on (see LineReader).
[[gnu::always_inline]] inline bool Request::ReadMembers(LineReader& reader) {
    for (;;) {
        const std::size_t keyColumn = reader.Column();
        Key key;
        if (!reader.PassCoefficientKey(key) && !reader.PassRootsKey(key)) {
            LineReader keyReader = reader;  // out of line: on a copy
            if (!ReadKey(keyReader, key)) {
                return false;
            }
            reader = keyReader;
        }
        const std::size_t i = Index(key);
        if (column_[i] != 0) {
            return reader.Refused(GivenTwice(key, keyColumn));
        }
        if (reader.SkipBlanks() != ':') {
            return reader.Fault("expected ':' after the key");
        }
        reader.Skip();
        if (reader.SkipBlanks() != '"' || key == Key::Roots) {
            if (key != Key::Roots) {
                return NotAString(reader, key);
            }
            LineReader truthReader = reader;  // out of line: on a copy
            if (!ReadTruth(truthReader)) {
                return false;
            }
            reader = truthReader;
        } else {
            column_[i] = reader.Column();
            const std::size_t decodedBefore = decoded_.size();
            std::string_view value;
            if (!reader.String(decoded_, value)) {
                return false;
            }
            // A decoded escape always leaves text behind, so only a value with
            // escapes grew decoded_.
            value_[i] = decoded_.size() == decodedBefore ? Text{value.data(), 0, value.size()}
                                                          : Text{nullptr, decodedBefore, value.size()};
        }
        const char next = reader.SkipBlanks();
        if (next != ',' && next != '}') {
            return reader.Fault("expected ',' or '}' after the value");
        }
        reader.Skip();
        if (next == '}') {
            return true;
        }
        reader.SkipBlanks();
    }
}

Refusal Request::Read(std::string_view line) {
    Refusal refusal;
    LineReader reader(line, refusal);
    reader.SkipBlanks();
    if (reader.AtEnd()) {
        reader.RefuseAt(reader.Column(), "the line holds no request");
        return refusal;
    }
    if (!reader.Expect('{', "a request is a JSON object, which opens with '{'")) {
        return refusal;
    }
    if (reader.SkipBlanks() == '}') {
        reader.Skip();
    } else if (!ReadMembers(reader)) {
        return refusal;
    }
    reader.SkipBlanks();
    if (!reader.AtEnd()) {
        reader.RefuseAt(reader.Column(), "text after the closing '}'");
    }
    return refusal;
}

}  // namespace kvur::answer
