// The run-time errors, by number, with the text a user reads. A program never catches them: under
// the harness they are raised to the test, in the product they end the program with the run-time
// error box.
#pragma once

#include <string>

namespace form {

struct ErrorCode {
  int number;
  const char* text;
};

namespace errors {
inline constexpr ErrorCode kInvalidCall{5, "Invalid procedure call or argument"};
inline constexpr ErrorCode kOverflow{6, "Overflow"};
inline constexpr ErrorCode kSubscriptOutOfRange{9, "Subscript out of range"};
inline constexpr ErrorCode kFileNotFound{53, "File not found"};
inline constexpr ErrorCode kInvalidPropertyValue{380, "Invalid property value"};
inline constexpr ErrorCode kInvalidPicture{481, "Invalid picture"};
}  // namespace errors

[[noreturn]] void RuntimeError(int number, const std::string& message);
// One of the errors above, with its own text or with a message that says more (which file, and why).
[[noreturn]] inline void RuntimeError(const ErrorCode& error) { RuntimeError(error.number, error.text); }
[[noreturn]] inline void RuntimeError(const ErrorCode& error, const std::string& message) {
  RuntimeError(error.number, message);
}

}  // namespace form
