// Material: how a renderer's surface looks. Shared as an asset; Renderer::material() makes
// a per-renderer copy. Named properties ("_Color" aliases `color`) serve tweens and effects.
#pragma once

#include <map>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/scene/Asset.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

enum class ShaderKind { Lit, Unlit, Textured, Transparent };

class Material : public Asset {
 public:
  ShaderKind shader = ShaderKind::Lit;
  Color color = Color::White();
  AssetRef<Texture> mainTexture;
  float rim = 0;  // a light along the silhouette (actors the player must see), 0 .. 1
  std::map<std::string, float> floats;
  std::map<std::string, Vector4> vectors;
  std::map<std::string, Color> colors;

  void SetFloat(const std::string& name, float v) { floats[name] = v; }
  float GetFloat(const std::string& name) const;  // 0 when absent
  void SetVector(const std::string& name, Vector4 v) { vectors[name] = v; }
  Vector4 GetVector(const std::string& name) const;
  void SetColor(const std::string& name, Color c);
  Color GetColor(const std::string& name) const;  // "_Color" is `color`
  bool HasProperty(const std::string& name) const;
  bool transparent() const { return shader == ShaderKind::Transparent || color.a < 1.0f; }

  static AssetRef<Material> Create(ShaderKind shader, Color color);
  // A copy of every property (the copy is not linked to a file).
  AssetRef<Material> Clone() const;
  static void Reflect(TypeBuilder<Material>& r);
};

}  // namespace stomp
