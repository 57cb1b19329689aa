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
  if (auto* o = std::get_if<Object*>(&v)) {
    if (auto* g = dynamic_cast<GameObject*>(*o)) return g->name;
    if (auto* c = dynamic_cast<Component*>(*o)) return c->name();
  }
  return {};
}

void Codec<PopTipPayload>::Read(PopTipPayload& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  if (!j.is_object()) ctx.Expected(ptr, "an object of named values", j);
  out = PopTipPayload();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const Json& v = it.value();
    if (v.is_boolean())
      out.Set(it.key(), v.get<bool>());
    else if (v.is_number_integer())
      out.Set(it.key(), v.get<int>());
    else if (v.is_number())
      out.Set(it.key(), v.get<float>());
    else if (v.is_string())
      out.Set(it.key(), v.get<std::string>());
    else
      ctx.Expected(ptr + "/" + it.key(), "a number, a bool or a string", v);
  }
}

Json Codec<PopTipPayload>::Write(const PopTipPayload& p, WriteContext&) {
  Json o = Json::object();
  for (const auto& [k, v] : p.values()) {
    if (auto* b = std::get_if<bool>(&v))
      o[k] = *b;
    else if (auto* i = std::get_if<int>(&v))
      o[k] = *i;
    else if (auto* f = std::get_if<float>(&v))
      o[k] = *f;
    else if (auto* s = std::get_if<std::string>(&v))
      o[k] = *s;
    else
      o[k] = nullptr;
  }
  return o;
}

}  // namespace stomp
