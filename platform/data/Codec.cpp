/*
 * Turns JSON into typed field values and back, driven by DataKind descriptions. ReadValue and
 * WriteValue look for a custom codec first, then switch on the kind's tag, and call themselves for
 * the elements of arrays, maps and records. A reader reports a fault through ctx.Expected or
 * ctx.Fail and relies on that call not returning. Links to objects are parsed at once but resolved
 * in tasks handed to ctx.Defer, which look ids up in ctx.ids. Those tasks keep raw pointers to the
 * destination and a reference to the context, so both must stay in place until the tasks have run.
 */
#include "platform/data/Codec.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/data/Content.h"
#include "platform/scene/Engine.h"

namespace stomp {

namespace {

std::unordered_map<std::type_index, CustomCodec>& Codecs() {
  // A function-local static is built on first use, so RegisterCodec works even when it is called
  // while another source file's static variables are being initialised.
  static std::unordered_map<std::type_index, CustomCodec> table;
  return table;
}

const CustomCodec& CodecFor(const DataKind& k) {
  // A missing codec yields this empty entry instead of null, so callers test its read or write
  // member before calling it.
  static const CustomCodec none;
  auto it = Codecs().find(k.codec);
  return it == Codecs().end() ? none : it->second;
}

// The smallest and largest value of a whole-number kind.
void WholeRange(const DataKind& k, long long& min, uint64_t& max) {
  int bits = k.bytes * 8;
  if (k.isSigned) {
    // One signed byte gives max 127 and min -128. Deriving min as -max - 1 stays within long long
    // even for eight bytes, where negating 2^63 would overflow.
    max = (uint64_t{1} << (bits - 1)) - 1;
    min = -static_cast<long long>(max) - 1;
  } else {
    min = 0;
    // Shifting a 64-bit value by 64 is undefined, so the full width takes its maximum from
    // numeric_limits. Two bytes give 65535.
    max = bits == 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t{1} << bits) - 1;
  }
}

const DataKind& IntKind() { return KindOf<int>::Get(); }

// Whole numbers must fit the field; other numbers must be finite and fit the field.
void ReadNumber(const DataKind& k, void* out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  if (!j.is_number()) ctx.Expected(ptr, "a number", j);
  if (k.tag == DataKind::Tag::Float) {
    double d = j.get<double>();
    double max = k.bytes == 4 ? std::numeric_limits<float>::max() : std::numeric_limits<double>::max();
    // The comparison is negated so that NaN, which compares false with everything, is refused
    // along with infinity. For a four-byte field it also refuses a finite double such as 1e300.
    if (!(std::fabs(d) <= max)) ctx.Expected(ptr, "a finite number", j);
    StoreFloat(k, out, d);
    return;
  }
  long long min = 0;
  uint64_t max = 0;
  WholeRange(k, min, max);
  auto range = [&] { return WholeRangeText(min, max); };
  // The JSON library also answers is_number_integer for unsigned values, so this test comes first.
  // It keeps values above the int64 maximum intact for eight-byte unsigned fields.
  if (j.is_number_unsigned()) {
    auto v = j.get<uint64_t>();
    if (v > max) ctx.Expected(ptr, range(), j);
    StoreWhole(k, out, v);
  } else if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    // The sign is settled before the cast, because -5 turned into uint64_t would be a huge number.
    // A negative value needs a signed kind and must not fall below min; any other value is
    // compared with max as unsigned.
    if (v < 0 ? (!k.isSigned || v < min) : static_cast<uint64_t>(v) > max) ctx.Expected(ptr, range(), j);
    StoreWhole(k, out, static_cast<uint64_t>(v));
  } else {
    double d = j.get<double>();
    // A number written with a fraction or exponent passes if its value is whole: 3.0 is stored as
    // 3, 2.5 is refused. NaN fails here because it does not equal itself; infinity passes this
    // line and is stopped by the range test below.
    if (!(d == std::floor(d))) ctx.Expected(ptr, "a whole number", j);
    // max + 1 is a power of two, exact as a double.
    if (d < static_cast<double>(min) || d >= static_cast<double>(max) + 1.0) ctx.Expected(ptr, range(), j);
    // Converting a negative double straight to an unsigned type is undefined, so signed kinds go
    // through int64_t first. StoreWhole then receives the 64-bit pattern, with -1 as all ones.
    StoreWhole(k, out, k.isSigned ? static_cast<uint64_t>(static_cast<int64_t>(d)) : static_cast<uint64_t>(d));
  }
}

