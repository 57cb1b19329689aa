/*
 * Builds the schema as a Json value from the type registry. Writer::Make collects the types that
 * data can create, writes the shared definitions, then one definition per type, and last the
 * dispatchers that choose a definition by "type". Kind turns a field's DataKind into a schema
 * fragment, calling itself for nested kinds, and Fields adds defaults read from a sample instance,
 * shortened by TidyNumbers. Definitions point to one another by name through DefRef, so they may
 * refer to ones not yet written, or to themselves. The types must be collected before the shared
 * definitions, which list the component names.
 */
#include "platform/data/Schema.h"
#include "platform/data/Codec.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

// Works on a copy and leaves whole numbers, strings, booleans and null as they are. Running it
// twice is harmless: the double 0.1 it produces is not exactly a float, so a second pass returns
// it untouched.
Json TidyNumbers(const Json& j) {
  if (j.is_number_float()) {
    double d = j.get<double>();
    float f = static_cast<float>(d);
    // A value that does not survive the trip through float was never a widened float, so
    // shortening it would lose digits.
    if (static_cast<double>(f) != d) return j;
    char buf[32];
#if defined(__cpp_lib_to_chars)
    // Given f rather than d, to_chars writes the fewest digits that identify the float; given d it
    // would write the long tail. A whole value such as 2.0 comes out as "2" and is parsed as an
    // integer, which JSON Schema treats as the same number.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return Json::parse(std::string(buf, r.ptr), nullptr, false, true);
#else
    // Standard libraries without a floating-point to_chars (the browser build's): the
    // fewest digits that read back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
      std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
      // Nine significant digits are enough for any finite float, so the loop ends with a matching
      // text in buf. 0.1f stops at one digit, while one third as a float needs eight: 0.33333334.
      if (std::strtof(buf, nullptr) == f) break;
    }
    return Json::parse(std::string(buf), nullptr, false, true);
#endif
  }
  if (j.is_array() || j.is_object()) {
    Json out = j;
    // The iterator visits the values of an object as well as the elements of an array, so keys and
    // order stay as they were.
    for (auto it = out.begin(); it != out.end(); ++it) *it = TidyNumbers(*it);
    return out;
  }
  return j;
}

namespace {

// Unknown keys are refused one by one (each at its own pointer, as the reader reports
// them) rather than with "additionalProperties": false, which points at the object.
const Json kRefused = Json{{"not", Json::object()}};

Json DefRef(const std::string& def) { return Json{{"$ref", "#/$defs/" + def}}; }

// Equal bounds fix the length; 3 and 4 allow a value whose last number may be left out or changes
// its form.
Json Numbers(int min, int max, const char* what) {
  return Json{
      {"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", min}, {"maxItems", max}, {"description", what}};
}

// Alternatives as if/then/else rather than anyOf: a validator then reports the error inside
// the alternative that applies, at the pointer the reader names.
Json IfElse(Json cond, Json then, Json otherwise) {
  Json j = Json{{"if", std::move(cond)}};
  // A null argument means "no rule for this branch", and a missing branch accepts the value. An
  // empty object is not null and is written out.
  if (!then.is_null()) j["then"] = std::move(then);
  if (!otherwise.is_null()) j["else"] = std::move(otherwise);
  return j;
}

// Null meets the condition and passes, as there is no "then"; anything else must satisfy s.
Json Nullable(Json s) { return IfElse(Json{{"type", "null"}}, nullptr, std::move(s)); }

class Writer {
 public:
  explicit Writer(const TypeRegistry& r) : reg_(r) {}

