#pragma once
// Object model of the host platform: reference-counted objects, interfaces as abstract classes,
// and a reference type whose use when empty raises error 91 instead of undefined behaviour.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/runtime/error.h"

namespace platform {

// Root of every platform object. Interfaces derive from it virtually, so one object may
// implement several of them and be asked for each with As<>().
class Object {
 public:
  virtual ~Object() = default;
};

// A shared reference. Dereferencing an empty one raises error 91 ("Object variable not set").
template <class T>
class Ref : public std::shared_ptr<T> {
 public:
  using std::shared_ptr<T>::shared_ptr;
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : std::shared_ptr<T>(p) {}
  Ref(std::shared_ptr<T>&& p) : std::shared_ptr<T>(std::move(p)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const std::shared_ptr<U>& p) : std::shared_ptr<T>(p) {}

  T* operator->() const {
    if (!this->get()) RaiseObjectNotSet();
    return this->get();
  }
  T& operator*() const {
    if (!this->get()) RaiseObjectNotSet();
    return *this->get();
  }
};

template <class T, class... Args>
Ref<T> New(Args&&... args) {
  return Ref<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

namespace detail {

// dynamic_cast<T*>(p), remembered for the classes last met. Asking an object for an interface
// is the platform's most frequent call, and the search through a class graph of virtual bases
// is slow; but in every complete object of one class the part a cast finds (or its absence)
// lies at the same offset from the object's start, so the search is made once per class and
// starting part.
template <class T, class U>
T* InterfaceOf(U* p) {
  if (!p) return nullptr;
  struct Known {
    const std::type_info* type = nullptr;
    std::ptrdiff_t from = 0, to = 0;
    bool found = false;
  };
  static thread_local std::array<Known, 8> known;
  const std::type_info* type = &typeid(*p);
  const auto* whole = static_cast<const char*>(dynamic_cast<const void*>(p));
  const std::ptrdiff_t from = reinterpret_cast<const char*>(p) - whole;
  Known& k = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % known.size()];
  if (k.type != type || k.from != from) {
    T* found = dynamic_cast<T*>(p);
    k = {type, from, found ? reinterpret_cast<const char*>(found) - whole : 0, found != nullptr};
    return found;
  }
  return k.found ? const_cast<T*>(reinterpret_cast<const T*>(whole + k.to)) : nullptr;
}

}  // namespace detail

// Asks an object for an interface: empty when the object lacks it (or is empty itself).
template <class T, class U>
Ref<T> As(const std::shared_ptr<U>& p) {
  T* t = detail::InterfaceOf<T>(p.get());
  return t ? Ref<T>(std::shared_ptr<T>(p, t)) : Ref<T>();
}

// As As<T>, for an object the caller only borrows: no reference is taken.
template <class T, class U>
T* AsPointer(U* p) {
  return detail::InterfaceOf<T>(p);
}

// Asks for an interface the caller requires: raises 13 (type mismatch) when the object lacks
// it and 91 when the reference is empty.
template <class T, class U>
Ref<T> Cast(const std::shared_ptr<U>& p) {
  if (!p) RaiseObjectNotSet();
  T* t = detail::InterfaceOf<T>(p.get());
  if (!t) Raise(kErrTypeMismatch, "platform", "Type mismatch");
  return Ref<T>(std::shared_ptr<T>(p, t));
}

// Objects that can be copied deeply. Setting or reading a symbol, colour, geometry and similar
// property copies the object through this interface, so that callers never share state by
// accident.
class IClone : public virtual Object {
 public:
  virtual Ref<IClone> Clone() const = 0;
};

// Deep copy of a cloneable object, keeping its static type; empty stays empty.
template <class T>
Ref<T> CloneOf(const std::shared_ptr<T>& p) {
  if (!p) return nullptr;
  const IClone* c = nullptr;
  if constexpr (std::is_base_of_v<IClone, T>) {
    c = p.get();
  } else {
    c = dynamic_cast<const IClone*>(p.get());
    if (!c) Raise(kErrInvalidCall, "platform", "Object cannot be copied");
  }
  Ref<IClone> copy = c->Clone();
  // Copies are made all the time (every symbol and geometry set or read), and finding T in a
  // copy of the object's own class needs no search of the class graph: T lies at the same
  // offset in every complete object of one class.
  const IClone* made = copy.get();
  const T* original = p.get();
  if (made && typeid(*made) == typeid(*original)) {
    const auto offset = reinterpret_cast<const char*>(original) -
                        static_cast<const char*>(dynamic_cast<const void*>(original));
    auto* t = reinterpret_cast<T*>(static_cast<char*>(dynamic_cast<void*>(copy.get())) + offset);
    return Ref<T>(std::shared_ptr<T>(std::move(copy), t));
  }
  return Cast<T>(std::move(copy));
}

// Implements Clone() through the class's copy constructor. Members held by reference that the
// object owns are kept in Owned<> so that the copy constructor copies them deeply.
template <class Derived, class... Bases>
class Cloneable : public Bases... {
 public:
  Ref<IClone> Clone() const override {
    return Ref<IClone>(std::make_shared<Derived>(static_cast<const Derived&>(*this)));
  }
};

// An owned sub-object: copied deeply when its holder is copied.
template <class T>
class Owned {
 public:
  Owned() = default;
  Owned(Ref<T> p) : p_(std::move(p)) {}
  Owned(const Owned& o) : p_(CloneOf<T>(o.p_)) {}
  Owned(Owned&&) noexcept = default;
  Owned& operator=(const Owned& o) {
    if (this != &o) p_ = CloneOf<T>(o.p_);
    return *this;
  }
  Owned& operator=(Owned&&) noexcept = default;
  Owned& operator=(Ref<T> p) {
    p_ = std::move(p);
    return *this;
  }
  const Ref<T>& get() const { return p_; }
  T* operator->() const { return p_.operator->(); }
  explicit operator bool() const { return static_cast<bool>(p_); }

 private:
  Ref<T> p_;
};

}  // namespace platform