Json WriteNumber(const DataKind& k, const void* v) {
  if (k.tag == DataKind::Tag::Float) return k.bytes == 4 ? Json(*static_cast<const float*>(v)) : Json(LoadFloat(k, v));
  if (k.isSigned) return LoadSigned(k, v);
  return LoadUnsigned(k, v);
}

// Builds a quoted list for error messages: names A and B give "A", "B".
std::string EnumNamesText(const DataKind& k) {
  std::string s;
  for (const auto& n : k.names) {
    s += s.empty() ? "\"" : ", \"";
    s += n;
    s += '"';
  }
  return s;
}

void ReadEnum(const DataKind& k, void* out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  if (k.open) {
    // Stored definitions may hold any 32-bit value; one outside the names is kept.
    if (j.is_number_integer()) {
      StoreWhole(k, out, static_cast<uint64_t>(static_cast<int64_t>(j.get<int32_t>())));
      return;
    }
  } else if (j.is_number_integer()) {
    // The number is read as an int first, so one outside that range gets the range message, while
    // one inside it that matches no listed value gets the list of names. A match is required
    // because a closed enum must not hold an unlisted value.
    int n = 0;
    ReadNumber(IntKind(), &n, j, ctx, ptr);
    for (long long v : k.values)
      if (v == n) {
        StoreWhole(k, out, static_cast<uint64_t>(v));
        return;
      }
    ctx.Expected(ptr, "one of " + EnumNamesText(k), j);
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    // Names and values are parallel lists, so the index of the matching name selects the value. A
    // JSON number such as 2.0 is neither an integer nor a string to the library and ends in the
    // error below.
    for (size_t i = 0; i < k.names.size(); ++i)
      if (s == k.names[i]) {
        StoreWhole(k, out, static_cast<uint64_t>(k.values[i]));
        return;
      }
  }
  ctx.Expected(ptr, k.expected.empty() ? "one of " + EnumNamesText(k) : k.expected, j);
}

Json WriteEnum(const DataKind& k, const void* v) {
  long long n = LoadSigned(k, v);
  // When several names share a value, the earliest is written. A value without a name is written
  // as a number, which ReadEnum takes back for an open enum.
  for (size_t i = 0; i < k.values.size(); ++i)
    if (k.values[i] == n) return k.names[i];
  return static_cast<int>(n);
}

// An enum without names: whole numbers only, in the range of an int.
void ReadWholeOnly(const DataKind& k, void* out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  // This is stricter than ReadNumber: 2.0 has a whole value but is not stored as an integer in the
  // JSON, so it is refused here.
  if (!j.is_number_integer()) ctx.Expected(ptr, "a whole number", j);
  int n = 0;
  ReadNumber(IntKind(), &n, j, ctx, ptr);
  StoreWhole(k, out, static_cast<uint64_t>(static_cast<int64_t>(n)));
}

void ReadQuaternion(Quaternion& q, const Json& j, ReadContext& c, const std::string& p) {
  // ReadFloats fills just the elements it finds and guarantees three or four of them, so the size
  // test below is enough to tell the two forms apart. Three numbers are Euler angles; four are x,
  // y, z, w and are normalised before being stored.
  float v[4] = {0, 0, 0, 1};
  ReadFloats(v, 3, 4, j, c, p, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
  q = j.size() == 3 ? Quaternion::Euler(v[0], v[1], v[2]) : Quaternion{v[0], v[1], v[2], v[3]}.Normalized();
}

void ReadColor(Color& v, const Json& j, ReadContext& c, const std::string& p) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    bool ok = !s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9);
    for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    if (!ok) c.Expected(p, "a colour \"#rrggbb\" or \"#rrggbbaa\"", j);
    // The checks above leave six or eight hex digits, so stoul cannot throw and the result fits 32
    // bits.
    uint32_t x = static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
    // FromHex gets the alpha in the low byte. "#ff8000" parses to 0xff8000 and becomes 0xff8000ff,
    // fully opaque; the nine-character form already carries its alpha.
    v = Color::FromHex(s.size() == 7 ? (x << 8) | 0xffu : x);
    return;
  }
  // The fourth default makes a colour given as three numbers opaque.
  float f[4] = {0, 0, 0, 1};
  ReadFloats(f, 3, 4, j, c, p, "a colour [r, g, b] or [r, g, b, a]");
  v = {f[0], f[1], f[2], f[3]};
}

