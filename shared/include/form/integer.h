// The 16-bit signed Integer of the programs' state. Its arithmetic is checked: a result outside
// -32768..32767 is the overflow error, never a silent wrap.
#pragma once

#include <cstdint>
#include <type_traits>

#include "form/errors.h"

namespace form {

// 16-bit checked arithmetic: the result, or the overflow error.
constexpr int16_t Checked16(long long v) {
  if (v < -32768 || v > 32767) RuntimeError(errors::kOverflow);
  return int16_t(v);
}

// Round to nearest, halves to even; the overflow error outside -32768..32767.
int16_t CInt(double x);

// Reads as an int, so expressions on it are formed wide and checked when they are stored back. A
// whole number stored into it is checked; a Single or Double is rounded as CInt rounds.
class Integer {
 public:
  constexpr Integer() = default;
  template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  constexpr explicit Integer(T v) : value_(Checked16(static_cast<long long>(v))) {}
  explicit Integer(double v) : value_(CInt(v)) {}
  // Stores, by assignment only: so `flag ? integer : 0` stays an int.
  template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  constexpr Integer& operator=(T v) {
    return Store(static_cast<long long>(v));
  }
  Integer& operator=(double v) {
    value_ = CInt(v);
    return *this;
  }

  constexpr operator int() const { return value_; }

  constexpr Integer& operator+=(int d) { return Store(value_ + (long long)d); }
  constexpr Integer& operator-=(int d) { return Store(value_ - (long long)d); }
  constexpr Integer& operator*=(int d) { return Store(value_ * (long long)d); }
  constexpr Integer& operator++() { return Store(value_ + 1LL); }
  constexpr Integer& operator--() { return Store(value_ - 1LL); }
  constexpr Integer operator++(int) {
    const Integer old = *this;
    ++*this;
    return old;
  }
  constexpr Integer operator--(int) {
    const Integer old = *this;
    --*this;
    return old;
  }

 private:
  constexpr Integer& Store(long long v) {
    value_ = Checked16(v);
    return *this;
  }
  int16_t value_{0};
};

// For a counter that stops at the end of the range instead of raising the overflow error.
constexpr int16_t Saturated16(long long v) { return int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }

}  // namespace form
