// What a field holds: the description of a value's form that level data writes it in, with
// the type-erased operations the data layer's one reader and writer use on its storage.
// The schema writer, the checker and the inspector read the form; no JSON is involved here.
//
//   const DataKind& k = KindOf<std::vector<Vector3>>::Get();   // Array of Vector3
//   k.size(&v), k.resize(&v, 3), k.item(&v, 0) -> a Vector3*
//
// Field types describe themselves through KindOf<T>: numbers, bool, string, Vector2/3/4,
// Rect, Quaternion, Color, enums (named by an EnumNames table, else whole numbers),
// std::vector<T>, std::map<std::string, T>, records with a static Reflect(StructBuilder<S>&),
// Ref<T>, Prefab, std::shared_ptr<asset>, CallbackList. A type with a form of its own
// specialises KindOf next to it; one whose reading needs more than these forms sets
// `codec` to its own type and the data layer registers a reader for it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/EnumNames.h"
#include "platform/core/InlineFn.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/Copy.h"
#include "platform/scene/Template.h"

namespace stomp {

struct DataKind {
  enum class Tag {
    Any,
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Vector4,
    Rect,
    Rotation,   // Euler degrees [x, y, z] or a quaternion [x, y, z, w]
    Color,      // [r, g, b(, a)] or "#rrggbb(aa)"
    Enum,       // one of `names` (or its number)
    Array,      // of `element`
    Map,        // object of string keys to `element`
    Record,     // object with `fields` only
    Ref,        // {"ref": "id", "component": "Type"} or null; `target` the wanted type
    Template,   // {"template": "path"} or {"ref": "id"} or null
    Asset,      // {"asset": "path"}, an inline asset object or null; `target` the asset type
    Callbacks,  // [{"ref", "component", "method", "arg"}]
    Value,      // a number, a bool or a string (held in a Value)
    FieldRef,   // {"ref": "id", "component": "Type", "field": "name"} or null
  };
  struct Field {
    std::string name;
    std::shared_ptr<const DataKind> kind;
    bool required = false;
    // The field's storage inside a record's storage (null: a description only).
    InlineFn<void*(void*)> at;
  };
  Tag tag = Tag::Any;
  std::vector<std::string> names;           // Enum
  std::shared_ptr<const DataKind> element;  // Array, Map
  std::vector<Field> fields;                // Record (and extra keys of an Asset form)
  std::type_index target = typeid(void);    // Ref, Asset, FieldRef
  std::string note;                         // free text for readers (schema description)

  // [SECTION] storage operations (left empty by a description only)

  // Int, Float, Enum: the size in bytes of the stored number, and whether it has a sign.
  // Enum also lists `values` beside `names`; an `open` enum keeps any whole number.
  uint8_t bytes = 0;
  bool isSigned = true;
  bool open = false;
  bool wholeOnly = false;  // Int: an enum without names, read from whole numbers only
  std::vector<long long> values;
  // What a value of the wrong form was expected to be, where the form's own words are not
  // the ones to use ("a mixer group name or number").
  std::string expected;
  // Array: the element count, a resize (elements default-made) and the address of one.
  size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, size_t) = nullptr;
  void* (*item)(void*, size_t) = nullptr;
  // Map: emptied (Map, Record from a map), a key's slot (made when absent), every entry.
  void (*clear)(void*) = nullptr;
  void* (*slot)(void*, const std::string&) = nullptr;
  void (*each)(const void*, FnRef<void(const std::string&, const void*)>) = nullptr;
  // Ref: accept tells whether a component is of the wanted type; set stores an object (or
  // null) of that type; get reads it back.
  bool (*accept)(Component*) = nullptr;
  void (*setObject)(void*, Object*) = nullptr;
  Object* (*getObject)(const void*) = nullptr;
  // Asset: the held asset as its base, stored through a cast to the field's type.
  void (*setAsset)(void*, std::shared_ptr<Asset>) = nullptr;
  std::shared_ptr<Asset> (*getAsset)(const void*) = nullptr;
  // FieldRef: a component and the name of one of its fields.
  void (*setFieldRef)(void*, Component*, const std::string&) = nullptr;
  Component* (*getFieldRef)(const void*, std::string&) = nullptr;
  // A type read and written by a codec of its own, registered with the data layer.
  std::type_index codec = typeid(void);

  static DataKind Of(Tag t) {
    DataKind k;
    k.tag = t;
    return k;
  }
  static DataKind Container(Tag t, DataKind e) {
    DataKind k = Of(t);
    k.element = std::make_shared<const DataKind>(std::move(e));
    return k;
  }
  DataKind& With(std::string fieldName, DataKind k, bool required = false) {
    fields.push_back({std::move(fieldName), std::make_shared<const DataKind>(std::move(k)), required, nullptr});
    return *this;
  }
  // A record of the given fields (add them with With).
  static DataKind Record() { return Of(Tag::Record); }
  // A kind that lives for the whole run (every KindOf<T>::Get()), held without owning it.
  static std::shared_ptr<const DataKind> Borrow(const DataKind& k) {
    return std::shared_ptr<const DataKind>(std::shared_ptr<const DataKind>(), &k);
  }
};

