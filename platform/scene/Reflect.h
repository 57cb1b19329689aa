// Reflection of component and asset types: their fields (designer-set and stored ones,
// read from level data, copied by cloning) and private run-time state (dumped only), and
// the operations that level data, messages and delayed calls invoke by name.
//
//   // CarCon.h:   static void Reflect(stomp::TypeBuilder<CarCon>& r);
//   // CarCon.cpp:
//   STOMP_REGISTER(CarCon);
//   void CarCon::Reflect(TypeBuilder<CarCon>& r) {
//     r.Base<Things>();
//     r.Field("speed", &CarCon::speed);      // designer-set or stored
//     r.State("isStop", &CarCon::isStop);    // run-time state, dump only
//     r.Op("Fly", &CarCon::Fly);
//   }
#pragma once

#include <atomic>
#include <cassert>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/InlineFn.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/Copy.h"
#include "platform/scene/Kind.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class GameObject;

enum class ArgKind { None, Bool, Int, Float, String, Object };

struct FieldInfo {
  std::string name;
  bool serialised = true;          // false: private run-time state, dumped only: not read, not cloned
  const DataKind* kind = nullptr;  // the form level data writes it in (Kind.h)
  // The field's storage in an object of the type (read and written there by the data layer).
  InlineFn<void*(Object&)> at;
  // A property (no storage of its own): its value fetched into a temporary that `fn` sees,
  // and for `update` stored back afterwards.
  InlineFn<void(Object&, FnRef<void(void*)> fn)> update;
  InlineFn<void(const Object&, FnRef<void(const void*)> fn)> view;
  // Copies the value from another object of the type (clones; empty for run-time state).
  InlineFn<void(Object& dst, const Object& src, const CopyContext&)> copy;

  // Runs `fn` on the value of the field in `o` (stored back for a property).
  void Update(Object& o, FnRef<void(void*)> fn) const {
    if (at)
      fn(at(o));
    else if (update)
      update(o, fn);
  }
  void View(const Object& o, FnRef<void(const void*)> fn) const {
    if (at)
      fn(at(const_cast<Object&>(o)));
    else if (view)
      view(o, fn);
  }
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  InlineFn<void(Object&, const Value&)> call;
};

class TypeInfo {
 public:
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  bool isComponent = false;
  bool isAsset = false;
  Component* (*addTo)(GameObject&) = nullptr;    // components
  std::shared_ptr<Asset> (*create)() = nullptr;  // assets
  std::vector<FieldInfo> fields;
  std::deque<OpInfo> ops;  // deque: stable addresses, callback entries point at them
  // Resources (Engine::LoadResource) the type's code asks for by name; the project checker
  // requires them of every project that uses the type.
  std::vector<std::string> resourcesLookedUp;
  // A service (see ServiceObject.h): the resource its object is made from.
  std::string serviceResource;

  const TypeInfo* base() const;
  // Own and inherited, base first.
  std::vector<const FieldInfo*> AllFields() const;
  const FieldInfo* FindField(const std::string& n) const;
  const OpInfo* FindOp(const std::string& n) const;
  bool IsA(const TypeInfo* other) const;
  // Own and inherited fields a clone copies (those level data sets), base first; listed
  // on first use (by whichever engine's thread comes first).
  const std::vector<const FieldInfo*>& CopiedFields() const;

  // The builder's out-of-line steps (one call per registered member, kept out of the
  // registrations themselves): a new field of the given form, a new operation.
  FieldInfo& AddField(const char* fieldName, const DataKind& kind, bool serialised);
  void AddOp(const char* opName, ArgKind arg, const InlineFn<void(Object&, const Value&)>& call);

 private:
  mutable std::vector<const FieldInfo*> copied_;
  mutable std::atomic<bool> copiedKnown_{false};
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  template <class T>
  bool Register(const char* name, void (*reflect)(TypeBuilder<T>&));
  const TypeInfo* Find(const std::string& name) const;
  // Every registered type, by name.
  std::vector<const TypeInfo*> All() const;
  const TypeInfo* Of(const std::type_info& t) const;
  const TypeInfo* Of(std::type_index t) const;
  const TypeInfo* Of(const Object& o) const { return Of(typeid(o)); }
  template <class T>
  const TypeInfo* Of() const {
    return Of(typeid(T));
  }

