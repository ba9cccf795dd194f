/// @file
/// The engine's one error type: a fixed message text that lives for the whole run.
#pragma once
#pragma GCC visibility push(default)

namespace orvex {

/// @addtogroup objects
/// @{

/// What the engine throws on every failure: a fixed message text. The engine's main
/// catches it and writes the message as one line on standard error.
class Exception {
public:
    /// Keeps text, which must outlive the exception (a string literal).
    explicit constexpr Exception(const char* text) : message(text) {}
    /// The message given to the constructor; never null unless given null.
    constexpr const char* getMessage() const { return message; }

private:
    const char* message;  ///< always a string literal; never owned
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
