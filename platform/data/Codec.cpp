#include "platform/data/Codec.h"

#include "platform/data/Content.h"
#include "platform/data/Reflect.h"
#include "platform/scene/Engine.h"

namespace stomp {

std::string WholeRangeText(long long min, uint64_t max) {
  std::string s = "a whole number in ";
  s += std::to_string(min);
  s += "..";
  s += std::to_string(max);
  return s;
}

void ReadFloats(float* out, int minCount, int maxCount, const Json& j, ReadContext& ctx, const std::string& ptr,
                const char* expected) {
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

void Codec<Quaternion>::Read(Quaternion& q, const Json& j, ReadContext& c, const std::string& p) {
  float v[4] = {0, 0, 0, 1};
  ReadFloats(v, 3, 4, j, c, p, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
  q = j.size() == 3 ? Quaternion::Euler(v[0], v[1], v[2]) : Quaternion{v[0], v[1], v[2], v[3]}.Normalized();
}

Json Codec<Quaternion>::Write(const Quaternion& q, WriteContext&) {
  Vector3 e = q.EulerAngles();
  return Json::array({e.x, e.y, e.z});
}

void Codec<Color>::Read(Color& v, const Json& j, ReadContext& c, const std::string& p) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    bool ok = !s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9);
    for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    if (!ok) c.Expected(p, "a colour \"#rrggbb\" or \"#rrggbbaa\"", j);
    uint32_t x = static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
    v = Color::FromHex(s.size() == 7 ? (x << 8) | 0xffu : x);
    return;
  }
  float f[4] = {0, 0, 0, 1};
  ReadFloats(f, 3, 4, j, c, p, "a colour [r, g, b] or [r, g, b, a]");
  v = {f[0], f[1], f[2], f[3]};
}

// [SECTION] references

RefSpec ParseRefSpec(const Json& j, ReadContext& ctx, const std::string& ptr) {
  RefSpec s;
  if (!j.is_object()) ctx.Expected(ptr, "a reference {\"ref\": \"id\"} or null", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "ref" && it->is_string())
      s.id = it->get<std::string>();
    else if (k == "instance" && it->is_number_integer())
      s.instance = it->get<long long>();
    else if (k == "component" && it->is_string())
      s.component = it->get<std::string>();
    else if (k == "id" || k == "path")
      continue;  // a dump's reference, read back as its "ref"
    else
      ctx.Fail(ptr + "/" + k, "unexpected key '" + k + "' in a reference");
  }
  if (s.id.empty() && s.instance == 0) ctx.Expected(ptr, "a reference {\"ref\": \"id\"} or null", j);
  return s;
}

GameObject* ResolveRefObject(const RefSpec& s, ReadContext& ctx, const std::string& ptr) {
  if (s.instance != 0) {
    GameObject* g = ctx.engine ? ctx.engine->FindByInstanceID(s.instance) : nullptr;
    if (!g) ctx.Fail(ptr, "the referenced object no longer exists");
    return g;
  }
  auto it = ctx.ids.find(s.id);
  if (it == ctx.ids.end()) ctx.Fail(ptr, "dangling reference: no object with id \"" + s.id + "\" in this file");
  return it->second;
}

Component* ResolveRefComponent(GameObject& g, const RefSpec& s, ReadContext& ctx, const std::string& ptr,
                               bool (*accept)(Component*), const char* wanted) {
  const TypeInfo* named = nullptr;
  if (!s.component.empty()) {
    named = TypeRegistry::Get().Find(s.component);
    if (!named) ctx.Fail(ptr + "/component", "unknown component type '" + s.component + "'");
  }
  for (const auto& c : g.components()) {
    if (named) {
      const TypeInfo* t = TypeRegistry::Get().Of(*c);
      if (!t || !t->IsA(named)) continue;
    }
    if (accept(c.get())) return c.get();
  }
  std::string what = named ? s.component : std::string(wanted);
  ctx.Fail(ptr,
           "object \"" + (s.id.empty() ? g.name : s.id) + "\" has no component of the expected type (" + what + ")");
}

Json WriteObjectRef(const Object* o, WriteContext& ctx) {
  if (!o) return nullptr;
  const GameObject* g = dynamic_cast<const GameObject*>(o);
  const Component* c = dynamic_cast<const Component*>(o);
  if (!g && c) g = c->gameObject();
  if (!g) return nullptr;
  Json r = Json::object();
  if (ctx.mode == WriteMode::Dump) {
    r["id"] = g->GetInstanceID();
    r["path"] = g->transform()->Path();
    return r;
  }
  auto it = ctx.inside.find(g);
  if (it != ctx.inside.end())
    r["ref"] = it->second;
  else
    r["instance"] = g->GetInstanceID();
  if (c) r["component"] = TypeNameOf(*c);
  return r;
}

// [SECTION] templates and assets

void Codec<Prefab>::Read(Prefab& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  out = Prefab{};
  if (j.is_null()) return;
  if (j.is_object() && j.contains("template")) {
    if (!j["template"].is_string()) ctx.Expected(ptr + "/template", "a path string", j["template"]);
    if (!ctx.content) ctx.Fail(ptr, "templates cannot be loaded here");
    auto t = ctx.content->LoadTemplate(j["template"].get<std::string>(), ctx.file, ptr + "/template");
    if (ctx.compile && ctx.engine) ctx.content->Compile(*t, *ctx.engine);
    out.tmpl = std::move(t);
    return;
  }
  if (j.is_object() && j.contains("liveTemplate") && ctx.liveTemplates) {
    if (!j["liveTemplate"].is_number_integer())
      ctx.Expected(ptr + "/liveTemplate", "a whole number", j["liveTemplate"]);
    auto it = ctx.liveTemplates->find(j["liveTemplate"].get<long long>());
    if (it != ctx.liveTemplates->end()) out.tmpl = it->second;
    return;
  }
  Codec<Ref<GameObject>>::Read(out.live, j, ctx, ptr);
}