// [SECTION] numbers in storage

// A whole number kept by an Int or Enum kind, read as the field's own type.
inline long long LoadSigned(const DataKind& k, const void* p) {
  switch (k.bytes) {
    case 1:
      return k.isSigned ? *static_cast<const int8_t*>(p) : *static_cast<const uint8_t*>(p);
    case 2:
      return k.isSigned ? *static_cast<const int16_t*>(p) : *static_cast<const uint16_t*>(p);
    case 4:
      return k.isSigned ? *static_cast<const int32_t*>(p) : static_cast<long long>(*static_cast<const uint32_t*>(p));
    default:
      return static_cast<long long>(*static_cast<const uint64_t*>(p));
  }
}
inline unsigned long long LoadUnsigned(const DataKind& k, const void* p) {
  return k.bytes == 8 ? *static_cast<const uint64_t*>(p) : static_cast<unsigned long long>(LoadSigned(k, p));
}
// Stores `v` in the kind's width (the value was checked against the field's range).
inline void StoreWhole(const DataKind& k, void* p, unsigned long long v) {
  switch (k.bytes) {
    case 1:
      *static_cast<uint8_t*>(p) = static_cast<uint8_t>(v);
      break;
    case 2:
      *static_cast<uint16_t*>(p) = static_cast<uint16_t>(v);
      break;
    case 4:
      *static_cast<uint32_t*>(p) = static_cast<uint32_t>(v);
      break;
    default:
      *static_cast<uint64_t*>(p) = static_cast<uint64_t>(v);
  }
}
inline double LoadFloat(const DataKind& k, const void* p) {
  return k.bytes == 4 ? *static_cast<const float*>(p) : *static_cast<const double*>(p);
}
inline void StoreFloat(const DataKind& k, void* p, double v) {
  if (k.bytes == 4)
    *static_cast<float*>(p) = static_cast<float>(v);
  else
    *static_cast<double*>(p) = v;
}

template <class T, class Enable = void>
struct KindOf {
  static const DataKind& Get() {
    static_assert(sizeof(T) == 0, "no KindOf for this field type: specialise stomp::KindOf<T>");
    static const DataKind k;
    return k;
  }
};

// [SECTION] scalars

template <class T>
struct KindOf<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static const DataKind& Get() {
    static const DataKind k = [] {
      static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
      static_assert(std::is_integral_v<T> || sizeof(T) == 4 || sizeof(T) == 8, "float or double");
      DataKind d = DataKind::Of(std::is_integral_v<T> ? DataKind::Tag::Int : DataKind::Tag::Float);
      d.bytes = sizeof(T);
      d.isSigned = std::is_signed_v<T>;
      return d;
    }();
    return k;
  }
};

#define STOMP_PLAIN_KIND(Type, TagName)                               \
  template <>                                                         \
  struct KindOf<Type> {                                               \
    static const DataKind& Get() {                                    \
      static const DataKind k = DataKind::Of(DataKind::Tag::TagName); \
      return k;                                                       \
    }                                                                 \
  }
STOMP_PLAIN_KIND(bool, Bool);
STOMP_PLAIN_KIND(std::string, String);
STOMP_PLAIN_KIND(Vector2, Vector2);
STOMP_PLAIN_KIND(Vector3, Vector3);
STOMP_PLAIN_KIND(Vector4, Vector4);
STOMP_PLAIN_KIND(Rect, Rect);
STOMP_PLAIN_KIND(Quaternion, Rotation);
STOMP_PLAIN_KIND(Color, Color);
STOMP_PLAIN_KIND(Prefab, Template);
STOMP_PLAIN_KIND(CallbackList, Callbacks);
STOMP_PLAIN_KIND(Value, Value);
#undef STOMP_PLAIN_KIND

// [SECTION] enums

// Named enums specialise EnumNames (platform/core/EnumNames.h).

// An enum's kind: its names and values from EnumNames, else whole numbers.
template <class E>
DataKind EnumKind() {
  using U = std::underlying_type_t<E>;
  DataKind d = DataKind::Of(DataKind::Tag::Int);
  d.wholeOnly = true;
  if constexpr (NamedEnum<E>) {
    d.tag = DataKind::Tag::Enum;
    d.wholeOnly = false;
    for (const auto& [n, v] : EnumNames<E>::values) {
      d.names.push_back(n);
      d.values.push_back(static_cast<long long>(v));
    }
  }
  d.bytes = sizeof(U);
  d.isSigned = std::is_signed_v<U>;
  return d;
}

template <class E>
struct KindOf<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const DataKind& Get() {
    static const DataKind k = EnumKind<E>();
    return k;
  }
};

