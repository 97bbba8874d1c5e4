// Properties that read and write like fields: `shpBall.Left = shpBall.Left + sngBallDX;`
// The getter and setter belong to the control; the setter does the repaint work.
#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <utility>

namespace form {

template <class T>
class Property {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  Property(Getter get, Setter set) : get_(std::move(get)), set_(std::move(set)) {}
  Property(const Property&) = delete;

  operator T() const { return get_(); }
  T get() const { return get_(); }

  Property& operator=(const T& v) {
    set_(v);
    return *this;
  }
  // `a.Left = b.Left` copies the value, never the property.
  Property& operator=(const Property& other) {
    set_(other.get_());
    return *this;
  }
  template <class U>
  Property& operator+=(const U& v) {
    set_(static_cast<T>(get_() + v));
    return *this;
  }
  template <class U>
  Property& operator-=(const U& v) {
    set_(static_cast<T>(get_() - v));
    return *this;
  }

  friend bool operator==(const Property& a, const T& b) { return a.get_() == b; }
  friend bool operator!=(const Property& a, const T& b) { return !(a.get_() == b); }
  friend T operator+(const Property& a, const T& b) requires std::same_as<T, std::string> { return a.get_() + b; }
  friend T operator+(const T& a, const Property& b) requires std::same_as<T, std::string> { return a + b.get_(); }

 private:
  Getter get_;
  Setter set_;
};

}  // namespace form
