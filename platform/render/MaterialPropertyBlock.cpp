#include "platform/render/MaterialPropertyBlock.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace stomp {

namespace {
// Names are only ever added; ids are indices into the list. Shared by every engine of the
// process, like the names themselves.
struct PropertyNames {
  std::mutex lock;  // engines on several threads look names up
  std::deque<std::string> names;
  std::unordered_map<std::string_view, PropertyId> ids;
};
PropertyNames& Names() {
  static PropertyNames n;
  return n;
}
}  // namespace

PropertyId PropertyToID(std::string_view name) {
  PropertyNames& n = Names();
  std::lock_guard hold(n.lock);
  if (auto it = n.ids.find(name); it != n.ids.end()) return it->second;
  const std::string& kept = n.names.emplace_back(name);
  PropertyId id = static_cast<PropertyId>(n.names.size() - 1);
  n.ids.emplace(kept, id);
  return id;
}

const std::string& PropertyName(PropertyId id) {
  static const std::string none;
  PropertyNames& n = Names();
  std::lock_guard hold(n.lock);
  return id < n.names.size() ? n.names[id] : none;
}

float MaterialPropertyBlock::GetFloat(PropertyId id) const {
  const float* v = floats.Find(id);
  return v ? *v : 0.0f;
}

Vector4 MaterialPropertyBlock::GetVector(PropertyId id) const {
  const Vector4* v = vectors.Find(id);
  return v ? *v : Vector4{};
}

Color MaterialPropertyBlock::GetColor(PropertyId id) const {
  const Color* v = colors.Find(id);
  return v ? *v : Color::Clear();
}

}  // namespace stomp
