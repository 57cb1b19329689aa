// Object: the base of everything the engine hands out handles to (scene objects,
// components, assets). Ref<T>: the one way to hold an object from outside its owner;
// it tests false once the object is destroyed.
//
// A Ref is a slot number and a generation in a handle table (see HandleTable below): two
// 32-bit words, copied like an int, with no allocation and no reference count. Each run
// (each engine) has its own table; the top bits of the slot number say which table, so a
// Ref keeps resolving to its object whichever engine is current.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace stomp {

class Object;

// The slots of one run's objects. A slot holds a live object and its generation; when the
// object dies the slot is cleared and later reused under a new generation, so old handles
// to it resolve to null. A table outlives its run while objects it numbered are alive
// (assets held past the engine), and is deleted with the last of them.
class HandleTable {
 public:
  static constexpr uint32_t kTagBits = 8;
  static constexpr uint32_t kSlotBits = 32 - kTagBits;
  static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
  static constexpr uint32_t kMaxTables = 1u << kTagBits;

  struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 0;
    uint32_t nextFree = 0;  // while free: 1 + the next free slot (0 ends the list)
  };

  // A table for a new run; `Retire` ends the run's ownership.
  static HandleTable* Create();
  void Retire();

  // Numbers a new object: returns the handle's index (tag and slot) and sets `generation`.
  uint32_t Add(Object* obj, uint32_t& generation);
  static void Remove(uint32_t index, uint32_t generation);

  static Object* Resolve(uint32_t index, uint32_t generation) {
    HandleTable* t = directory_[index >> kSlotBits].load(std::memory_order_relaxed);
    if (!t) return nullptr;
    uint32_t slot = index & kSlotMask;
    if (slot >= t->size_) return nullptr;
    const Slot& s = t->slots_[slot];
    return s.generation == generation ? s.ptr : nullptr;
  }

  size_t live() const { return live_; }
  size_t capacity() const { return size_; }

 private:
  HandleTable() = default;
  ~HandleTable() = default;
  void Grow();

  static void Drop(HandleTable* t);  // a retired table with no live objects

  static std::atomic<HandleTable*> directory_[kMaxTables];
  std::vector<Slot> storage_;
  Slot* slots_ = nullptr;  // storage_.data(), read without touching the vector
  uint32_t size_ = 0;
  uint32_t freeHead_ = 0;  // 1 + the most recently freed slot, reused first; 0: none
  uint32_t tag_ = 0;
  size_t live_ = 0;
  bool owned_ = true;
};

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Unique per run, never reused; the dump's object ids.
  int64_t GetInstanceID() const { return id_; }
  uint32_t HandleIndex() const { return handleIndex_; }
  uint32_t HandleGeneration() const { return handleGeneration_; }

 private:
  int64_t id_;
  uint32_t handleIndex_ = 0;
  uint32_t handleGeneration_ = 0;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (p) {
      const Object* o = p;
      index_ = o->HandleIndex(), generation_ = o->HandleGeneration();
    }
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : index_(o.index_), generation_(o.generation_) {}

  T* get() const { return generation_ ? static_cast<T*>(HandleTable::Resolve(index_, generation_)) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { index_ = 0, generation_ = 0; }
  // Same object (both empty or destroyed counts as equal, like a null test).
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
  }
  bool operator==(const T* p) const { return get() == p; }

 private:
  template <class U>
  friend class Ref;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // 0: empty
};

// Dynamic cast through a handle; empty when the object is gone or of another type.
template <class T, class U>
T* As(const Ref<U>& r) {
  return dynamic_cast<T*>(r.get());
}

}  // namespace stomp
