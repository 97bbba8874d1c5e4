// Properties that read and write like fields: `shpBall.Left = shpBall.Left + sngBallDX;`
// The getter and setter belong to the control; the setter does the repaint work.
#pragma once

#include <concepts>
#include <cstddef>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace form {

template <class T>
class Property {
 public:
  // The getter and the setter are the control's own lambdas, capturing at most the control: they
  // are kept in place, with no allocation, so a property costs three words.
  template <class Get, class Set>
  Property(Get get, Set set) : ops_(&kOps<Get, Set>) {
    static_assert(Fits<Get> && Fits<Set>, "a property's getter and setter capture at most a pointer");
    ::new (static_cast<void*>(get_)) Get(std::move(get));
    ::new (static_cast<void*>(set_)) Set(std::move(set));
  }
  Property(const Property&) = delete;

  operator T() const { return get(); }
  T get() const { return ops_->get(get_); }

  Property& operator=(const T& v) {
    set(v);
    return *this;
  }
  // `a.Left = b.Left` copies the value, never the property.
  Property& operator=(const Property& other) {
    set(other.get());
    return *this;
  }
  template <class U>
  Property& operator+=(const U& v) {
    set(static_cast<T>(get() + v));
    return *this;
  }
  template <class U>
  Property& operator-=(const U& v) {
    set(static_cast<T>(get() - v));
    return *this;
  }

  friend bool operator==(const Property& a, const T& b) { return a.get() == b; }
  friend bool operator!=(const Property& a, const T& b) { return !(a.get() == b); }
  friend T operator+(const Property& a, const T& b) requires std::same_as<T, std::string> { return a.get() + b; }
  friend T operator+(const T& a, const Property& b) requires std::same_as<T, std::string> { return a + b.get(); }

 private:
  void set(const T& v) { ops_->set(set_, v); }

  struct Ops {
    T (*get)(const std::byte*);
    void (*set)(const std::byte*, const T&);
  };
  template <class F>
  static constexpr bool Fits =
      sizeof(F) <= sizeof(void*) &&
      alignof(F) <= alignof(void*) && std::is_trivially_copyable_v<F>&& std::is_trivially_destructible_v<F>;
  template <class F>
  static const F& Held(const std::byte* place) {
    return *std::launder(reinterpret_cast<const F*>(place));
  }
  template <class Get, class Set>
  static constexpr Ops kOps{[](const std::byte* g) -> T { return Held<Get>(g)(); },
                            [](const std::byte* s, const T& v) { Held<Set>(s)(v); }};

  const Ops* ops_;
  alignas(void*) std::byte get_[sizeof(void*)];
  alignas(void*) std::byte set_[sizeof(void*)];
};

}  // namespace form
