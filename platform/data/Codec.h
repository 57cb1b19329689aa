// How each field type reads from level data and writes to the dump (or to a clone).
// Extend by specialising Codec<T> next to a new type.
//
//   numbers, bool, string; Vector2/3/4 and Rect as arrays; Quaternion as Euler degrees
//   [x, y, z]; Color as [r, g, b(, a)] or "#rrggbb(aa)"; enums by name (EnumNames) or number;
//   std::vector<T> as arrays; std::map<std::string, T> as objects; records with a static
//   Reflect(StructBuilder<S>&) as objects; Ref<T> as {"ref": "id", "component": "T"};
//   Prefab as {"template": "path"} or {"ref": "id"}; AssetRef<T> as {"asset": "path"} or an
//   inline object; CallbackList as [{"ref", "component", "method", "arg"}].
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/data/Asset.h"
#include "platform/data/Context.h"
#include "platform/data/Copy.h"
#include "platform/data/Json.h"
#include "platform/scene/Content.h"
#include "platform/scene/GameObject.h"

namespace stomp {

struct DataKind;  // Kind.h: the description of a field's form
template <class T, class Enable = void>
struct KindOf;

template <class T, class Enable = void>
struct Codec {
  static_assert(sizeof(T) == 0, "no Codec for this field type: specialise stomp::Codec<T>");
};

// [SECTION] scalars

// "a whole number in MIN..MAX"
std::string WholeRangeText(long long min, uint64_t max);

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  // Whole numbers must fit the field; other numbers must be finite and fit a T.
  static void Read(T& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
    if (!j.is_number()) ctx.Expected(ptr, "a number", j);
    using L = std::numeric_limits<T>;
    if constexpr (std::is_integral_v<T>) {
      auto range = [] { return WholeRangeText(static_cast<long long>(L::min()), static_cast<uint64_t>(L::max())); };
      if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(L::max())) ctx.Expected(ptr, range(), j);
        out = static_cast<T>(v);
      } else if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v < 0 ? (!L::is_signed || v < static_cast<int64_t>(L::min()))
                  : static_cast<uint64_t>(v) > static_cast<uint64_t>(L::max()))
          ctx.Expected(ptr, range(), j);
        out = static_cast<T>(v);
      } else {
        double d = j.get<double>();
        if (!(d == std::floor(d))) ctx.Expected(ptr, "a whole number", j);
        // max() + 1 is a power of two, exact as a double.
        if (d < static_cast<double>(L::min()) || d >= static_cast<double>(L::max()) + 1.0)
          ctx.Expected(ptr, range(), j);
        out = static_cast<T>(d);
      }
    } else {
      double d = j.get<double>();
      if (!(std::fabs(d) <= static_cast<double>(L::max()))) ctx.Expected(ptr, "a finite number", j);
      out = static_cast<T>(d);
    }
  }
  static Json Write(const T& v, WriteContext&) { return v; }
};

template <>
struct Codec<bool> {
  static void Read(bool& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
    if (!j.is_boolean()) ctx.Expected(ptr, "true or false", j);
    out = j.get<bool>();
  }
  static Json Write(const bool& v, WriteContext&) { return v; }
};

