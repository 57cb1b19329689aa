/*
 * Turns a JSON object into a GameObject under construction and recurses for what hangs below it.
 * Read checks the keys, gets the object from a file loader, a template or a plain creation, then
 * applies the remaining keys, so those beside "template" land on top of what the template set.
 * ReadComponent adds one component and fills its fields through reflection. The recursion shares
 * depth_ and building_, which must be back at their old values when a call ends, by return or by
 * throw. Fixups are run here for templates; those of the caller's ctx are left to the caller.
 */
#include "platform/data/ObjectReader.h"

#include <algorithm>

#include "platform/data/Codec.h"
#include "platform/data/Content.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

namespace {
// Counts one level of objects (children and template instances) while building one.
struct DepthGuard {
  // Counts before Read makes its depth check, so the destructor takes the level off again even
  // when that check throws.
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  int& depth;
};

// Read refuses a key that is not listed here, so a new key needs an entry as well as the code that
// reads it.
const char* kObjectKeys[] = {"id",       "name",  "tag",        "layer",    "active",   "position",
                             "rotation", "scale", "components", "children", "template", "generated"};
}  // namespace

// saved_ starts empty, so the swap both keeps the outer chain and clears building_. The path is
// then the first link, which lets a template that names itself be caught at once.
ObjectReader::ApartScope::ApartScope(ObjectReader& r, const std::string& path) : reader_(r), savedDepth_(r.depth_) {
  saved_.swap(reader_.building_);
  reader_.building_.push_back(path);
  reader_.depth_ = 0;
}

// Puts back the chain and depth of the outer read; nested scopes must therefore end in reverse
// order.
ObjectReader::ApartScope::~ApartScope() {
  reader_.building_.swap(saved_);
  reader_.depth_ = savedDepth_;
}