Json Codec<Prefab>::Write(const Prefab& p, WriteContext& ctx) {
  if (p.tmpl) {
    if (!p.tmpl->path().empty()) return Json{{"template", p.tmpl->path()}};
    if (ctx.liveTemplates) {
      (*ctx.liveTemplates)[p.tmpl->GetInstanceID()] = p.tmpl;
      return Json{{"liveTemplate", p.tmpl->GetInstanceID()}};
    }
    return nullptr;
  }
  return WriteObjectRef(p.live.get(), ctx);
}

std::shared_ptr<Asset> ReadAssetValue(const Json& j, ReadContext& ctx, const std::string& ptr,
                                      const std::type_info& wanted) {
  const TypeInfo* want = TypeRegistry::Get().Of(wanted);
  if (j.is_null()) return nullptr;
  if (!j.is_object()) ctx.Expected(ptr, "an asset {\"asset\": \"path\"}, an inline asset or null", j);
  if (j.contains("liveAsset") && ctx.liveAssets) {
    if (!j["liveAsset"].is_number_integer()) ctx.Expected(ptr + "/liveAsset", "a whole number", j["liveAsset"]);
    auto it = ctx.liveAssets->find(j["liveAsset"].get<long long>());
    return it == ctx.liveAssets->end() ? nullptr : it->second;
  }
  std::shared_ptr<Asset> a;
  if (j.contains("asset")) {
    if (!j["asset"].is_string()) ctx.Expected(ptr + "/asset", "a path string", j["asset"]);
    if (!ctx.content) ctx.Fail(ptr, "assets cannot be loaded here");
    a = ctx.content->LoadAsset(j["asset"].get<std::string>(), want, ctx.file, ptr + "/asset");
  } else {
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
  if (a && want && (!got || !got->IsA(want)))
    ctx.Fail(ptr, "expected an asset of type " + want->name + ", got " + (got ? got->name : "?"));
  return a;
}

Json WriteAssetValue(const std::shared_ptr<Asset>& a, WriteContext& ctx) {
  if (!a) return nullptr;
  if (ctx.mode == WriteMode::Clone) {
    if (ctx.liveAssets) (*ctx.liveAssets)[a->GetInstanceID()] = a;
    return Json{{"liveAsset", a->GetInstanceID()}};
  }
  if (!a->assetPath.empty()) return Json{{"asset", a->assetPath}};
  Json o = Json::object();
  const TypeInfo* t = TypeRegistry::Get().Of(*a);
  o["type"] = t ? t->name : "?";
  if (t)
    for (const FieldInfo* f : t->AllFields()) o[f->name] = f->write(*a, ctx);
  return o;
}

// [SECTION] callback lists

void Codec<CallbackList>::Read(CallbackList& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  out.Clear();
  if (j.is_null()) return;
  if (!j.is_array()) ctx.Expected(ptr, "an array of {\"ref\", \"method\"} entries", j);
  for (size_t i = 0; i < j.size(); ++i) {
    std::string ep = ptr + "/" + std::to_string(i);
    const Json& e = j[i];
    if (!e.is_object() || !e.contains("method") || !e["method"].is_string())
      ctx.Expected(ep, "an entry {\"ref\": \"id\", \"component\": \"Type\", \"method\": \"Name\"}", e);
    Json refPart = Json::object();
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "method" && it.key() != "arg") refPart[it.key()] = it.value();
    RefSpec refSpec = ParseRefSpec(refPart, ctx, ep);
    std::string method = e["method"].get<std::string>();
    Json arg = e.contains("arg") ? e["arg"] : Json();
    ctx.Defer([&out, refSpec, method, arg, &ctx, ep] {
      GameObject* g = ResolveRefObject(refSpec, ctx, ep);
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
      entry.op = op;
      entry.fromData = true;
      if (!arg.is_null()) {
        if (arg.is_boolean())
          entry.arg = arg.get<bool>();
        else if (arg.is_number_integer() && op->arg != ArgKind::Float) {
          int n = 0;
          Codec<int>::Read(n, arg, ctx, ep + "/arg");
          entry.arg = n;
        } else if (arg.is_number()) {
          float f = 0;
          Codec<float>::Read(f, arg, ctx, ep + "/arg");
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

Json Codec<CallbackList>::Write(const CallbackList& l, WriteContext& ctx) {
  Json a = Json::array();
  for (const auto& e : l.Entries()) {
    if (!e.fromData) {
      if (ctx.mode == WriteMode::Dump)
        a.push_back(Json{{"code", true}, {"target", WriteObjectRef(e.target.get(), ctx)}});
      continue;
    }
    Object* t = e.target.get();
    Json r = WriteObjectRef(t, ctx);
    if (r.is_null()) continue;
    if (ctx.mode == WriteMode::Dump && dynamic_cast<Component*>(t)) r["component"] = TypeNameOf(*t);
    r["method"] = static_cast<const OpInfo*>(e.op)->name;
    if (auto* b = std::get_if<bool>(&e.arg)) r["arg"] = *b;
    if (auto* i = std::get_if<int>(&e.arg)) r["arg"] = *i;
    if (auto* f = std::get_if<float>(&e.arg)) r["arg"] = *f;
    if (auto* s = std::get_if<std::string>(&e.arg)) r["arg"] = *s;
    a.push_back(r);
  }
  return a;
}

}  // namespace stomp