// [SECTION] containers

template <class T>
struct KindOf<std::vector<T>> {
  static const DataKind& Get() {
    static const DataKind k = [] {
      DataKind d = DataKind::Of(DataKind::Tag::Array);
      d.element = DataKind::Borrow(KindOf<T>::Get());
      using V = std::vector<T>;
      d.size = [](const void* p) { return static_cast<const V*>(p)->size(); };
      d.resize = [](void* p, size_t n) {
        auto& v = *static_cast<V*>(p);
        v.clear();
        v.resize(n);  // sized first: deferred references keep element addresses
      };
      d.item = [](void* p, size_t i) -> void* { return &(*static_cast<V*>(p))[i]; };
      return d;
    }();
    return k;
  }
};

template <class T>
struct KindOf<std::map<std::string, T>> {
  static const DataKind& Get() {
    static const DataKind k = [] {
      DataKind d = DataKind::Of(DataKind::Tag::Map);
      d.element = DataKind::Borrow(KindOf<T>::Get());
      using M = std::map<std::string, T>;
      d.clear = [](void* p) { static_cast<M*>(p)->clear(); };
      d.slot = [](void* p, const std::string& key) -> void* { return &(*static_cast<M*>(p))[key]; };
      d.each = [](const void* p, FnRef<void(const std::string&, const void*)> fn) {
        for (const auto& [key, v] : *static_cast<const M*>(p)) fn(key, &v);
      };
      return d;
    }();
    return k;
  }
};

// [SECTION] records

template <class S>
class StructBuilder {
 public:
  struct FieldDef {
    std::string name;
    const DataKind* kind = nullptr;
    InlineFn<void*(void*)> at;
    InlineFn<void(S&, const S&, const CopyContext&)> copy;
  };
  template <class F>
  StructBuilder& Field(const char* name, F S::*m) {
    fields.push_back({name, &KindOf<F>::Get(), [m](void* s) -> void* { return &(static_cast<S*>(s)->*m); },
                      [m](S& d, const S& s, const CopyContext& c) { Copier<F>::Copy(d.*m, s.*m, c); }});
    return *this;
  }
  std::vector<FieldDef> fields;
};

template <class S>
concept ReflectedStruct = requires(StructBuilder<S>& b) {
  S::Reflect(b);
};

template <class S>
const std::vector<typename StructBuilder<S>::FieldDef>& RecordFields() {
  static const auto fields = [] {
    StructBuilder<S> b;
    S::Reflect(b);
    return b.fields;
  }();
  return fields;
}

template <class S>
struct KindOf<S, std::enable_if_t<ReflectedStruct<S>>> {
  static const DataKind& Get() {
    static const DataKind k = [] {
      DataKind d = DataKind::Record();
      for (const auto& f : RecordFields<S>()) d.fields.push_back({f.name, DataKind::Borrow(*f.kind), false, f.at});
      return d;
    }();
    return k;
  }
};

template <class S>
struct Copier<S, std::enable_if_t<ReflectedStruct<S>>> {
  static void Copy(S& dst, const S& src, const CopyContext& ctx) {
    for (const auto& f : RecordFields<S>()) f.copy(dst, src, ctx);
  }
};

// [SECTION] references

template <class T>
struct KindOf<Ref<T>> {
  static const DataKind& Get() {
    static const DataKind k = [] {
      static_assert(std::is_same_v<T, GameObject> || std::is_same_v<T, Object> || std::is_base_of_v<Component, T>,
                    "Ref fields hold scene objects or components");
      DataKind d = DataKind::Of(DataKind::Tag::Ref);
      d.target = typeid(T);
      if constexpr (std::is_base_of_v<Component, T>)
        d.accept = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
      d.setObject = [](void* p, Object* o) { *static_cast<Ref<T>*>(p) = Ref<T>(dynamic_cast<T*>(o)); };
      d.getObject = [](const void* p) -> Object* { return static_cast<const Ref<T>*>(p)->get(); };
      return d;
    }();
    return k;
  }
};

template <class T>
struct KindOf<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static const DataKind& Get() {
    static const DataKind k = [] {
      DataKind d = DataKind::Of(DataKind::Tag::Asset);
      d.target = typeid(T);
      d.setAsset = [](void* p, std::shared_ptr<Asset> a) {
        *static_cast<std::shared_ptr<T>*>(p) = std::dynamic_pointer_cast<T>(std::move(a));
      };
      d.getAsset = [](const void* p) -> std::shared_ptr<Asset> {
        return std::const_pointer_cast<std::remove_const_t<T>>(*static_cast<const std::shared_ptr<T>*>(p));
      };
      return d;
    }();
    return k;
  }
};

// A kind read and written by the codec the data layer registers for T; `describe` gives
// its form for readers of the schema.
template <class T>
DataKind CodecKind(DataKind describe) {
  describe.codec = typeid(T);
  return describe;
}

}  // namespace stomp
