/*
 * Builds the state dump as one JSON object. DumpState walks the hierarchy with an explicit stack
 * and has DumpObject render each object, then adds the log and finally the registered sections. A
 * section hands its value to a callback instead of returning it; RegisterDumpSection fits
 * functions that return plain Json into that scheme by registering them without a kind.
 */
#include "platform/data/Dump.h"

#include "platform/data/Codec.h"
#include "platform/scene/DumpSection.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

void RegisterDumpSection(const std::string& name, std::function<Json()> fn) {
  RegisterDumpValue(name, nullptr, [fn = std::move(fn)](const std::function<void(const void*)>& use) {
    // The value lives only until this call returns, so `use` must read it at once and not keep the
    // pointer.
    const Json value = fn();
    use(&value);
  });
}

Json DumpObject(const GameObject& g) {
  WriteContext ctx;
  const Transform* t = g.transform();
  Json o = Json::object();
  o["id"] = g.GetInstanceID();
  // A root has no parent and writes null here.
  o["parent"] = t->parent() ? Json(t->parent()->gameObject()->GetInstanceID()) : Json(nullptr);
  o["path"] = t->Path();
  o["name"] = g.name;
  o["tag"] = g.tag;
  o["layer"] = g.engine().LayerName(g.layer);
  o["activeSelf"] = g.activeSelf();
  o["activeInHierarchy"] = g.activeInHierarchy();
  o["position"] = Codec<Vector3>::Write(t->position(), ctx);
  o["rotation"] = Codec<Quaternion>::Write(t->rotation(), ctx);
  o["localPosition"] = Codec<Vector3>::Write(t->localPosition(), ctx);
  o["localScale"] = Codec<Vector3>::Write(t->localScale(), ctx);
  Json comps = Json::array();
  for (const auto& c : g.components()) {
    const TypeInfo* ti = TypeRegistry::Get().Of(*c);
    Json cj = Json::object();
    // A component whose type is not registered still appears, as "?" with an empty "fields"
    // object.
    cj["type"] = ti ? ti->name : "?";
    cj["enabled"] = c->enabled();
    Json fields = Json::object();
    if (ti)
      for (const FieldInfo* f : ti->AllFields()) fields[f->name] = WriteField(*f, *c, ctx);
    cj["fields"] = std::move(fields);
    comps.push_back(std::move(cj));
  }
  o["components"] = std::move(comps);
  return o;
}

Json DumpState(Engine& engine) {
  Json d = Json::object();
  d["frame"] = Time::frameCount();
  d["time"] = Time::time();
  d["unscaledTime"] = Time::unscaledTime();
  d["timeScale"] = Time::timeScale();
  d["scene"] = Json{{"name", engine.activeSceneName()}, {"index", engine.activeSceneIndex()}};
  // Hierarchy order: each root, then its children depth first.
  Json objects = Json::array();
  std::vector<const GameObject*> stack;
  auto roots = engine.RootObjects();
  // Pushed in reverse because the stack pops the last one first: roots A, B go in as B, A, so A
  // comes out first and its children are pushed above B.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    const GameObject* g = stack.back();
    stack.pop_back();
    objects.push_back(DumpObject(*g));
    const auto& kids = g->transform()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  d["objects"] = std::move(objects);
  Json log = Json::array();
  for (const auto& l : Log::Lines())
    log.push_back(Json{{"frame", l.frame}, {"level", LogLevelName(l.level)}, {"text", l.text}});
  d["log"] = std::move(log);
  // Empty defaults keep these keys present when no section supplies them. They must be set before
  // the sections run, since a section of the same name replaces the value.
  d["analytics"] = Json::array();
  d["haptics"] = Json::array();
  d["sounds"] = Json::array();
  WriteContext ctx;
  for (const DumpSectionEntry& s : DumpSections())
    s.produce([&](const void* v) { d[s.name] = s.kind ? WriteValue(*s.kind, v, ctx) : *static_cast<const Json*>(v); });
  return d;
}

}  // namespace stomp
