// Copying field values from one object to another of the same type, as cloning does:
// values are copied as they are, and handles to objects inside the hierarchy being copied
// are pointed at their copies (handles to anything outside keep their target).
//
//   plain values, strings, assets, records of plain values: assigned;
//   Ref<T>: remapped; std::vector / std::map: element by element; records with a static
//   Reflect(StructBuilder<S>&): field by field; Prefab: its live object remapped;
//   CallbackList: entries from level data, targets remapped (code entries are not copied).
//
// Extend by specialising Copier<T> next to a type that holds handles.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/Object.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace stomp {

// Where the copies of a hierarchy's objects are: `index` pairs each original object with
// its slot in `made`, laid out by MakeIndex. A slot left null stands for an object of the
// hierarchy that has no copy (a component type level data cannot add).
class CopyContext {
 public:
  using IndexEntry = std::pair<const Object*, uint32_t>;
  CopyContext(const std::vector<IndexEntry>& index, Object* const* made) : index_(index), made_(made) {}

  // The table Map reads, made once per hierarchy from its (original, slot) pairs: open
  // addressing on the original's address, at most half full, so that a look-up takes about
  // one probe whether the object is in the hierarchy or not.
  static std::vector<IndexEntry> MakeIndex(const std::vector<IndexEntry>& entries) {
    size_t size = 1;
    while (size < 2 * entries.size()) size *= 2;
    std::vector<IndexEntry> table(size, IndexEntry{nullptr, 0});
    for (const IndexEntry& e : entries) {
      size_t i = Hash(e.first) & (size - 1);
      while (table[i].first && table[i].first != e.first) i = (i + 1) & (size - 1);
      table[i] = e;
    }
    return table;
  }

  // The copy of `o` when it is inside the copied hierarchy, else `o` itself.
  Object* Map(const Object* o) const {
    if (!o) return nullptr;
    const size_t mask = index_.size() - 1;
    for (size_t i = Hash(o) & mask;; i = (i + 1) & mask) {
      const IndexEntry& e = index_[i];
      if (e.first == o) return made_[e.second];
      if (!e.first) return const_cast<Object*>(o);
    }
  }

 private:
  static size_t Hash(const Object* o) {
    // Objects are at least 16 bytes apart; the multiply spreads the rest over the high bits.
    return static_cast<size_t>((static_cast<uint64_t>(reinterpret_cast<uintptr_t>(o) >> 4) * 0x9E3779B97F4A7C15ull) >>
                               32);
  }

  const std::vector<IndexEntry>& index_;
  Object* const* made_;
};

template <class T, class Enable = void>
struct Copier {
  static void Copy(T& dst, const T& src, const CopyContext&) { dst = src; }
};

template <class T>
struct Copier<Ref<T>> {
  static void Copy(Ref<T>& dst, const Ref<T>& src, const CopyContext& ctx) {
    dst = Ref<T>(static_cast<T*>(ctx.Map(src.get())));
  }
};

template <class T>
struct Copier<std::vector<T>> {
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CopyContext& ctx) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>) {
      dst = src;
    } else {
      dst.clear();
      dst.resize(src.size());
      for (size_t i = 0; i < src.size(); ++i) Copier<T>::Copy(dst[i], src[i], ctx);
    }
  }
};

template <class T>
struct Copier<std::map<std::string, T>> {
  static void Copy(std::map<std::string, T>& dst, const std::map<std::string, T>& src, const CopyContext& ctx) {
    dst.clear();
    for (const auto& [k, v] : src) Copier<T>::Copy(dst[k], v, ctx);
  }
};

template <>
struct Copier<Prefab> {
  static void Copy(Prefab& dst, const Prefab& src, const CopyContext& ctx) {
    dst.tmpl = src.tmpl;
    Copier<Ref<GameObject>>::Copy(dst.live, src.live, ctx);
  }
};

template <>
struct Copier<CallbackList> {
  static void Copy(CallbackList& dst, const CallbackList& src, const CopyContext& ctx) {
    dst.Clear();
    for (const CallbackList::Entry& e : src.Entries()) {
      if (!e.fromData) continue;
      Object* t = ctx.Map(e.target.get());
      if (!t) continue;
      CallbackList::Entry copy = e;
      copy.target = Ref<Object>(t);
      dst.AddEntry(std::move(copy));
    }
  }
};

}  // namespace stomp