// Returns one of its arguments by reference, so the text passed as otherwise must outlive the use
// of the result. The callers here pass static strings.
const std::string& ExpectedOr(const DataKind& k, const std::string& otherwise) {
  return k.expected.empty() ? otherwise : k.expected;
}

void ReadArray(const DataKind& k, void* out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  static const std::string kArray = "an array";
  if (!j.is_array()) ctx.Expected(ptr, ExpectedOr(k, kArray), j);
  // The size is set once, before any element is read. Deferred references inside the elements keep
  // the addresses that item() returns, and a later resize could move them.
  k.resize(out, j.size());
  for (size_t i = 0; i < j.size(); ++i) ReadValue(*k.element, k.item(out, i), j[i], ctx, ptr + "/" + std::to_string(i));
}

void ReadMap(const DataKind& k, void* out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  static const std::string kObject = "an object";
  if (!j.is_object()) ctx.Expected(ptr, ExpectedOr(k, kObject), j);
  // Earlier entries are dropped, so the map ends up with exactly the keys of the JSON object.
  k.clear(out);
  for (auto it = j.begin(); it != j.end(); ++it)
    ReadValue(*k.element, k.slot(out, it.key()), it.value(), ctx, ptr + "/" + it.key());
}

void ReadRecord(const DataKind& k, void* out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  if (!j.is_object()) ctx.Expected(ptr, "an object", j);
  // The loop runs over the JSON keys rather than the fields, so a field that is absent keeps the
  // value it had. A field without an accessor counts as unknown, in line with WriteValue, which
  // leaves such fields out.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool found = false;
    for (const auto& f : k.fields)
      if (f.name == it.key() && f.at) {
        ReadValue(*f.kind, f.at(out), it.value(), ctx, ptr + "/" + it.key());
        found = true;
      }
    if (!found) ctx.Fail(ptr + "/" + it.key(), "unknown field '" + it.key() + "'");
  }
}

void ReadRef(const DataKind& k, void* out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  // The field is null until the deferred task runs, and stays null for a JSON null. The
  // reference's form is checked right away; just the lookup of the object and its component waits.
  k.setObject(out, nullptr);
  if (j.is_null()) return;
  RefSpec refSpec = ParseRefSpec(j, ctx, ptr);
  ctx.Defer([&k, out, refSpec, &ctx, ptr] {
    GameObject* g = ResolveRefObject(refSpec, ctx, ptr);
    // Without an accept function the field holds the game object itself. Otherwise the object is
    // searched for a component that the function takes.
    if (!k.accept) {
      k.setObject(out, g);
      return;
    }
    k.setObject(out, ResolveRefComponent(*g, refSpec, ctx, ptr, k.accept, k.target.name()));
  });
}

// Accepts three forms: null for an empty prefab, {"template": "path"} for a template loaded from
// the content, and an ordinary object reference for a live one. The reset at the top means tmpl
// and live are not both set by a read.
void ReadPrefab(Prefab& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  out = Prefab{};
  if (j.is_null()) return;
  if (j.is_object() && j.contains("template")) {
    if (!j["template"].is_string()) ctx.Expected(ptr + "/template", "a path string", j["template"]);
    if (!ctx.content) ctx.Fail(ptr, "templates cannot be loaded here");
    // Where turns the pointer into the file and position handed to the loader along with the path.
    Written at = ctx.Where(ptr + "/template");
    auto t = ctx.content->LoadTemplate(j["template"].get<std::string>(), at.file, at.pointer);
    // Compiling dereferences ctx.engine, so a context that compiles templates must have an engine.
    if (ctx.CompilesTemplates()) ctx.content->Compile(*t, *ctx.engine);
    out.tmpl = std::move(t);
    return;
  }
  ReadValue(KindOf<Ref<GameObject>>::Get(), &out.live, j, ctx, ptr);
}

Json WritePrefab(const Prefab& p, WriteContext& ctx) {
  if (p.tmpl) {
    // A template without a path has nothing to be loaded from again, so it is written as null.
    if (!p.tmpl->path().empty()) return Json{{"template", p.tmpl->path()}};
    return nullptr;
  }
  return WriteObjectRef(p.live.get(), ctx);
}

