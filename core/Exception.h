// The engine's one error type: a fixed message text that lives for the whole run.
#pragma once

namespace orvex {

class Exception {
public:
    explicit constexpr Exception(const char* text) : message(text) {}
    constexpr const char* getMessage() const { return message; }

private:
    const char* message;  // always a string literal; never owned
};

}  // namespace orvex
