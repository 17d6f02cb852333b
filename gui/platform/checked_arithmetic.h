// Checked integer arithmetic for the desktop program: an overflow, or a value outside the
// range its field is declared with, throws ArithmeticError instead of going on with a wrong
// number. The application's error handler (application.h) shows the message and the
// operation in progress ends there.
#pragma once

#include <concepts>
#include <limits>
#include <stdexcept>
#include <utility>

namespace vantix::platform {

class ArithmeticError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr char kIntegerOverflow[] = "Integer overflow";
inline constexpr char kRangeCheckError[] = "Range check error";

[[noreturn]] void throw_integer_overflow();
[[noreturn]] void throw_range_check_error();

// A declared range of a field, both ends included.
template <std::integral T>
struct ValueRange {
  T low;
  T high;
};

// Emulator numbers are bus positions 1..256.
inline constexpr ValueRange<int> kEmulatorNumberRange{1, 256};

template <std::integral T>
T checked_add(T a, T b) {
  T result;
  if (__builtin_add_overflow(a, b, &result)) throw_integer_overflow();
  return result;
}

template <std::integral T>
T checked_sub(T a, T b) {
  T result;
  if (__builtin_sub_overflow(a, b, &result)) throw_integer_overflow();
  return result;
}

template <std::integral T>
T checked_mul(T a, T b) {
  T result;
  if (__builtin_mul_overflow(a, b, &result)) throw_integer_overflow();
  return result;
}

// `value` as a To, when it fits (a 64-bit address difference sent as a 32-bit value).
template <std::integral To, std::integral From>
To checked_cast(From value) {
  if (!std::in_range<To>(value)) throw_range_check_error();
  return static_cast<To>(value);
}

// `value` as a T within `range`.
template <std::integral T, std::integral From>
T checked_range(From value, ValueRange<T> range) {
  if (std::cmp_less(value, range.low) || std::cmp_greater(value, range.high))
    throw_range_check_error();
  return static_cast<T>(value);
}

}  // namespace vantix::platform
