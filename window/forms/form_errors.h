// SPDX-License-Identifier: MIT
#pragma once
// The failures of reading a form's stored description. Like the
// evaluation's failures they carry a class name and a message; they also
// record the code address that raised them, which the start-up report names.
//   a form class without a description  → EResNotFound "Resource TForm2 not found"
//   a description that cannot be read    → EReadError "Error reading Form1.Left: Invalid property value"
#include "evaluation/failures.h"

#include <QString>

#include <string>
#include <string_view>

namespace kvur::forms {

class EFormError : public Exception {
public:
    EFormError(const std::string& message, const void* address) : Exception(message), address_(address) {}
    const void* Address() const noexcept { return address_; }

private:
    const void* address_;
};

class EResNotFound : public EFormError {
public:
    using EFormError::EFormError;
    std::string_view ClassName() const noexcept override { return "EResNotFound"; }
};

class EReadError : public EFormError {
public:
    using EFormError::EFormError;
    std::string_view ClassName() const noexcept override { return "EReadError"; }
};

// Throws E with `message`, recording the address in the caller that raised
// it. Not inlined, so that the return address lies in the raising function.
template <class E>
[[noreturn, gnu::noinline]] void Raise(const std::string& message) {
    throw E(message, __builtin_return_address(0));
}

// EReadError "Error reading <what>: <why>", raised at the caller's address.
//   ("Form1.Left", "Invalid property value") → "Error reading Form1.Left: Invalid property value"
[[noreturn]] void FailReading(const QString& what, const QString& why);

}  // namespace kvur::forms
