// Control arrays: controls of one kind sharing a name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "form/array.h"
#include "form/errors.h"

namespace form {

class Form;

// Controls of one kind sharing a name, with their declared index bounds.
// `img_Rune(7)` is a member; an index outside the bounds is a run-time error.
template <class T>
class ControlArray {
 public:
  template <class... Args>
  ControlArray(Form& owner, const std::string& name, int lower, int upper, Args&&... args) : lower_(lower) {
    for (int i = lower; i <= upper; ++i) members_.push_back(std::make_unique<T>(owner, name, i, args...));
  }

  T& operator()(int i) const {
    CheckSubscript(i, lower_, UBound());
    return *members_[size_t(i - lower_)];
  }
  T& operator[](int i) const { return (*this)(i); }
  int LBound() const { return lower_; }
  int UBound() const { return lower_ + int(members_.size()) - 1; }
  int Count() const { return int(members_.size()); }

  // Gives every member a handler that receives the member's index.
  template <class Bind>
  void Each(Bind bind) {
    for (auto& m : members_) bind(*m, m->Index());
  }

 private:
  int lower_;
  std::vector<std::unique_ptr<T>> members_;
};

}  // namespace form