// Declared ahead because ReadValue and WriteValue use them before their definitions. The unnamed
// namespace further down is the same one as this within the source file, so these are the same
// functions.
void ReadCallbacks(CallbackList& out, const Json& j, ReadContext& ctx, const std::string& ptr);
Json WriteCallbacks(const CallbackList& l, WriteContext& ctx);

// A plain value of a named set (a number, a bool or a string).
void ReadPlainValue(const DataKind& k, Value& out, const Json& v, ReadContext& ctx, const std::string& ptr) {
  static const std::string kPlain = "a number, a bool or a string";
  // Integers are tested before numbers in general, since is_number is true for both. So 3 is held
  // as an int and 3.0 as a float, and the form in the file decides the stored type.
  if (v.is_boolean())
    out = v.get<bool>();
  else if (v.is_number_integer())
    out = v.get<int>();
  else if (v.is_number())
    out = v.get<float>();
  else if (v.is_string())
    out = v.get<std::string>();
  else
    ctx.Expected(ptr, ExpectedOr(k, kPlain), v);
}

Json WritePlainValue(const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return nullptr;
}

// A component's field: {"ref": "id", "component": "Type", "field": "name"}, or null.
void ReadFieldRef(const DataKind& k, void* out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  k.setFieldRef(out, nullptr, {});
  if (j.is_null()) return;
  if (!j.is_object() || !j.contains("field") || !j["field"].is_string())
    ctx.Expected(ptr, "null or {\"ref\": \"id\", \"component\": \"Type\", \"field\": \"name\"}", j);
  // ParseRefSpec refuses keys it does not know, so "field" is removed from a copy before the rest
  // is parsed as a plain reference.
  Json refPart = j;
  refPart.erase("field");
  RefSpec where = ParseRefSpec(refPart, ctx, ptr);
  std::string field = j["field"].get<std::string>();
  ctx.Defer([&k, out, where, field, &ctx, ptr] {
    GameObject* g = ResolveRefObject(where, ctx, ptr);
    // Every component is accepted, so a reference without "component" picks the first one on the
    // object, and the field must exist on that one. An object with several components needs the
    // type named to reach the others.
    auto any = [](Component* c) { return c != nullptr; };
    Component* c = ResolveRefComponent(*g, where, ctx, ptr, any, "a component");
    const TypeInfo* type = c ? TypeRegistry::Get().Of(*c) : nullptr;
    if (!type || !type->FindField(field))
      ctx.Fail(ptr + "/field", "no field '" + field + "' on the referenced component");
    k.setFieldRef(out, c, field);
  });
}

// A source set by code cannot be written down; it is left out (null).
Json WriteFieldRef(const DataKind& k, const void* v, WriteContext& ctx) {
  std::string field;
  Component* c = k.getFieldRef(v, field);
  if (!c || field.empty()) return nullptr;
  Json r = WriteObjectRef(c, ctx);
  r["field"] = field;
  return r;
}

}  // namespace

// A second registration for the same type replaces the first. The constant result lets the call
// serve as the initialiser of a static variable.
bool RegisterCodec(std::type_index type, CustomCodec codec) {
  Codecs()[type] = codec;
  return true;
}

// For one signed byte this gives "a whole number in -128..127".
std::string WholeRangeText(long long min, uint64_t max) {
  std::string s = "a whole number in ";
  s += std::to_string(min);
  s += "..";
  s += std::to_string(max);
  return s;
}

void ReadFloats(float* out, int minCount, int maxCount, const Json& j, ReadContext& ctx, const std::string& ptr,
                const char* expected) {
  // The count is checked before anything is written, so out needs room for maxCount floats at
  // most. Elements beyond the JSON array's length are left untouched, which is why callers with
  // optional parts fill in defaults first.
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount)
    ctx.Expected(ptr, expected, j);
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) ctx.Expected(ptr + "/" + std::to_string(i), "a number", j[i]);
    double d = j[i].get<double>();
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
      ctx.Expected(ptr + "/" + std::to_string(i), "a finite number", j[i]);
    out[i] = static_cast<float>(d);
  }
}

// [SECTION] the reader and the writer

