/*
 * Keeps the registry of reflected types and answers lookups by name or by C++ type. Registration
 * runs during static initialisation: Make creates a type's entry, and AddField and AddOp fill it.
 * Later queries start at an object's dynamic type and follow base links, so inherited fields and
 * operations are found without being copied into each type.
 */
#include "platform/scene/Reflect.h"

#include <mutex>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace stomp {

// A function-local static is built on first use, so registrations in other source files may run in
// any order.
TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry r;
  return r;
}

TypeInfo& TypeRegistry::Make(const char* name, std::type_index t) {
  auto& slot = byName_[name];
  // A repeated name reuses its TypeInfo, so pointers already handed out stay valid.
  if (!slot) slot = std::make_unique<TypeInfo>();
  slot->name = name;
  slot->type = t;
  byType_[t] = slot.get();
  return *slot;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [n, t] : byName_) out.push_back(t.get());
  return out;
}

const TypeInfo* TypeRegistry::Of(const std::type_info& t) const { return Of(std::type_index(t)); }

const TypeInfo* TypeRegistry::Of(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

FieldInfo& TypeInfo::AddField(const char* fieldName, const DataKind& kind, bool serialised) {
  // The returned reference lasts only until the next AddField, which may reallocate the vector;
  // finish filling one field before adding another.
  FieldInfo& f = fields.emplace_back();
  f.name = fieldName;
  f.kind = &kind;
  f.serialised = serialised;
  return f;
}

void TypeInfo::AddOp(const char* opName, ArgKind arg, const InlineFn<void(Object&, const Value&)>& call) {
  ops.push_back(OpInfo{opName, arg, call});
}

const TypeInfo* TypeInfo::base() const {
  // void marks a type that declared no base. The link is resolved on each call, so a type may
  // register before its base; an unregistered base ends the chain.
  if (baseType == std::type_index(typeid(void))) return nullptr;
  return TypeRegistry::Get().Of(baseType);
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  if (const TypeInfo* b = base()) out = b->AllFields();
  for (const auto& f : fields) out.push_back(&f);
  return out;
}

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  // The most derived type is searched first, so its field hides a base field of the same name,
  // while AllFields lists both.
  for (const TypeInfo* t = this; t; t = t->base())
    for (const auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (const auto& o : t->ops)
      if (o.name == n) return &o;
  return nullptr;
}

const std::vector<const FieldInfo*>& TypeInfo::CopiedFields() const {
  // The acquire load pairs with the release store below: a thread that sees true also sees the
  // finished list and skips the lock.
  if (!copiedKnown_.load(std::memory_order_acquire)) {
    static std::mutex listing;
    std::lock_guard hold(listing);
    // Another thread may have built the list while this one waited; filling it again would
    // duplicate every entry.
    if (!copiedKnown_.load(std::memory_order_relaxed)) {
      for (const FieldInfo* f : AllFields())
        if (f->serialised && f->copy) copied_.push_back(f);
      copiedKnown_.store(true, std::memory_order_release);
    }
  }
  return copied_;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == other) return true;
  return false;
}

bool CallOperation(Object& target, const std::string& name, const Value& arg) {
  // The exact dynamic type must be registered: an unregistered subclass gives false even if its
  // base has the operation.
  const TypeInfo* t = TypeRegistry::Get().Of(target);
  const OpInfo* op = t ? t->FindOp(name) : nullptr;
  if (!op) return false;
  op->call(target, arg);
  return true;
}

void InvokeDataOp(Object* target, const void* op, const Value& arg) {
  static_cast<const OpInfo*>(op)->call(*target, arg);
}

std::string TypeNameOf(const Object& o) {
  const TypeInfo* t = TypeRegistry::Get().Of(o);
  return t ? t->name : "?";
}

bool NumberFieldValue(const FieldInfo& f, const Object& o, double& out) {
  const DataKind& k = *f.kind;
  if ((k.tag != DataKind::Tag::Float && k.tag != DataKind::Tag::Int) || k.bytes == 0) return false;
  // A property's value is a temporary that lives only during the callback, so it is converted
  // inside.
  f.View(o, [&](const void* v) {
    if (k.tag == DataKind::Tag::Float)
      out = LoadFloat(k, v);
    else
      out = k.isSigned ? static_cast<double>(LoadSigned(k, v)) : static_cast<double>(LoadUnsigned(k, v));
  });
  return true;
}

// Built-in types that level data can call into.
struct BuiltinTypes {
  static void ReflectGameObject(TypeBuilder<GameObject>& r) { r.Op("SetActive", &GameObject::SetActive); }
  static void ReflectComponent(TypeBuilder<Component>& r) { r.Op("SetEnabled", &Component::SetEnabled); }
  static void ReflectTransform(TypeBuilder<Transform>& r) { r.Base<Component>(); }
};
static const bool g_builtins [[maybe_unused]] =
    TypeRegistry::Get().Register<GameObject>("GameObject", &BuiltinTypes::ReflectGameObject) &&
    TypeRegistry::Get().Register<Component>("Component", &BuiltinTypes::ReflectComponent) &&
    TypeRegistry::Get().Register<Transform>("Transform", &BuiltinTypes::ReflectTransform);

}  // namespace stomp
