#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <typeinfo>

namespace Engine {

/// Something that is destroyed at a moment of its own, whoever still refers to it: a scene, a
/// scene object or a component. Its memory stays until the end of that frame, so a plain reference
/// is good within a frame; whatever is kept longer, or across a wait, is a `Ref`.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { MarkDestroyed(); }

  bool IsDestroyed() const { return !*alive_; }

 protected:
  Object() = default;

  void MarkDestroyed() { *alive_ = false; }

 private:
  template <class T>
  friend class Ref;

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

[[noreturn]] void ThrowEmptyRef(const std::type_info& pointerType, bool wasDestroyed);

/// A weak handle to an `Object`, or to an interface that one implements. It is false once its
/// target is destroyed, and using an empty one is a null-reference error. Two are equal when they
/// were made from the same object, even after its destruction, so they can be keys.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}

  template <class U>
    requires std::derived_from<U, Object> && std::convertible_to<U*, T*>
  Ref(U* target) : target_(target), alive_(target ? target->Object::alive_ : nullptr) {}

  template <class U>
    requires std::derived_from<U, Object> && std::convertible_to<U*, T*>
  Ref(U& target) : Ref(&target) {}

  template <class U>
    requires(!std::same_as<U, T>) && std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) : target_(other.Get()), alive_(other.alive_) {}

  explicit operator bool() const { return alive_ && *alive_; }
  /// Null when empty or destroyed.
  T* Get() const { return *this ? target_ : nullptr; }
  T& operator*() const { return *operator->(); }
  T* operator->() const {
    if (!*this) ThrowEmptyRef(typeid(T*), alive_ != nullptr);
    return target_;
  }

  /// The same target as a `U`; empty when it is none.
  template <class U>
  Ref<U> As() const {
    Ref<U> cast;
    cast.target_ = dynamic_cast<U*>(Get());
    if (cast.target_) cast.alive_ = alive_;
    return cast;
  }

  bool operator==(const Ref& other) const { return alive_ == other.alive_; }
  bool operator==(std::nullptr_t) const { return !*this; }

 private:
  template <class U>
  friend class Ref;
  friend struct std::hash<Ref>;

  T* target_ = nullptr;
  std::shared_ptr<const bool> alive_;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
  std::size_t operator()(const Engine::Ref<T>& ref) const noexcept {
    return std::hash<const bool*>()(ref.alive_.get());
  }
};
