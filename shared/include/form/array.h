// A fixed array with declared index bounds, Lower To Upper. An index outside them is the run-time
// error "Subscript out of range", never a read or write beside the array.
#pragma once

#include <array>
#include <cstddef>

#include "form/errors.h"

namespace form {

constexpr void CheckSubscript(long long index, long long lower, long long upper) {
  if (index < lower || index > upper) RuntimeError(errors::kSubscriptOutOfRange);
}

template <class T, int Lower, int Upper>
class Array {
  static_assert(Lower <= Upper, "an array holds at least one element");

 public:
  constexpr T& operator()(int i) {
    CheckSubscript(i, Lower, Upper);
    return items_[std::size_t(i - Lower)];
  }
  constexpr const T& operator()(int i) const {
    CheckSubscript(i, Lower, Upper);
    return items_[std::size_t(i - Lower)];
  }
  constexpr T& operator[](int i) { return (*this)(i); }
  constexpr const T& operator[](int i) const { return (*this)(i); }
  static constexpr int LBound() { return Lower; }
  static constexpr int UBound() { return Upper; }
  static constexpr bool Holds(int i) { return i >= Lower && i <= Upper; }
  // Every element, as at the start of the program (Erase) or to one value.
  void Fill(const T& value) { items_.fill(value); }
  bool operator==(const Array&) const = default;

 private:
  std::array<T, std::size_t(Upper - Lower + 1)> items_{};
};

}  // namespace form
