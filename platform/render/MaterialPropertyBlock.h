// MaterialPropertyBlock: per-renderer overrides of material properties that leave the
// shared material unchanged (and keep instancing possible). Properties are kept by interned
// id (PropertyToID), so the draw path compares numbers, not names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace stomp {

// A material property name, interned: the same name always gives the same id.
using PropertyId = uint32_t;
PropertyId PropertyToID(std::string_view name);
// The name an id was made from.
const std::string& PropertyName(PropertyId id);

// A few properties of one kind, by id, in the order they were first set.
template <class V>
class PropertyList {
 public:
  const V* Find(PropertyId id) const {
    for (const auto& [k, v] : items_)
      if (k == id) return &v;
    return nullptr;
  }
  void Set(PropertyId id, V v) {
    for (auto& [k, old] : items_)
      if (k == id) {
        old = v;
        return;
      }
    items_.emplace_back(id, v);
  }
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  void clear() { items_.clear(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::pair<PropertyId, V>> items_;
};

class MaterialPropertyBlock {
 public:
  void SetFloat(PropertyId id, float v) { floats.Set(id, v); }
  void SetVector(PropertyId id, Vector4 v) { vectors.Set(id, v); }
  void SetColor(PropertyId id, Color c) { colors.Set(id, c); }
  void SetFloat(std::string_view name, float v) { SetFloat(PropertyToID(name), v); }
  void SetVector(std::string_view name, Vector4 v) { SetVector(PropertyToID(name), v); }
  void SetColor(std::string_view name, Color c) { SetColor(PropertyToID(name), c); }
  float GetFloat(PropertyId id) const;
  Vector4 GetVector(PropertyId id) const;
  Color GetColor(PropertyId id) const;
  float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
  Vector4 GetVector(std::string_view name) const { return GetVector(PropertyToID(name)); }
  Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
  bool HasFloat(std::string_view name) const { return floats.Find(PropertyToID(name)) != nullptr; }
  bool HasColor(std::string_view name) const { return colors.Find(PropertyToID(name)) != nullptr; }
  bool HasVector(std::string_view name) const { return vectors.Find(PropertyToID(name)) != nullptr; }
  bool isEmpty() const { return floats.empty() && vectors.empty() && colors.empty(); }
  void Clear() { floats.clear(), vectors.clear(), colors.clear(); }

  PropertyList<float> floats;
  PropertyList<Vector4> vectors;
  PropertyList<Color> colors;
};

}  // namespace stomp