void ReadValue(const DataKind& k, void* out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  using T = DataKind::Tag;
  // A codec takes over completely, whatever the tag says; typeid(void) marks a kind without one.
  if (k.codec != typeid(void)) {
    const CustomCodec& c = CodecFor(k);
    if (!c.read) ctx.Fail(ptr, "this field has no reader");
    c.read(out, j, ctx, ptr);
    return;
  }
  switch (k.tag) {
    case T::Bool:
      if (!j.is_boolean()) ctx.Expected(ptr, "true or false", j);
      *static_cast<bool*>(out) = j.get<bool>();
      return;
    case T::Int:
      if (k.wholeOnly) return ReadWholeOnly(k, out, j, ctx, ptr);
      return ReadNumber(k, out, j, ctx, ptr);
    case T::Float:
      return ReadNumber(k, out, j, ctx, ptr);
    case T::String:
      if (!j.is_string()) ctx.Expected(ptr, "a string", j);
      *static_cast<std::string*>(out) = j.get<std::string>();
      return;
    case T::Vector2:
      // ReadFloats writes through a pointer to the first member, so the members of these vector
      // and rectangle types must lie next to each other as floats in the order of the JSON array.
      return ReadFloats(&static_cast<Vector2*>(out)->x, 2, 2, j, ctx, ptr, "an array of 2 numbers");
    case T::Vector3:
      return ReadFloats(&static_cast<Vector3*>(out)->x, 3, 3, j, ctx, ptr, "an array of 3 numbers");
    case T::Vector4:
      return ReadFloats(&static_cast<Vector4*>(out)->x, 4, 4, j, ctx, ptr, "an array of 4 numbers");
    case T::Rect:
      return ReadFloats(&static_cast<Rect*>(out)->x, 4, 4, j, ctx, ptr, "an array of 4 numbers [x, y, width, height]");
    case T::Rotation:
      return ReadQuaternion(*static_cast<Quaternion*>(out), j, ctx, ptr);
    case T::Color:
      return ReadColor(*static_cast<Color*>(out), j, ctx, ptr);
    case T::Enum:
      return ReadEnum(k, out, j, ctx, ptr);
    case T::Array:
      return ReadArray(k, out, j, ctx, ptr);
    case T::Map:
      return ReadMap(k, out, j, ctx, ptr);
    case T::Record:
      return ReadRecord(k, out, j, ctx, ptr);
    case T::Ref:
      return ReadRef(k, out, j, ctx, ptr);
    case T::Template:
      return ReadPrefab(*static_cast<Prefab*>(out), j, ctx, ptr);
    case T::Asset:
      // Unlike object references, an asset is loaded or built at once, because it does not depend
      // on the ids in this file.
      k.setAsset(out, ReadAssetValue(j, ctx, ptr, k.target));
      return;
    case T::Callbacks:
      return ReadCallbacks(*static_cast<CallbackList*>(out), j, ctx, ptr);
    case T::Value:
      return ReadPlainValue(k, *static_cast<Value*>(out), j, ctx, ptr);
    case T::FieldRef:
      return ReadFieldRef(k, out, j, ctx, ptr);
    case T::Any:
      break;
  }
  ctx.Fail(ptr, "this field has no reader");
}

