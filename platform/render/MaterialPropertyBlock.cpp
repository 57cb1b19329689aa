#include "platform/render/MaterialPropertyBlock.h"

namespace stomp {

float MaterialPropertyBlock::GetFloat(const std::string& n) const {
  auto it = floats.find(n);
  return it == floats.end() ? 0.0f : it->second;
}

Vector4 MaterialPropertyBlock::GetVector(const std::string& n) const {
  auto it = vectors.find(n);
  return it == vectors.end() ? Vector4{} : it->second;
}

Color MaterialPropertyBlock::GetColor(const std::string& n) const {
  auto it = colors.find(n);
  return it == colors.end() ? Color::Clear() : it->second;
}

}  // namespace stomp