 private:
  TypeInfo& Make(const char* name, std::type_index t);
  std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// Calls the reflected operation `name` of the object's type (or a base); false when absent.
bool CallOperation(Object& target, const std::string& name, const Value& arg);
// The invoker of data entries of callback lists (op points to an OpInfo).
void InvokeDataOp(Object* target, const void* op, const Value& arg);
// Name of an object's dynamic type, or "?" when unregistered.
std::string TypeNameOf(const Object& o);
// The value of a number field (Int, Float, or an enum without names) of `o`; false for a
// field of another form.
bool NumberFieldValue(const FieldInfo& f, const Object& o, double& out);

// [SECTION] argument conversion

// An object argument as the operation's parameter type: the object itself when it has that
// type, else the matching component of the same object (a message may carry a transform
// where a game object is wanted, or the reverse); null when neither fits.
template <class P>
P* ObjectArg(Object* o) {
  if (!o) return nullptr;
  if (auto* p = dynamic_cast<P*>(o)) return p;
  if constexpr (std::is_same_v<std::remove_cv_t<P>, GameObject>) {
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
  } else if constexpr (std::is_base_of_v<Component, P>) {
    if (auto* g = dynamic_cast<GameObject*>(o)) return g->GetComponent<P>();
    if (auto* c = dynamic_cast<Component*>(o)) return c->GetComponent<P>();
  }
  return nullptr;
}

// Returns by value: for a `const std::string&` parameter a returned reference would dangle
// whenever the argument is not a string.
template <class A>
std::decay_t<A> ArgFromValue(const Value& v) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    return false;
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    if (auto* i = std::get_if<int>(&v)) return static_cast<D>(*i);
    if (auto* f = std::get_if<float>(&v)) return static_cast<D>(*f);
    if (auto* b = std::get_if<bool>(&v)) return static_cast<D>(*b ? 1 : 0);
    return D{};
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* f = std::get_if<float>(&v)) return static_cast<D>(*f);
    if (auto* i = std::get_if<int>(&v)) return static_cast<D>(*i);
    return D{};
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
  } else if constexpr (std::is_pointer_v<D>) {
    using P = std::remove_pointer_t<D>;
    Object* o = nullptr;
    if (auto* p = std::get_if<Object*>(&v)) o = *p;
    return ObjectArg<P>(o);
  } else {
    static_assert(sizeof(D) == 0, "unsupported operation argument type");
  }
}

template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
    return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>)
    return ArgKind::String;
  else
    return ArgKind::Object;
}

