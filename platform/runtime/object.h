#pragma once
// Object model of the host platform: reference-counted objects, interfaces as abstract classes,
// and a reference type whose use when empty raises error 91 instead of undefined behaviour.

#include <memory>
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

// Asks an object for an interface: empty when the object lacks it (or is empty itself).
template <class T, class U>
Ref<T> As(const std::shared_ptr<U>& p) {
  return Ref<T>(std::dynamic_pointer_cast<T>(p));
}

// Asks for an interface the caller requires: raises 13 (type mismatch) when the object lacks
// it and 91 when the reference is empty.
template <class T, class U>
Ref<T> Cast(const std::shared_ptr<U>& p) {
  if (!p) RaiseObjectNotSet();
  auto r = std::dynamic_pointer_cast<T>(p);
  if (!r) Raise(kErrTypeMismatch, "platform", "Type mismatch");
  return Ref<T>(std::move(r));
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
  auto c = std::dynamic_pointer_cast<IClone>(p);
  if (!c) Raise(kErrInvalidCall, "platform", "Object cannot be copied");
  return Cast<T>(c->Clone());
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
