/*
 * Stores a surface's look as fixed fields plus three maps of named values, and copies it for
 * per-renderer use. The setters and getters share those maps with HasProperty, which tells a
 * stored zero from an absent name, as the getters return a default for both.
 */
#include "platform/render/Material.h"

#include "platform/scene/Reflect.h"

namespace stomp {

template <>
struct EnumNames<ShaderKind> {
  static constexpr std::pair<const char*, ShaderKind> values[] = {{"Lit", ShaderKind::Lit},
                                                                  {"Unlit", ShaderKind::Unlit},
                                                                  {"Textured", ShaderKind::Textured},
                                                                  {"Transparent", ShaderKind::Transparent}};
};

STOMP_REGISTER(Material);

void Material::Reflect(TypeBuilder<Material>& r) {
  r.Field("shader", &Material::shader);
  r.Field("color", &Material::color);
  r.Field("mainTexture", &Material::mainTexture);
  r.Field("rim", &Material::rim);
  r.Field("floats", &Material::floats);
  r.Field("vectors", &Material::vectors);
  r.Field("colors", &Material::colors);
}

AssetRef<Material> Material::Create(ShaderKind shader, Color color) {
  auto m = std::make_shared<Material>();
  m->shader = shader, m->color = color;
  return m;
}

// Fields are copied by hand, so a new one must be added here too or copies lose it. Cloning a
// clone of "Wall" gives "Wall (Instance) (Instance)".
AssetRef<Material> Material::Clone() const {
  auto m = std::make_shared<Material>();
  m->name = name + " (Instance)";
  m->shader = shader, m->color = color, m->mainTexture = mainTexture, m->rim = rim;
  m->floats = floats, m->vectors = vectors, m->colors = colors;
  return m;
}

float Material::GetFloat(const std::string& n) const {
  // find, unlike operator[], adds no entry, so reading a name never makes HasProperty true.
  auto it = floats.find(n);
  return it == floats.end() ? 0.0f : it->second;
}

Vector4 Material::GetVector(const std::string& n) const {
  auto it = vectors.find(n);
  return it == vectors.end() ? Vector4{} : it->second;
}

void Material::SetColor(const std::string& n, Color c) {
  // Both aliases write the field, which GetColor reads before looking in the map.
  if (n == "_Color" || n == "_BaseColor")
    color = c;
  else
    colors[n] = c;
}

Color Material::GetColor(const std::string& n) const {
  if (n == "_Color" || n == "_BaseColor") return color;
  auto it = colors.find(n);
  return it == colors.end() ? Color::Clear() : it->second;
}

bool Material::HasProperty(const std::string& n) const {
  // "_MainTex" counts only while a texture is set, or if a map holds that name.
  return n == "_Color" || n == "_BaseColor" || (n == "_MainTex" && mainTexture) || floats.count(n) ||
         vectors.count(n) || colors.count(n);
}

}  // namespace stomp