Json WriteValue(const DataKind& k, const void* v, WriteContext& ctx) {
  using T = DataKind::Tag;
  if (k.codec != typeid(void)) {
    const CustomCodec& c = CodecFor(k);
    // A codec without a writer gives null, whereas a missing reader is an error in ReadValue.
    return c.write ? c.write(v, ctx) : Json();
  }
  switch (k.tag) {
    case T::Bool:
      return *static_cast<const bool*>(v);
    case T::Int:
    case T::Float:
      return WriteNumber(k, v);
    case T::String:
      return *static_cast<const std::string*>(v);
    case T::Vector2: {
      const auto& a = *static_cast<const Vector2*>(v);
      return Json::array({a.x, a.y});
    }
    case T::Vector3: {
      const auto& a = *static_cast<const Vector3*>(v);
      return Json::array({a.x, a.y, a.z});
    }
    case T::Vector4: {
      const auto& a = *static_cast<const Vector4*>(v);
      return Json::array({a.x, a.y, a.z, a.w});
    }
    case T::Rect: {
      const auto& r = *static_cast<const Rect*>(v);
      return Json::array({r.x, r.y, r.width, r.height});
    }
    // Rotations are written as three Euler angles, the form that ReadQuaternion recognises by its
    // length.
    case T::Rotation: {
      Vector3 e = static_cast<const Quaternion*>(v)->EulerAngles();
      return Json::array({e.x, e.y, e.z});
    }
    case T::Color: {
      const auto& c = *static_cast<const Color*>(v);
      return Json::array({c.r, c.g, c.b, c.a});
    }
    case T::Enum:
      return WriteEnum(k, v);
    case T::Array: {
      Json a = Json::array();
      auto* p = const_cast<void*>(v);  // item() is shared with the reader; nothing is changed
      for (size_t i = 0, n = k.size(v); i < n; ++i) a.push_back(WriteValue(*k.element, k.item(p, i), ctx));
      return a;
    }
    case T::Map: {
      Json o = Json::object();
      k.each(v, [&](const std::string& key, const void* e) { o[key] = WriteValue(*k.element, e, ctx); });
      return o;
    }
    case T::Record: {
      Json o = Json::object();
      auto* p = const_cast<void*>(v);
      for (const auto& f : k.fields)
        if (f.at) o[f.name] = WriteValue(*f.kind, f.at(p), ctx);
      return o;
    }
    case T::Ref:
      return WriteObjectRef(k.getObject(v), ctx);
    case T::Template:
      return WritePrefab(*static_cast<const Prefab*>(v), ctx);
    case T::Asset:
      return WriteAssetValue(k.getAsset(v), ctx);
    case T::Callbacks:
      return WriteCallbacks(*static_cast<const CallbackList*>(v), ctx);
    case T::Value:
      return WritePlainValue(*static_cast<const Value*>(v));
    case T::FieldRef:
      return WriteFieldRef(k, v, ctx);
    case T::Any:
      break;
  }
  return nullptr;
}

void ReadField(const FieldInfo& f, Object& o, const Json& j, ReadContext& ctx, const std::string& ptr) {
  // Update supplies the pointer to the value, so ReadValue needs to know nothing about how the
  // object stores the field.
  f.Update(o, [&](void* v) { ReadValue(*f.kind, v, j, ctx, ptr); });
}

Json WriteField(const FieldInfo& f, const Object& o, WriteContext& ctx) {
  // Stays null unless View calls the function with a value.
  Json out;
  f.View(o, [&](const void* v) { out = WriteValue(*f.kind, v, ctx); });
  return out;
}

// [SECTION] references

RefSpec ParseRefSpec(const Json& j, ReadContext& ctx, const std::string& ptr) {
  RefSpec s;
  if (!j.is_object()) ctx.Expected(ptr, "a reference {\"ref\": \"id\"} or null", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    // The type test is part of the condition, so {"ref": 5} falls through to the unexpected-key
    // error instead of being converted.
    if (k == "ref" && it->is_string())
      s.id = it->get<std::string>();
    else if (k == "component" && it->is_string())
      s.component = it->get<std::string>();
    else if (k == "id" || k == "path")
      continue;  // a dump's reference, read back as its "ref"
    else
      ctx.Fail(ptr + "/" + k, "unexpected key '" + k + "' in a reference");
  }
  // An empty "ref" is treated like a missing one. The id and path keys are skipped above and do
  // not name a target by themselves.
  if (s.id.empty()) ctx.Expected(ptr, "a reference {\"ref\": \"id\"} or null", j);
  return s;
}

GameObject* ResolveRefObject(const RefSpec& s, ReadContext& ctx, const std::string& ptr) {
  auto it = ctx.ids.find(s.id);
  // An unknown id is an error, not a null result; callers dereference what they get without
  // testing it. The ids must therefore be registered before the deferred tasks run.
  if (it == ctx.ids.end()) ctx.Fail(ptr, "dangling reference: no object with id \"" + s.id + "\" in this file");
  return it->second;
}

Component* ResolveRefComponent(GameObject& g, const RefSpec& s, ReadContext& ctx, const std::string& ptr,
                               bool (*accept)(Component*), const char* wanted) {
  // Stays null when the reference names no type; then accept alone decides.
  const TypeInfo* named = nullptr;
  if (!s.component.empty()) {
    named = TypeRegistry::Get().Find(s.component);
    if (!named) ctx.Fail(ptr + "/component", "unknown component type '" + s.component + "'");
  }
  for (const auto& c : g.components()) {
    if (named) {
      const TypeInfo* t = TypeRegistry::Get().Of(*c);
      // IsA lets a component of a derived type satisfy a reference that names its base. Both tests
      // must pass, and the first match in the object's component order wins.
      if (!t || !t->IsA(named)) continue;
    }
    if (accept(c.get())) return c.get();
  }
  std::string what = named ? s.component : std::string(wanted);
  ctx.Fail(ptr,
           "object \"" + (s.id.empty() ? g.name : s.id) + "\" has no component of the expected type (" + what + ")");
}