template <>
struct Codec<std::string> {
  static void Read(std::string& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
    if (!j.is_string()) ctx.Expected(ptr, "a string", j);
    out = j.get<std::string>();
  }
  static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <>
struct Codec<Json> {
  static void Read(Json& out, const Json& j, ReadContext&, const std::string&) { out = j; }
  static Json Write(const Json& v, WriteContext&) { return v; }
};

// [SECTION] geometry

void ReadFloats(float* out, int minCount, int maxCount, const Json& j, ReadContext& ctx, const std::string& ptr,
                const char* expected);

template <>
struct Codec<Vector2> {
  static void Read(Vector2& v, const Json& j, ReadContext& c, const std::string& p) {
    ReadFloats(&v.x, 2, 2, j, c, p, "an array of 2 numbers");
  }
  static Json Write(const Vector2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vector3> {
  static void Read(Vector3& v, const Json& j, ReadContext& c, const std::string& p) {
    ReadFloats(&v.x, 3, 3, j, c, p, "an array of 3 numbers");
  }
  static Json Write(const Vector3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Vector4> {
  static void Read(Vector4& v, const Json& j, ReadContext& c, const std::string& p) {
    ReadFloats(&v.x, 4, 4, j, c, p, "an array of 4 numbers");
  }
  static Json Write(const Vector4& v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
template <>
struct Codec<Rect> {
  static void Read(Rect& v, const Json& j, ReadContext& c, const std::string& p) {
    ReadFloats(&v.x, 4, 4, j, c, p, "an array of 4 numbers [x, y, width, height]");
  }
  static Json Write(const Rect& v, WriteContext&) { return Json::array({v.x, v.y, v.width, v.height}); }
};
template <>
struct Codec<Quaternion> {
  static void Read(Quaternion& q, const Json& j, ReadContext& c, const std::string& p);
  static Json Write(const Quaternion& q, WriteContext&);
};
template <>
struct Codec<Color> {
  static void Read(Color& v, const Json& j, ReadContext& c, const std::string& p);
  static Json Write(const Color& v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// [SECTION] enums

// Specialise with: static constexpr std::pair<const char*, E> values[] = {{"A", E::A}, ...};
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
  EnumNames<E>::values;
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
    if (j.is_number_integer()) {
      int n = 0;
      Codec<int>::Read(n, j, ctx, ptr);
      if constexpr (NamedEnum<E>) {
        for (const auto& [name, v] : EnumNames<E>::values)
          if (static_cast<int>(v) == n) {
            out = v;
            return;
          }
        ctx.Expected(ptr, "one of " + Names(), j);
      }
      out = static_cast<E>(n);
      return;
    }
    if constexpr (NamedEnum<E>) {
      if (j.is_string())
        for (const auto& [n, v] : EnumNames<E>::values)
          if (j.get<std::string>() == n) {
            out = v;
            return;
          }
      ctx.Expected(ptr, "one of " + Names(), j);
    } else {
      ctx.Expected(ptr, "a whole number", j);
    }
  }
  static Json Write(const E& v, WriteContext&) {
    if constexpr (NamedEnum<E>) {
      for (const auto& [n, val] : EnumNames<E>::values)
        if (val == v) return n;
    }
    return static_cast<int>(v);
  }
  static std::string Names() {
    std::string s;
    if constexpr (NamedEnum<E>)
      for (const auto& [n, v] : EnumNames<E>::values) {
        s += s.empty() ? "\"" : ", \"";
        s += n;
        s += '"';
      }
    return s;
  }
};

// [SECTION] containers

template <class T>
struct Codec<std::vector<T>> {
  static void Read(std::vector<T>& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
    if (!j.is_array()) ctx.Expected(ptr, "an array", j);
    out.clear();
    out.resize(j.size());  // sized first: deferred references keep element addresses
    for (size_t i = 0; i < j.size(); ++i) Codec<T>::Read(out[i], j[i], ctx, ptr + "/" + std::to_string(i));
  }
  static Json Write(const std::vector<T>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(Codec<T>::Write(e, ctx));
    return a;
  }
};

template <class T>
struct Codec<std::map<std::string, T>> {
  static void Read(std::map<std::string, T>& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
    if (!j.is_object()) ctx.Expected(ptr, "an object", j);
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it) Codec<T>::Read(out[it.key()], it.value(), ctx, ptr + "/" + it.key());
  }
  static Json Write(const std::map<std::string, T>& v, WriteContext& ctx) {
    Json o = Json::object();
    for (const auto& [k, e] : v) o[k] = Codec<T>::Write(e, ctx);
    return o;
  }
};

// [SECTION] records

template <class S>
class StructBuilder {
 public:
  struct FieldDef {
    std::string name;
    std::function<void(S&, const Json&, ReadContext&, const std::string&)> read;
    std::function<Json(const S&, WriteContext&)> write;
    DataKind (*kind)() = nullptr;
    std::function<void(S&, const S&, const CopyContext&)> copy;
  };
  template <class F>
  StructBuilder& Field(const char* name, F S::*m) {
    fields.push_back({name,
                      [m](S& s, const Json& j, ReadContext& c, const std::string& p) { Codec<F>::Read(s.*m, j, c, p); },
                      [m](const S& s, WriteContext& c) { return Codec<F>::Write(s.*m, c); }, &KindOf<F>::Get,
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
struct Codec<S, std::enable_if_t<ReflectedStruct<S>>> {
  static const std::vector<typename StructBuilder<S>::FieldDef>& Fields() {
    static const auto fields = [] {
      StructBuilder<S> b;
      S::Reflect(b);
      return b.fields;
    }();
    return fields;
  }
  static void Read(S& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
    if (!j.is_object()) ctx.Expected(ptr, "an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool found = false;
      for (const auto& f : Fields())
        if (f.name == it.key()) {
          f.read(out, it.value(), ctx, ptr + "/" + it.key());
          found = true;
        }
      if (!found) ctx.Fail(ptr + "/" + it.key(), "unknown field '" + it.key() + "'");
    }
  }
  static Json Write(const S& v, WriteContext& ctx) {
    Json o = Json::object();
    for (const auto& f : Fields()) o[f.name] = f.write(v, ctx);
    return o;
  }
};

template <class S>
struct Copier<S, std::enable_if_t<ReflectedStruct<S>>> {
  static void Copy(S& dst, const S& src, const CopyContext& ctx) {
    for (const auto& f : Codec<S>::Fields()) f.copy(dst, src, ctx);
  }
};

// [SECTION] references

struct RefSpec {
  std::string id;          // "ref": an object of the same file
  long long instance = 0;  // "instance": a live object (clones of live objects)
  std::string component;   // optional component type name
};
RefSpec ParseRefSpec(const Json& j, ReadContext& ctx, const std::string& ptr);
GameObject* ResolveRefObject(const RefSpec& s, ReadContext& ctx, const std::string& ptr);
// The component of `g` named `typeName` (or a subtype), else the first that `accept` takes.
Component* ResolveRefComponent(GameObject& g, const RefSpec& s, ReadContext& ctx, const std::string& ptr,
                               bool (*accept)(Component*), const char* wanted);
Json WriteObjectRef(const Object* o, WriteContext& ctx);

template <class T>
struct Codec<Ref<T>> {
  static void Read(Ref<T>& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
    out.reset();
    if (j.is_null()) return;
    RefSpec refSpec = ParseRefSpec(j, ctx, ptr);
    ctx.Defer([&out, refSpec, &ctx, ptr] {
      GameObject* g = ResolveRefObject(refSpec, ctx, ptr);
      if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
        out = Ref<T>(g);
      } else {
        static_assert(std::is_base_of_v<Component, T>, "Ref fields hold scene objects or components");
        auto accept = [](Component* c) { return dynamic_cast<T*>(c) != nullptr; };
        Component* c = ResolveRefComponent(*g, refSpec, ctx, ptr, accept, typeid(T).name());
        out = Ref<T>(dynamic_cast<T*>(c));
      }
    });
  }
  static Json Write(const Ref<T>& r, WriteContext& ctx) { return WriteObjectRef(r.get(), ctx); }
};

template <>
struct Codec<Prefab> {
  static void Read(Prefab& out, const Json& j, ReadContext& ctx, const std::string& ptr);
  static Json Write(const Prefab& p, WriteContext& ctx);
};

std::shared_ptr<Asset> ReadAssetValue(const Json& j, ReadContext& ctx, const std::string& ptr,
                                      const std::type_info& wanted);
Json WriteAssetValue(const std::shared_ptr<Asset>& a, WriteContext& ctx);

template <class T>
struct Codec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Read(std::shared_ptr<T>& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
    out = std::dynamic_pointer_cast<T>(ReadAssetValue(j, ctx, ptr, typeid(T)));
  }
  static Json Write(const std::shared_ptr<T>& a, WriteContext& ctx) {
    return WriteAssetValue(std::static_pointer_cast<Asset>(std::const_pointer_cast<std::remove_const_t<T>>(a)), ctx);
  }
};

template <>
struct Codec<CallbackList> {
  static void Read(CallbackList& out, const Json& j, ReadContext& ctx, const std::string& ptr);
  static Json Write(const CallbackList& l, WriteContext& ctx);
};

}  // namespace stomp

#include "platform/data/Kind.h"  // IWYU pragma: export