  Json Make() {
    for (const TypeInfo* t : reg_.All()) {
      // The same two conditions ReadComponent tests, so the schema offers the component types the
      // reader accepts.
      if (t->isComponent && t->addTo) components_.push_back(t);
      if (t->isAsset && t->create) assets_.push_back(t);
    }
    Json defs = Json::object();
    // Must follow the loop above: Common copies the names out of components_, and would write
    // empty lists before it.
    Common(defs);
    {
      Engine engine;  // components are made (not started) to read their defaults
      GameObject* host = engine.CreateUnderConstruction("schema", nullptr);
      // The samples all sit on one host, which stays until the last default has been read and is
      // discarded before the engine goes out of scope.
      for (const TypeInfo* t : components_) defs["component." + t->name] = Component(*t, *host);
      engine.DiscardUnderConstruction(host);
    }
    for (const TypeInfo* t : assets_) defs["asset." + t->name] = AssetDef(*t);
    // The key "component" has no dot, so it stays apart from the "component." entries of the
    // single types.
    defs["component"] = Dispatch(components_, "component.", "a component {\"type\": \"Name\", ...fields}");
    defs["assetFile"] = Dispatch(assets_, "asset.", "an asset {\"type\": \"Name\", ...fields}");
    Json s = Json::object();
    s["$schema"] = "https://json-schema.org/draft/2020-12/schema";
    s["title"] = "Stomp level data";
    s["description"] =
        "Any file of a data folder: project.json, a scene ({\"objects\": [...]}), a template or resource (one "
        "object) or an asset ({\"type\": \"Material\", ...}). Written by stomp --schema; see docs/data-format.md.";
    // Which kind of file this is, from its top-level keys.
    s["if"] = Json{{"type", "array"}};
    s["then"] = DefRef("sceneList");
    // Tested in order: "objects" makes a scene, "scenes" a project, "type" an asset, and the rest
    // is an object. So {"name": "Tree", "children": []} is checked as a template. "required"
    // ignores values that are not objects, so a bare number ends up at the scene definition and
    // fails its "type".
    s["else"] = Json{{"if", Json{{"required", {"objects"}}}},
                     {"then", DefRef("scene")},
                     {"else", Json{{"if", Json{{"required", {"scenes"}}}},
                                   {"then", DefRef("project")},
                                   {"else", Json{{"if", Json{{"required", {"type"}}}},
                                                 {"then", DefRef("assetFile")},
                                                 {"else", DefRef("object")}}}}}};
    s["$defs"] = std::move(defs);
    return s;
  }

