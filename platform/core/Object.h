// Object: the base of everything the engine hands out handles to (scene objects,
// components, assets). Ref<T>: the one way to hold an object from outside its owner;
// it tests false once the object is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace stomp {

class Object;

// Shared between an object and every handle to it; the object clears it when it dies.
struct ObjectSlot {
  Object* ptr = nullptr;
};

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Unique per run, never reused; the dump's object ids.
  int64_t GetInstanceID() const { return id_; }
  const std::shared_ptr<ObjectSlot>& Slot() const { return slot_; }

 private:
  int64_t id_;
  std::shared_ptr<ObjectSlot> slot_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : slot_(p ? p->Slot() : nullptr) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : slot_(o.slot_) {}

  T* get() const { return slot_ && slot_->ptr ? static_cast<T*>(slot_->ptr) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { slot_.reset(); }
  // Same object (both empty or destroyed counts as equal, like a null test).
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
  }
  bool operator==(const T* p) const { return get() == p; }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<ObjectSlot> slot_;
};

// Dynamic cast through a handle; empty when the object is gone or of another type.
template <class T, class U>
T* As(const Ref<U>& r) {
  return dynamic_cast<T*>(r.get());
}

}  // namespace stomp
