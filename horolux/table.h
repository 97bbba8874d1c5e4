// A fixed table with declared index bounds, like the clock's position tables (0..60) and day
// names (0..7). An index outside the bounds is the run-time error "Subscript out of range".
#pragma once

#include <array>
#include <cstddef>

#include "form/runtime.h"

template <class T, int Lower, int Upper>
class Table {
 public:
  T& operator()(int i) {
    if (i < Lower || i > Upper) form::RuntimeError(9, "Subscript out of range");
    return items_[std::size_t(i - Lower)];
  }
  const T& operator()(int i) const { return const_cast<Table&>(*this)(i); }
  static constexpr bool Holds(int i) { return i >= Lower && i <= Upper; }

 private:
  std::array<T, std::size_t(Upper - Lower + 1)> items_{};
};