Json WriteObjectRef(const Object* o, WriteContext&) {
  if (!o) return nullptr;
  const GameObject* g = dynamic_cast<const GameObject*>(o);
  const Component* c = dynamic_cast<const Component*>(o);
  // A component is written as the game object it sits on, so the component's type is lost here;
  // WriteCallbacks adds it again where needed. Null, a detached component and any other kind of
  // object all give null.
  if (!g && c) g = c->gameObject();
  if (!g) return nullptr;
  return Json{{"id", g->GetInstanceID()}, {"path", g->transform()->Path()}};
}

// [SECTION] assets

std::shared_ptr<Asset> ReadAssetValue(const Json& j, ReadContext& ctx, const std::string& ptr, std::type_index wanted) {
  // May be null when the wanted type is not registered. In that case the final type check is
  // skipped, and an inline asset has to state its own "type".
  const TypeInfo* want = TypeRegistry::Get().Of(wanted);
  if (j.is_null()) return nullptr;
  if (!j.is_object()) ctx.Expected(ptr, "an asset {\"asset\": \"path\"}, an inline asset or null", j);
  std::shared_ptr<Asset> a;
  if (j.contains("asset")) {
    if (!j["asset"].is_string()) ctx.Expected(ptr + "/asset", "a path string", j["asset"]);
    if (!ctx.content) ctx.Fail(ptr, "assets cannot be loaded here");
    Written at = ctx.Where(ptr + "/asset");
    a = ctx.content->LoadAsset(j["asset"].get<std::string>(), want, at.file, at.pointer);
  } else {
    // An inline asset takes the field's type unless "type" names another one, which allows a
    // derived type. Its create function must exist, as abstract descriptions have nothing to
    // build.
    const TypeInfo* t = want;
    if (j.contains("type")) {
      if (!j["type"].is_string()) ctx.Expected(ptr + "/type", "a type name", j["type"]);
      t = TypeRegistry::Get().Find(j["type"].get<std::string>());
      if (!t || !t->isAsset) ctx.Fail(ptr + "/type", "unknown asset type '" + j["type"].get<std::string>() + "'");
    }
    if (!t || !t->create) ctx.Fail(ptr, "this asset type cannot be written inline");
    a = t->create();
    if (!ctx.content) ctx.Fail(ptr, "assets cannot be read here");
    ctx.content->ReadAssetFields(*a, *t, j, ctx, ptr);
  }
  const TypeInfo* got = a ? TypeRegistry::Get().Of(*a) : nullptr;
  // This covers loaded and inline assets alike: a derived type passes, an unrelated or
  // unregistered one fails.
  if (a && want && (!got || !got->IsA(want)))
    ctx.Fail(ptr, "expected an asset of type " + want->name + ", got " + (got ? got->name : "?"));
  return a;
}

Json WriteAssetValue(const std::shared_ptr<Asset>& a, WriteContext& ctx) {
  if (!a) return nullptr;
  // An asset with a path is written as that path, without its fields. The others are written
  // inline with their type name and fields.
  if (!a->assetPath.empty()) return Json{{"asset", a->assetPath}};
  Json o = Json::object();
  const TypeInfo* t = TypeRegistry::Get().Of(*a);
  o["type"] = t ? t->name : "?";
  if (t)
    for (const FieldInfo* f : t->AllFields()) o[f->name] = WriteField(*f, *a, ctx);
  return o;
}

// [SECTION] callback lists