GameObject* ObjectReader::Read(Engine& engine, const Json& j, ReadContext& ctx, const std::string& ptr,
                               Transform* parent) {
  if (!j.is_object()) ctx.Expected(ptr, "an object", j);
  DepthGuard guard(depth_);
  if (depth_ > kMaxObjectDepth)
    ctx.Fail(ptr, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  // Keys are checked before anything is created, so a misspelt key fails with nothing to undo.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kObjectKeys) known = known || it.key() == k;
    if (!known && it.key() == "include")
      ctx.Fail(ptr + "/include", "parts are included only in a scene's objects and their children");
    if (!known) ctx.Fail(ptr + "/" + it.key(), "unknown key '" + it.key() + "' of an object");
  }
  if (j.contains("generated") && !j["generated"].is_string())
    ctx.Expected(ptr + "/generated", "the name of the tool that wrote the file", j["generated"]);
  GameObject* g = nullptr;
  // A "template" that is not a string skips this branch and is reported by the next one.
  if (j.contains("template") && j["template"].is_string() && Content::FileLoaderOf(j["template"].get<std::string>())) {
    // A file of its own reader placed like a template (a model: its node hierarchy).
    const std::string& rel = j["template"].get<std::string>();
    Written at = ctx.Where(ptr + "/template");
    g = content_.LoadFileAsset(rel, at.file, at.pointer)->BuildHierarchy(engine, parent);
    if (!g) ctx.Fail(ptr + "/template", "\"" + rel + "\" holds no objects to place");
  } else if (j.contains("template")) {
    // An instance of a template file placed here; keys beside it override the template's.
    if (!j["template"].is_string()) ctx.Expected(ptr + "/template", "a path string", j["template"]);
    Written at = ctx.Where(ptr + "/template");
    auto t = content_.LoadTemplate(j["template"].get<std::string>(), at.file, at.pointer);
    // Compares the loaded template's path with those still being built. With building_ holding a
    // and b, a template a named inside b fails with the chain "a -> b -> a".
    if (std::find(building_.begin(), building_.end(), t->path()) != building_.end()) {
      std::string chain;
      for (const std::string& b : building_) chain += b + " -> ";
      ctx.Fail(ptr + "/template", "template \"" + t->path() + "\" includes itself (" + chain + t->path() + ")");
    }
    building_.push_back(t->path());
    // The template is read with a context of its own, so its ids go into inner.ids and do not
    // clash with the ids of the file that places it.
    ReadContext inner = content_.Reader(ctx.purpose, t->path(), &engine);
    try {
      g = Read(engine, t->json(), inner, "", parent);
      inner.RunFixups();
    } catch (...) {
      // g is set here only if Read returned and RunFixups threw; when Read itself throws, it has
      // already discarded its object.
      if (g) engine.DiscardUnderConstruction(g);
      // The path must come off on failure too, or a later use of the same template would look like
      // a cycle.
      building_.pop_back();
      throw;
    }
    building_.pop_back();
  } else {
    std::string name = "GameObject";
    if (j.contains("name")) Codec<std::string>::Read(name, j["name"], ctx, ptr + "/name");
    g = engine.CreateUnderConstruction(name, parent);
  }
  // From here g exists in the engine, so a throw from any key, component or child has to discard
  // it before going on.
  try {
    // A plain object got its name at creation; this is for an instance, whose name came from the
    // template.
    if (j.contains("template") && j.contains("name")) Codec<std::string>::Read(g->name, j["name"], ctx, ptr + "/name");
    if (j.contains("id")) {
      std::string id;
      Codec<std::string>::Read(id, j["id"], ctx, ptr + "/id");
      // emplace leaves an existing entry alone and reports false, which is how a second use of an
      // id is noticed.
      if (!ctx.ids.emplace(id, g).second) ctx.Fail(ptr + "/id", "duplicate id \"" + id + "\"");
    }
    if (j.contains("tag")) {
      Codec<std::string>::Read(g->tag, j["tag"], ctx, ptr + "/tag");
      const auto& tags = engine.settings.tags;
      if (std::find(tags.begin(), tags.end(), g->tag) == tags.end())
        ctx.Fail(ptr + "/tag", "unknown tag \"" + g->tag + "\" (project.json lists the tags)");
    }
    if (j.contains("layer")) {
      const Json& l = j["layer"];
      // The range is tested as long long before the cast to int, so a huge number cannot wrap into
      // a valid layer: 31 is taken, 32 falls through to the error.
      if (l.is_number_integer() && l.get<long long>() >= 0 && l.get<long long>() < 32)
        g->layer = static_cast<int>(l.get<long long>());
      else if (l.is_string() && engine.LayerFromName(l.get<std::string>()) >= 0)
        g->layer = engine.LayerFromName(l.get<std::string>());
      else
        ctx.Expected(ptr + "/layer", "a layer name of project.json or a number 0..31", l);
    }
    if (j.contains("active")) {
      bool a = true;
      Codec<bool>::Read(a, j["active"], ctx, ptr + "/active");
      g->SetActive(a);
    }
    Transform* t = g->transform();
    if (j.contains("position")) {
      Vector3 p;
      Codec<Vector3>::Read(p, j["position"], ctx, ptr + "/position");
      t->SetLocalPosition(p);
    }
    if (j.contains("rotation")) {
      Quaternion q;
      Codec<Quaternion>::Read(q, j["rotation"], ctx, ptr + "/rotation");
      t->SetLocalRotation(q);
    }
    if (j.contains("scale")) {
      Vector3 s;
      Codec<Vector3>::Read(s, j["scale"], ctx, ptr + "/scale");
      t->SetLocalScale(s);
    }
    if (j.contains("components")) {
      const Json& cs = j["components"];
      if (!cs.is_array()) ctx.Expected(ptr + "/components", "an array of components", cs);
      // On an instance these entries go through addTo as well; they are not matched with
      // components the template already added.
      for (size_t i = 0; i < cs.size(); ++i) ReadComponent(*g, cs[i], ctx, ptr + "/components/" + std::to_string(i));
    }
    if (j.contains("children")) {
      const Json& ch = j["children"];
      if (!ch.is_array()) ctx.Expected(ptr + "/children", "an array of objects", ch);
      // Children share ctx, so their ids must be unique across the whole file, not just among
      // siblings.
      for (size_t i = 0; i < ch.size(); ++i) Read(engine, ch[i], ctx, ptr + "/children/" + std::to_string(i), t);
    }
  } catch (...) {
    engine.DiscardUnderConstruction(g);
    throw;
  }
  return g;
}

// Relies on Fail and Expected not returning: t is used right after the checks. Cleaning up a
// half-filled component is left to Read, which discards the whole object.
void ObjectReader::ReadComponent(GameObject& g, const Json& j, ReadContext& ctx, const std::string& ptr) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    ctx.Expected(ptr, "a component {\"type\": \"Name\", ...fields}", j);
  std::string typeName = j["type"].get<std::string>();
  const TypeInfo* t = TypeRegistry::Get().Find(typeName);
  if (!t || !t->isComponent) ctx.Fail(ptr + "/type", "unknown component type '" + typeName + "'");
  if (!t->addTo) ctx.Fail(ptr + "/type", "component type '" + typeName + "' cannot be added from level data");
  Component* c = t->addTo(g);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    std::string fp = ptr + "/" + k;
    if (k == "type") continue;
    // Taken before the field lookup, so "enabled" is always the component's switch and never a
    // reflected field.
    if (k == "enabled") {
      bool on = true;
      Codec<bool>::Read(on, *it, ctx, fp);
      c->SetEnabled(on);
      continue;
    }
    const FieldInfo* f = t->FindField(k);
    if (!f) ctx.Fail(fp, "unknown field '" + k + "' of " + typeName);
    if (!f->serialised) ctx.Fail(fp, "field '" + k + "' of " + typeName + " is run-time state and cannot be set");
    ReadField(*f, *c, *it, ctx, fp);
  }
}

}  // namespace stomp