 private:
  void Common(Json& d) {
    d["vector2"] = Numbers(2, 2, "[x, y]");
    d["vector3"] = Numbers(3, 3, "[x, y, z]");
    d["vector4"] = Numbers(4, 4, "[x, y, z, w]");
    d["rect"] = Numbers(4, 4, "[x, y, width, height]");
    // The length decides the meaning: three numbers are angles, four are a quaternion.
    d["rotation"] = Numbers(3, 4, "Euler angles in degrees [x, y, z] or a quaternion [x, y, z, w]");
    // A string is judged by the pattern alone, so "#ff8000" passes and "#f80" fails; anything else
    // must be an array of numbers.
    d["color"] = IfElse(Json{{"type", "string"}}, Json{{"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}},
                        Numbers(3, 4, "[r, g, b(, a)]"));
    d["color"]["description"] = "[r, g, b], [r, g, b, a] (0..1) or \"#rrggbb\" / \"#rrggbbaa\"";
    Json componentNames = Json::array();
    for (const TypeInfo* t : components_) componentNames.push_back(t->name);
    d["ref"] = Json{{"description", "another object of the same file by its \"id\", optionally one of its components"},
                    {"type", "object"},
                    {"required", {"ref"}},
                    {"properties", {{"ref", {{"type", "string"}}}, {"component", {{"enum", componentNames}}}}},
                    {"additionalProperties", kRefused}};
    // With "template" present no other key is allowed, so an object holding both "template" and
    // "ref" is refused at "ref".
    d["template"] =
        Json{{"description",
              "a template file {\"template\": \"templates/x.json\"} or an object of this file {\"ref\": \"id\"}"},
             {"if", {{"required", {"template"}}}},
             {"then",
              {{"type", "object"}, {"properties", {{"template", DefRef("path")}}}, {"additionalProperties", kRefused}}},
             {"else", DefRef("ref")}};
    // The lookaheads rule out a leading slash, a "." or ".." part, a double slash and a trailing
    // slash; the last class rules out backslashes and colons and needs at least one character.
    // "textures/a.png" passes, while "../a.png", "a//b" and "C:/a" fail.
    d["path"] = Json{{"description", "a path relative to the data folder, without '..' or empty parts"},
                     {"type", "string"},
                     {"pattern", "^(?!/)(?!.*(^|/)\\.\\.?(/|$))(?!.*//)(?!.*/$)[^\\\\:]+$"}};
    // "component" may be left out, but if given it must name a known component type. The method
    // name is free text here.
    d["callbacks"] = Json{{"description", "calls made when the event happens, in order"},
                          {"type", "array"},
                          {"items",
                           {{"type", "object"},
                            {"required", {"ref", "method"}},
                            {"properties",
                             {{"ref", {{"type", "string"}}},
                              {"component", {{"enum", componentNames}}},
                              {"method", {{"type", "string"}}},
                              {"arg", {{"type", {"boolean", "number", "string"}}}}}},
                            {"additionalProperties", kRefused}}}};
    Json obj = Json::object();
    obj["description"] = "a scene object; with \"template\", an instance of a template file with these keys overriding";
    obj["type"] = "object";
    // Holds the same keys as kObjectKeys in ObjectReader.cpp; the two lists must change together,
    // or the schema and the reader disagree about a file. The layer's minimum and maximum apply to
    // numbers alone, so a layer name passes whatever it is: names of layers and tags are not
    // compared with project.json.
    obj["properties"] = {
        {"generated", {{"type", "string"}, {"description", "the tool that wrote this file"}}},
        {"id", {{"type", "string"}, {"description", "names the object for references inside the file"}}},
        {"name", {{"type", "string"}, {"default", "GameObject"}}},
        {"tag", {{"type", "string"}, {"description", "one of project.json's \"tags\""}}},
        {"layer",
         {{"description", "a layer name of project.json or a number 0..31"},
          {"type", {"string", "integer"}},
          {"minimum", 0},
          {"maximum", 31}}},
        {"active", {{"type", "boolean"}, {"default", true}}},
        {"position", DefRef("vector3")},
        {"rotation", DefRef("rotation")},
        {"scale", DefRef("vector3")},
        {"components", {{"type", "array"}, {"items", DefRef("component")}}},
        {"children", {{"type", "array"}, {"items", DefRef("object")}}},
        {"template", DefRef("path")}};
    // A key missing from "properties" is checked against kRefused, which no value can satisfy, so
    // the error points at that key.
    obj["additionalProperties"] = kRefused;
    Json part = Json{{"description", "in a scene: the object written in that file, spliced in this place"},
                     {"type", "object"},
                     {"properties", {{"include", DefRef("path")}}},
                     {"additionalProperties", kRefused}};
    // An object with "include" may have no other key: {"include": "a.json", "name": "x"} fails at
    // "name". The "type" test in the condition is needed because "required" alone would let a
    // number or string into the include branch.
    d["object"] = IfElse(Json{{"type", "object"}, {"required", {"include"}}}, std::move(part), std::move(obj));
    d["sceneList"] = Json{
        {"description", "a scene written as the list of its objects"}, {"type", "array"}, {"items", DefRef("object")}};
    d["scene"] = Json{{"description", "a scene: its objects, in order"},
                      {"type", "object"},
                      {"required", {"objects"}},
                      {"properties",
                       {{"generated", {{"type", "string"}}},
                        {"name", {{"type", "string"}}},
                        {"objects", {{"type", "array"}, {"items", DefRef("object")}}}}},
                      {"additionalProperties", kRefused}};
    Json scene = Json{{"type", "object"},
                      {"required", {"name", "path"}},
                      {"properties", {{"name", {{"type", "string"}}}, {"path", DefRef("path")}}},
                      {"additionalProperties", kRefused}};
    // The top level has no "additionalProperties", so sections of other modules pass, while
    // "physics" and "time" are closed and a misspelt setting in them is refused. The defaults are
    // literals here, not read from a sample, and must be kept in step by hand with the code that
    // reads the project.
    d["project"] = Json{
        {"description",
         "the project: its scenes in build order, tags, layers, physics and time settings; other "
         "sections belong to the modules that read them"},
        {"type", "object"},
        {"required", {"scenes"}},
        {"properties",
         {{"generated", {{"type", "string"}}},
          {"scenes", {{"type", "array"}, {"minItems", 1}, {"items", scene}}},
          {"tags", {{"type", "array"}, {"items", {{"type", "string"}}}}},
          {"layers",
           {{"type", "object"}, {"additionalProperties", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}}},
          {"physics",
           {{"type", "object"},
            {"properties",
             {{"gravity", DefRef("vector3")},
              {"fixedDeltaTime", {{"type", "number"}, {"default", 0.02}}},
              {"queriesHitTriggers", {{"type", "boolean"}, {"default", true}}},
              {"ignoreLayerCollisions",
               {{"type", "array"},
                {"items", {{"type", "array"}, {"items", {{"type", "string"}}}, {"minItems", 2}, {"maxItems", 2}}}}}}},
            {"additionalProperties", kRefused}}},
          {"time",
           {{"type", "object"},
            {"properties", {{"maximumDeltaTime", {{"type", "number"}}}}},
            {"additionalProperties", kRefused}}},
          {"resources", {{"type", "string"}, {"default", "resources"}}}}}};
  }

  // Array and Map need k.element set, as it is followed without a check. The switch has no default
  // case; a tag without a case falls to the empty schema at the end, which accepts anything.
  Json Kind(const DataKind& k) {
    using T = DataKind::Tag;
    switch (k.tag) {
      case T::Any:
        return Json::object();
      case T::Bool:
        return Json{{"type", "boolean"}};
      case T::Int:
        return Json{{"type", "integer"}};
      case T::Float:
        return Json{{"type", "number"}};
      case T::String:
        return Json{{"type", "string"}};
      case T::Vector2:
        return DefRef("vector2");
      case T::Vector3:
        return DefRef("vector3");
      case T::Vector4:
        return DefRef("vector4");
      case T::Rect:
        return DefRef("rect");
      case T::Rotation:
        return DefRef("rotation");
      case T::Color:
        return DefRef("color");
      case T::Enum: {
        Json names = Json::array();
        for (const auto& n : k.names) names.push_back(n);
        // An integer passes with any value; anything else has to be one of the names.
        return IfElse(Json{{"type", "integer"}}, nullptr, Json{{"enum", names}});
      }
      case T::Array:
        return Json{{"type", "array"}, {"items", Kind(*k.element)}};
      case T::Map:
        // The keys are free and the rule applies to the values.
        return Json{{"type", "object"}, {"additionalProperties", Kind(*k.element)}};
      case T::Record: {
        Json props = Json::object();
        Json required = Json::array();
        for (const auto& f : k.fields) {
          props[f.name] = Kind(*f.kind);
          if (f.required) required.push_back(f.name);
        }
        Json r = Json{{"type", "object"}, {"properties", props}, {"additionalProperties", kRefused}};
        // Left out when no field is required, rather than written as an empty list.
        if (!required.empty()) r["required"] = required;
        return r;
      }
      case T::Ref:
        return Nullable(DefRef("ref"));
      case T::Template:
        return Nullable(DefRef("template"));
      case T::Asset: {
        // May find no type; the code below then leaves out the link and uses the word "asset" in
        // the description.
        const TypeInfo* t = reg_.Of(k.target);
        Json props = Json{{"asset", DefRef("path")}};
        // Extra fields are accepted beside the path, and so belong to the form with "asset" and
        // not to the inline one.
        for (const auto& f : k.fields) props[f.name] = Kind(*f.kind);
        Json byPath = Json{
            {"type", "object"}, {"required", {"asset"}}, {"properties", props}, {"additionalProperties", kRefused}};
        // Else written inline: the type's fields ("type" may name it).
        Json inlineDef = Json{{"type", "object"}};
        // Linked only under the condition by which Make writes an asset definition, so the link
        // has a target. Linking rather than expanding also lets an asset type hold assets of its
        // own type without endless recursion.
        if (t && t->isAsset && t->create) inlineDef["$ref"] = "#/$defs/asset." + t->name;
        // Three cases in turn: null passes, an object with "asset" is checked as a path, and the
        // rest is checked as an asset written in place.
        Json j = Nullable(IfElse(Json{{"type", "object"}, {"required", {"asset"}}}, byPath, inlineDef));
        j["description"] = std::string("a ") + (t ? t->name : "asset") +
                           " asset file {\"asset\": \"path\"}, one written inline, or null";
        return j;
      }
      case T::Callbacks:
        return DefRef("callbacks");
      case T::Value:
        return Json{{"type", {"number", "boolean", "string"}}};
      case T::FieldRef: {
        Json text = Json{{"type", "string"}};
        Json props = Json{{"ref", text}, {"component", text}, {"field", text}};
        // "component" is optional and plain text, without the list of names that the "ref"
        // definition has.
        return Nullable(Json{{"type", "object"},
                             {"required", {"ref", "field"}},
                             {"properties", props},
                             {"additionalProperties", kRefused}});
      }
    }
    return Json::object();
  }

  // Fields level data sets, with their forms and defaults.
  void Fields(const TypeInfo& t, const Object* sample, Json& props) {
    WriteContext w;
    for (const FieldInfo* f : t.AllFields()) {
      // The reader refuses these run-time fields, so they are left out and the schema refuses them
      // too.
      if (!f->serialised) continue;
      Json s = Kind(*f->kind);
      if (sample) {
        // Writes the sample's untouched value in the form level data uses, so the default shown is
        // what the type's own construction gives.
        Json def = TidyNumbers(WriteField(*f, *sample, w));
        // A null default is not shown. The default is a note for readers and editors; validators
        // do not enforce it.
        if (!def.is_null()) s["default"] = std::move(def);
      }
      // A field named like an entry already in props replaces that entry.
      props[f->name] = std::move(s);
    }
  }

  Json Component(const TypeInfo& t, GameObject& host) {
    // The stomp:: prefix is needed because this method's name hides the class inside Writer. The
    // component stays on the host, which Make discards.
    stomp::Component* c = t.addTo(host);
    Json props = Json{{"type", {{"const", t.name}}}, {"enabled", {{"type", "boolean"}, {"default", true}}}};
    Fields(t, c, props);
    return Json{{"type", "object"}, {"properties", props}, {"additionalProperties", kRefused}};
  }

  Json AssetDef(const TypeInfo& t) {
    // The sample lives until the return, after Fields has read its values.
    auto sample = t.create();
    Json props =
        Json{{"generated", {{"type", "string"}}}, {"type", {{"const", t.name}}}, {"name", {{"type", "string"}}}};
    Fields(t, sample.get(), props);
    // "type" is not required here, so an asset written inline may omit it; for a file, Dispatch
    // requires it.
    return Json{{"type", "object"}, {"properties", props}, {"additionalProperties", kRefused}};
  }

  // {"type": "Name", ...}: the type names one of `types`, whose definition the rest follows.
  Json Dispatch(const std::vector<const TypeInfo*>& types, const std::string& prefix, const std::string& what) {
    Json names = Json::array();
    Json cases = Json::array();
    for (const TypeInfo* t : types) {
      names.push_back(t->name);
      // The condition requires "type" because "properties" passes when the key is absent, and then
      // every case would apply at once. For types A and B, {"type": "B"} fails A's condition and
      // is checked against B's definition. An unknown name matches no case and is reported once,
      // by the "enum" below.
      cases.push_back(Json{{"if", {{"properties", {{"type", {{"const", t->name}}}}}, {"required", {"type"}}}},
                           {"then", DefRef(prefix + t->name)}});
    }
    return Json{{"description", what},
                {"type", "object"},
                {"required", {"type"}},
                {"properties", {{"type", {{"enum", names}}}}},
                {"allOf", cases}};
  }

  const TypeRegistry& reg_;
  // Filled by Make, which appends without clearing, so a Writer serves for one schema.
  std::vector<const TypeInfo*> components_, assets_;
};

}  // namespace

// A new Writer for each call; the registry is held by reference and must stay alive until Make
// returns.
Json MakeSchema(const TypeRegistry& registry) { return Writer(registry).Make(); }

}  // namespace stomp
