// What a field holds, as level data writes it: the public description of a field's form
// that the schema writer, the checker and the inspector read (the codecs do the reading).
//
//   DataKind k = KindOf<std::vector<Vector3>>::Get();   // Array of Vector3
//
// A type with its own Codec describes itself by specialising KindOf next to it; without one
// its fields are described as Any (accepted by the schema, still read by the codec).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/data/Codec.h"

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
  };
  struct Field {
    std::string name;
    std::shared_ptr<const DataKind> kind;
    bool required = false;
  };
  Tag tag = Tag::Any;
  std::vector<std::string> names;           // Enum
  std::shared_ptr<const DataKind> element;  // Array, Map
  std::vector<Field> fields;                // Record
  std::type_index target = typeid(void);    // Ref, Asset
  std::string note;                         // free text for readers (schema description)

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
    fields.push_back({std::move(fieldName), std::make_shared<const DataKind>(std::move(k)), required});
    return *this;
  }
  // A record of the given fields (add them with With).
  static DataKind Record() { return Of(Tag::Record); }
};

const char* KindTagName(DataKind::Tag t);

template <class T, class Enable>
struct KindOf {
  static DataKind Get() { return {}; }
};

template <class T>
struct KindOf<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static DataKind Get() { return DataKind::Of(std::is_integral_v<T> ? DataKind::Tag::Int : DataKind::Tag::Float); }
};
template <>
struct KindOf<bool> {
  static DataKind Get() { return DataKind::Of(DataKind::Tag::Bool); }
};
template <>
struct KindOf<std::string> {
  static DataKind Get() { return DataKind::Of(DataKind::Tag::String); }
};
template <>
struct KindOf<Vector2> {
  static DataKind Get() { return DataKind::Of(DataKind::Tag::Vector2); }
};
template <>
struct KindOf<Vector3> {
  static DataKind Get() { return DataKind::Of(DataKind::Tag::Vector3); }
};
template <>
struct KindOf<Vector4> {
  static DataKind Get() { return DataKind::Of(DataKind::Tag::Vector4); }
};
template <>
struct KindOf<Rect> {
  static DataKind Get() { return DataKind::Of(DataKind::Tag::Rect); }
};
template <>
struct KindOf<Quaternion> {
  static DataKind Get() { return DataKind::Of(DataKind::Tag::Rotation); }
};
template <>
struct KindOf<Color> {
  static DataKind Get() { return DataKind::Of(DataKind::Tag::Color); }
};

template <class E>
struct KindOf<E, std::enable_if_t<std::is_enum_v<E>>> {
  static DataKind Get() {
    if constexpr (NamedEnum<E>) {
      DataKind k = DataKind::Of(DataKind::Tag::Enum);
      for (const auto& [n, v] : EnumNames<E>::values) k.names.push_back(n);
      return k;
    } else {
      return DataKind::Of(DataKind::Tag::Int);
    }
  }
};

template <class T>
struct KindOf<std::vector<T>> {
  static DataKind Get() { return DataKind::Container(DataKind::Tag::Array, KindOf<T>::Get()); }
};
template <class T>
struct KindOf<std::map<std::string, T>> {
  static DataKind Get() { return DataKind::Container(DataKind::Tag::Map, KindOf<T>::Get()); }
};

template <class S>
struct KindOf<S, std::enable_if_t<ReflectedStruct<S>>> {
  static DataKind Get() {
    DataKind k = DataKind::Of(DataKind::Tag::Record);
    for (const auto& f : Codec<S>::Fields()) k.With(f.name, f.kind ? f.kind() : DataKind{});
    return k;
  }
};

template <class T>
struct KindOf<Ref<T>> {
  static DataKind Get() {
    DataKind k = DataKind::Of(DataKind::Tag::Ref);
    k.target = typeid(T);
    return k;
  }
};
template <>
struct KindOf<Prefab> {
  static DataKind Get() { return DataKind::Of(DataKind::Tag::Template); }
};
template <class T>
struct KindOf<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static DataKind Get() {
    DataKind k = DataKind::Of(DataKind::Tag::Asset);
    k.target = typeid(T);
    return k;
  }
};
template <>
struct KindOf<CallbackList> {
  static DataKind Get() { return DataKind::Of(DataKind::Tag::Callbacks); }
};

}  // namespace stomp