// [SECTION] builder

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = typeid(B);
    return *this;
  }

  template <class F, class C>
  TypeBuilder& Field(const char* name, F C::*member) {
    Member(name, member, true).copy = [member](Object& d, const Object& s, const CopyContext& ctx) {
      Copier<F>::Copy(static_cast<T&>(d).*member, static_cast<const T&>(s).*member, ctx);
    };
    return *this;
  }

  // The type's code asks for resource `name` by name.
  TypeBuilder& LooksUp(const char* name) {
    info_.resourcesLookedUp.emplace_back(name);
    return *this;
  }
  // The type is a service made from resource `name` (which must carry the type).
  TypeBuilder& ServiceResource(const char* name) {
    info_.serviceResource = name;
    return *this;
  }

  template <class F, class C>
  TypeBuilder& State(const char* name, F C::*member) {
    Member(name, member, false);
    return *this;
  }

  // A value read and written through accessors (a property rather than a field); without a
  // setter it is run-time state.
  template <class F>
  TypeBuilder& Property(const char* name, F (*get)(const T&), void (*set)(T&, const F&), bool serialised = true) {
    FieldInfo& f = info_.AddField(name, KindOf<F>::Get(), serialised && set);
    f.view = [get](const Object& o, FnRef<void(const void*)> fn) {
      const F v = get(static_cast<const T&>(o));
      fn(&v);
    };
    if (set) {
      f.update = [get, set](Object& o, FnRef<void(void*)> fn) {
        F v = get(static_cast<T&>(o));
        fn(&v);
        set(static_cast<T&>(o), v);
      };
      f.copy = [get, set](Object& d, const Object& s, const CopyContext& ctx) {
        F v = get(static_cast<T&>(d));
        Copier<F>::Copy(v, get(static_cast<const T&>(s)), ctx);
        set(static_cast<T&>(d), v);
      };
    }
    return *this;
  }

  template <class R, class C>
  TypeBuilder& Op(const char* name, R (C::*method)()) {
    return AddOp(name, ArgKind::None, [method](Object& o, const Value&) { (static_cast<T&>(o).*method)(); });
  }
  template <class R, class C>
  TypeBuilder& Op(const char* name, R (C::*method)() const) {
    return AddOp(name, ArgKind::None, [method](Object& o, const Value&) { (static_cast<T&>(o).*method)(); });
  }
  template <class R, class C, class A>
  TypeBuilder& Op(const char* name, R (C::*method)(A)) {
    return AddOp(name, ArgKindOf<A>(),
                 [method](Object& o, const Value& v) { (static_cast<T&>(o).*method)(ArgFromValue<A>(v)); });
  }
  // A free function as an operation (for overloaded members or adapters).
  TypeBuilder& OpFn(const char* name, ArgKind kind, void (*fn)(T&, const Value&)) {
    return AddOp(name, kind, [fn](Object& o, const Value& v) { fn(static_cast<T&>(o), v); });
  }

 private:
  // A member field: read and written in place (a copy is added by Field only).
  template <class F, class C>
  FieldInfo& Member(const char* name, F C::*member, bool serialised) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo& f = info_.AddField(name, KindOf<F>::Get(), serialised);
    f.at = [member](Object& o) -> void* { return &(static_cast<T&>(o).*member); };
    return f;
  }
  TypeBuilder& AddOp(const char* name, ArgKind kind, const InlineFn<void(Object&, const Value&)>& fn) {
    info_.AddOp(name, kind, fn);
    return *this;
  }
  TypeInfo& info_;
};

template <class T>
bool TypeRegistry::Register(const char* name, void (*reflect)(TypeBuilder<T>&)) {
  TypeInfo& info = Make(name, typeid(T));
  if constexpr (std::is_base_of_v<Component, T>) {
    info.isComponent = true;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.addTo = [](GameObject& g) -> Component* {
        return g.AddComponent(std::make_unique<T>(), HookMaskOf<T>(), ComponentTypeId<T>());
      };
  } else if constexpr (std::is_base_of_v<Asset, T>) {
    info.isAsset = true;
    if constexpr (!std::is_abstract_v<T>)
      info.create = []() -> std::shared_ptr<Asset> { return std::make_shared<T>(); };
  }
  TypeBuilder<T> b(info);
  if (reflect) reflect(b);
  // A component's level data uses "type" and "enabled" itself; a field read from level data
  // may not take them (run-time state may: the dump keeps fields apart).
  if (info.isComponent)
    for ([[maybe_unused]] const auto& f : info.fields)
      assert((!f.serialised || (f.name != "type" && f.name != "enabled")) &&
             "component fields read from level data may not be named \"type\" or \"enabled\"");
  return true;
}

}  // namespace stomp

#define STOMP_REGISTER_CONCAT2(a, b) a##b
#define STOMP_REGISTER_CONCAT(a, b) STOMP_REGISTER_CONCAT2(a, b)
// Registers T under its own name with its static Reflect function.
#define STOMP_REGISTER(T)                                                                    \
  static const bool STOMP_REGISTER_CONCAT(stomp_registered_, __COUNTER__) [[maybe_unused]] = \
      ::stomp::TypeRegistry::Get().Register<T>(#T, &T::Reflect)
