// Level data in and out of fields: one reader and one writer over the field kinds of the
// type registry (platform/scene/Kind.h), with exact errors (file + JSON pointer).
//
//   numbers, bool, string; Vector2/3/4 and Rect as arrays; Quaternion as Euler degrees
//   [x, y, z]; Color as [r, g, b(, a)] or "#rrggbb(aa)"; enums by name or number;
//   std::vector<T> as arrays; std::map<std::string, T> as objects; records as objects;
//   Ref<T> as {"ref": "id", "component": "T"}; Prefab as {"template": "path"} or
//   {"ref": "id"}; AssetRef<T> as {"asset": "path"} or an inline object; CallbackList as
//   [{"ref", "component", "method", "arg"}]; a component's field as {"ref", "field"}.
//
// A kind with its own `codec` type is read and written by the codec registered for that
// type (RegisterCodec, in the data layer's codec sources).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/data/Context.h"
#include "platform/data/Json.h"
#include "platform/scene/Kind.h"
#include "platform/scene/Reflect.h"

namespace stomp {

void ReadValue(const DataKind& k, void* out, const Json& j, ReadContext& ctx, const std::string& ptr);
Json WriteValue(const DataKind& k, const void* v, WriteContext& ctx);

// A field of a registered type, in an object of that type.
void ReadField(const FieldInfo& f, Object& o, const Json& j, ReadContext& ctx, const std::string& ptr);
Json WriteField(const FieldInfo& f, const Object& o, WriteContext& ctx);

// Typed access for the data layer's own sources and for tests.
template <class T>
struct Codec {
  static void Read(T& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
    ReadValue(KindOf<T>::Get(), &out, j, ctx, ptr);
  }
  static Json Write(const T& v, WriteContext& ctx) { return WriteValue(KindOf<T>::Get(), &v, ctx); }
};

// A reader and writer of one type's own form.
struct CustomCodec {
  void (*read)(void* out, const Json& j, ReadContext& ctx, const std::string& ptr) = nullptr;
  Json (*write)(const void* v, WriteContext& ctx) = nullptr;
};
bool RegisterCodec(std::type_index type, CustomCodec codec);
template <class T, auto Read, auto Write>
bool RegisterCodecOf() {
  return RegisterCodec(
      typeid(T), {[](void* out, const Json& j, ReadContext& ctx, const std::string& ptr) {
                    Read(*static_cast<T*>(out), j, ctx, ptr);
                  },
                  [](const void* v, WriteContext& ctx) -> Json { return Write(*static_cast<const T*>(v), ctx); }});
}

// [SECTION] pieces the codecs share

// "a whole number in MIN..MAX"
std::string WholeRangeText(long long min, uint64_t max);
void ReadFloats(float* out, int minCount, int maxCount, const Json& j, ReadContext& ctx, const std::string& ptr,
                const char* expected);

struct RefSpec {
  std::string id;         // "ref": an object of the same file
  std::string component;  // optional component type name
};
RefSpec ParseRefSpec(const Json& j, ReadContext& ctx, const std::string& ptr);
GameObject* ResolveRefObject(const RefSpec& s, ReadContext& ctx, const std::string& ptr);
// The component of `g` named `typeName` (or a subtype), else the first that `accept` takes.
Component* ResolveRefComponent(GameObject& g, const RefSpec& s, ReadContext& ctx, const std::string& ptr,
                               bool (*accept)(Component*), const char* wanted);
Json WriteObjectRef(const Object* o, WriteContext& ctx);

std::shared_ptr<Asset> ReadAssetValue(const Json& j, ReadContext& ctx, const std::string& ptr, std::type_index wanted);
Json WriteAssetValue(const std::shared_ptr<Asset>& a, WriteContext& ctx);

}  // namespace stomp
