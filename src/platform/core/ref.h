// Weak references to things that can be destroyed (scene objects, components). A Ref tests
// false once its target is destroyed, so holders never follow a dangling pointer.
#pragma once

#include <memory>
#include <type_traits>

namespace sj {

// The shared flag a Ref watches; one per living object, cleared when the object is destroyed.
struct LifeFlag {
  bool alive = true;
};

// Base of everything a Ref can point at. The shared flag is made on the first Ref, so objects
// nobody watches cost no extra allocation.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() { MarkDead(); }

  // True from the moment the scene destroys the object (before its memory goes).
  bool IsDestroyed() const { return dead; }
  const std::shared_ptr<LifeFlag>& LifeFlagHandle() const {
    if (!life) {
      life = std::make_shared<LifeFlag>();
      life->alive = !dead;
    }
    return life;
  }
  // Engine side: the scene calls this when it destroys the object.
  void MarkDead() {
    dead = true;
    if (life) life->alive = false;
  }

 private:
  mutable std::shared_ptr<LifeFlag> life;
  bool dead = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr(target) {
    if (target) flag = target->LifeFlagHandle();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr(other.Raw()), flag(other.Flag()) {}

  // The target, or null once it is destroyed.
  T* Get() const { return (flag && flag->alive) ? ptr : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  void Reset() {
    ptr = nullptr;
    flag.reset();
  }

  // Two refs are equal when they name the same target; a dead ref equals null.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return Get() == other.Get();
  }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  T* Raw() const { return ptr; }
  const std::shared_ptr<LifeFlag>& Flag() const { return flag; }

 private:
  T* ptr = nullptr;
  std::shared_ptr<LifeFlag> flag;
};

// Dynamic cast that keeps the Ref's liveness tracking.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace sj
