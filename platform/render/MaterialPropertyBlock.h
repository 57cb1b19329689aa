// MaterialPropertyBlock: per-renderer overrides of material properties that leave the
// shared material unchanged (and keep instancing possible).
#pragma once

#include <map>
#include <string>

#include "platform/core/Math.h"

namespace stomp {

class MaterialPropertyBlock {
 public:
  void SetFloat(const std::string& name, float v) { floats[name] = v; }
  void SetVector(const std::string& name, Vector4 v) { vectors[name] = v; }
  void SetColor(const std::string& name, Color c) { colors[name] = c; }
  float GetFloat(const std::string& name) const;
  Vector4 GetVector(const std::string& name) const;
  Color GetColor(const std::string& name) const;
  bool HasFloat(const std::string& name) const { return floats.count(name) > 0; }
  bool HasColor(const std::string& name) const { return colors.count(name) > 0; }
  bool HasVector(const std::string& name) const { return vectors.count(name) > 0; }
  bool isEmpty() const { return floats.empty() && vectors.empty() && colors.empty(); }
  void Clear() { floats.clear(), vectors.clear(), colors.clear(); }

  std::map<std::string, float> floats;
  std::map<std::string, Vector4> vectors;
  std::map<std::string, Color> colors;
};

}  // namespace stomp
