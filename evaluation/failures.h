// SPDX-License-Identifier: MIT
#pragma once
// The failures that end a command. Each carries its class name and its
// message; nothing in the evaluation shows them, the window does.
//
//   Exception
//   ├── EConvertError   a text that is not a number
//   └── EExternal
//       └── EMathError
//           └── EOverflow   a value too large for a double
//
// The core gives each failure as a value too (Failure, Outcome): the batch
// writes it into its answer without the cost of a throw, and the throwing
// functions the window calls raise the very same failure as its exception.
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace kvur {

// The message is kept whole, NUL bytes included: a text typed by the user
// goes into it, and what() would stop at the first NUL.
class Exception : public std::runtime_error {
public:
    explicit Exception(std::string message)
        : std::runtime_error(message), message_(std::move(message)) {}
    std::string_view Message() const noexcept { return message_; }
    virtual std::string_view ClassName() const noexcept { return "Exception"; }

private:
    std::string message_;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    std::string_view ClassName() const noexcept override { return "EConvertError"; }
};

class EExternal : public Exception {
public:
    using Exception::Exception;
    std::string_view ClassName() const noexcept override { return "EExternal"; }
};

class EMathError : public EExternal {
public:
    using EExternal::EExternal;
    std::string_view ClassName() const noexcept override { return "EMathError"; }
};

inline constexpr std::string_view kOverflowMessage = "Floating point overflow";

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError(std::string(kOverflowMessage)) {}
    std::string_view ClassName() const noexcept override { return "EOverflow"; }
};

// A failure that ended a command, or none. An invalid number views its
// text, which must outlive it.
class Failure {
public:
    constexpr Failure() = default;
    static constexpr Failure InvalidNumber(std::string_view text) { return Failure(Kind::InvalidNumber, text); }
    static constexpr Failure Overflow() { return Failure(Kind::Overflow, {}); }

    constexpr bool Failed() const { return kind_ != Kind::None; }
    // "EConvertError" or "EOverflow", as the exception's ClassName().
    std::string_view ClassName() const;
    // The message handed to write piece by piece, the text whole in one:
    //   InvalidNumber("abc") → "'" "abc" "' is not a valid floating point value"
    //   Overflow() → "Floating point overflow"
    template <class Write>
    void WriteMessage(Write&& write) const {
        if (kind_ == Kind::Overflow) {
            write(kOverflowMessage);
            return;
        }
        write(std::string_view("'"));
        write(text_);
        write(std::string_view("' is not a valid floating point value"));
    }
    std::string Message() const;
    // EConvertError or EOverflow with this message; only for a failure.
    [[noreturn]] void Throw() const;

private:
    enum class Kind : unsigned char { None, InvalidNumber, Overflow };
    constexpr Failure(Kind kind, std::string_view text) : kind_(kind), text_(text) {}

    Kind kind_ = Kind::None;
    std::string_view text_;
};

// A value, or the failure that stands in its place.
template <class T>
class Outcome {
public:
    constexpr Outcome(T value) : value_(value) {}  // NOLINT: a value is an outcome
    constexpr Outcome(Failure failure) : failure_(failure) {}  // NOLINT: so is a failure

    constexpr bool Failed() const { return failure_.Failed(); }
    constexpr const Failure& GetFailure() const { return failure_; }
    // Only when not Failed().
    constexpr const T& Value() const { return value_; }
    // The value, or the failure thrown: the form the window's commands call.
    const T& ValueOrThrow() const {
        if (Failed()) failure_.Throw();
        return value_;
    }

private:
    T value_{};
    Failure failure_;
};

}  // namespace kvur