namespace {

// The list is cleared at once, but each entry is added by its own deferred task, so it stays empty
// until those tasks run. The list object must not move in the meantime.
void ReadCallbacks(CallbackList& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  out.Clear();
  if (j.is_null()) return;
  if (!j.is_array()) ctx.Expected(ptr, "an array of {\"ref\", \"method\"} entries", j);
  for (size_t i = 0; i < j.size(); ++i) {
    std::string ep = ptr + "/" + std::to_string(i);
    const Json& e = j[i];
    if (!e.is_object() || !e.contains("method") || !e["method"].is_string())
      ctx.Expected(ep, "an entry {\"ref\": \"id\", \"component\": \"Type\", \"method\": \"Name\"}", e);
    Json refPart = Json::object();
    // Removes the two keys that belong to the callback, since ParseRefSpec would report them as
    // unexpected.
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "method" && it.key() != "arg") refPart[it.key()] = it.value();
    RefSpec refSpec = ParseRefSpec(refPart, ctx, ep);
    std::string method = e["method"].get<std::string>();
    // A missing "arg" and an explicit null are treated alike: the entry keeps its default
    // argument.
    Json arg = e.contains("arg") ? e["arg"] : Json();
    ctx.Defer([&out, refSpec, method, arg, &ctx, ep] {
      GameObject* g = ResolveRefObject(refSpec, ctx, ep);
      // Without "component" the operation is looked up on the game object itself.
      Object* target = g;
      if (!refSpec.component.empty())
        target = ResolveRefComponent(
            *g, refSpec, ctx, ep, [](Component*) { return true; }, refSpec.component.c_str());
      const TypeInfo* t = TypeRegistry::Get().Of(*target);
      const OpInfo* op = t ? t->FindOp(method) : nullptr;
      if (!op) ctx.Fail(ep + "/method", "no operation '" + method + "' on " + (t ? t->name : "this object"));
      CallbackList::Entry entry;
      entry.target = Ref<Object>(target);
      entry.invoker = &InvokeDataOp;
      // The entry keeps a pointer to the type's own operation record, so that record must outlive
      // the list. Together with fromData it lets WriteCallbacks cast op back to OpInfo.
      entry.op = op;
      entry.fromData = true;
      if (!arg.is_null()) {
        // The argument's form must fit the operation's parameter: a word where a number is
        // wanted would otherwise arrive as 0.
        const bool numeric = op->arg == ArgKind::Bool || op->arg == ArgKind::Int || op->arg == ArgKind::Float;
        if (numeric && !arg.is_number() && !arg.is_boolean())
          ctx.Expected(ep + "/arg", op->arg == ArgKind::Bool ? "a boolean" : "a number", arg);
        if (op->arg == ArgKind::String && !arg.is_string()) ctx.Expected(ep + "/arg", "a string", arg);
        if (arg.is_boolean())
          entry.arg = arg.get<bool>();
        else if (arg.is_number_integer() && op->arg != ArgKind::Float) {
          int n = 0;
          // Going through ReadValue applies the range check of int, so 3000000000 is reported and
          // not cut down.
          ReadValue(KindOf<int>::Get(), &n, arg, ctx, ep + "/arg");
          entry.arg = n;
        } else if (arg.is_number()) {
          float f = 0;
          ReadValue(KindOf<float>::Get(), &f, arg, ctx, ep + "/arg");
          entry.arg = f;
        } else if (arg.is_string())
          entry.arg = arg.get<std::string>();
        else
          ctx.Expected(ep + "/arg", "a boolean, number or string", arg);
      }
      out.AddEntry(std::move(entry));
    });
  }
}

Json WriteCallbacks(const CallbackList& l, WriteContext& ctx) {
  Json a = Json::array();
  for (const auto& e : l.Entries()) {
    if (!e.fromData) {
      // Entries added by code have no operation name to write, so they are just marked. Testing
      // fromData first also protects the cast of op below, which holds for data entries.
      a.push_back(Json{{"code", true}, {"target", WriteObjectRef(e.target.get(), ctx)}});
      continue;
    }
    Object* t = e.target.get();
    Json r = WriteObjectRef(t, ctx);
    // An entry whose target is gone is left out. Past this line t is not null.
    if (r.is_null()) continue;
    if (dynamic_cast<Component*>(t)) r["component"] = TypeNameOf(*t);
    r["method"] = static_cast<const OpInfo*>(e.op)->name;
    // The argument holds one type at a time, so at most one of these tests succeeds; when none
    // does, "arg" is left out, which reads back as no argument.
    if (auto* b = std::get_if<bool>(&e.arg)) r["arg"] = *b;
    if (auto* i = std::get_if<int>(&e.arg)) r["arg"] = *i;
    if (auto* f = std::get_if<float>(&e.arg)) r["arg"] = *f;
    if (auto* s = std::get_if<std::string>(&e.arg)) r["arg"] = *s;
    a.push_back(r);
  }
  return a;
}

}  // namespace

}  // namespace stomp
