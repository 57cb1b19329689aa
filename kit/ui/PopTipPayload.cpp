/*
 * Keeps a tip's values in one map by name and converts them only when read, so the stored type
 * need not match the reader. Lookups use find, so asking for an absent name adds no entry. The
 * data description at the end fills and walks that same map directly.
 */
#include "kit/ui/PopTipPayload.h"

#include <cmath>
#include <sstream>

#include "platform/scene/GameObject.h"

namespace stomp {

PopTipPayload& PopTipPayload::Set(const std::string& name, Value v) {
  values_[name] = std::move(v);
  return *this;
}

std::optional<int> PopTipPayload::GetInt(const std::string& name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  // The bound keeps the cast within int: 2147483520 is the largest float below 2^31. So 3.0f gives
  // 3, while 3.5f gives nothing.
  if (auto* f = std::get_if<float>(&it->second))
    if (std::isfinite(*f) && *f == std::floor(*f) && std::fabs(*f) < 2147483520.0f) return static_cast<int>(*f);
  return std::nullopt;
}

std::string PopTipPayload::GetText(const std::string& name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return {};
  const Value& v = it->second;
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  if (auto* f = std::get_if<float>(&v)) {
    std::ostringstream os;
    os << *f;
    return os.str();
  }
  // A null pointer fails both casts and ends as empty text.
  if (auto* o = std::get_if<Object*>(&v)) {
    if (auto* g = dynamic_cast<GameObject*>(*o)) return g->name;
    if (auto* c = dynamic_cast<Component*>(*o)) return c->name();
  }
  return {};
}

const DataKind& KindOf<PopTipPayload>::Get() {
  static const DataKind k = [] {
    DataKind d = DataKind::Of(DataKind::Tag::Map);
    d.element = DataKind::Borrow(KindOf<Value>::Get());
    d.expected = "an object of named values";
    d.clear = [](void* p) { *static_cast<PopTipPayload*>(p) = PopTipPayload(); };
    // Indexing creates the entry when the key is new, so the caller gets an address to fill.
    d.slot = [](void* p, const std::string& key) -> void* { return &static_cast<PopTipPayload*>(p)->values_[key]; };
    d.each = [](const void* p, FnRef<void(const std::string&, const void*)> fn) {
      for (const auto& [key, v] : static_cast<const PopTipPayload*>(p)->values_) fn(key, &v);
    };
    return d;
  }();
  return k;
}

}  // namespace stomp
