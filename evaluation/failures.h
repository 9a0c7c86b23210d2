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

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
    std::string_view ClassName() const noexcept override { return "EOverflow"; }
};

// «abc» → "'abc' is not a valid floating point value"; the text is never
// shortened, whatever its length.
EConvertError InvalidNumberText(std::string_view text);

}  // namespace kvur
