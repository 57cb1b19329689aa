/*
 * Looks up service settings in the environment and the current engine's project, giving an empty
 * string when neither has one.
 */
#include "platform/services/ServiceSettings.h"

#include <cstdlib>

#include "platform/data/Content.h"
#include "platform/scene/Engine.h"

namespace stomp {

namespace {
const Content* CurrentContent() {
  Engine* e = Engine::CurrentOrNull();
  // Null without an engine, or when its content is of another type.
  return e ? dynamic_cast<const Content*>(e->content()) : nullptr;
}
}  // namespace

std::string ServiceSetting(const char* key, const char* env) {
  if (env)
    if (const char* v = std::getenv(env); v && *v) return v;
  const Content* c = CurrentContent();
  if (!c) return "";
  const Json& p = c->project();
  auto it = p.find("services");
  if (it == p.end() || !it->is_object()) return "";
  auto v = it->find(key);
  // A value that is not a string, such as a number, counts as absent.
  return v != it->end() && v->is_string() ? v->get<std::string>() : "";
}

std::string ServiceDataDir() {
  const Content* c = CurrentContent();
  return c ? c->dataDir() : "";
}

}  // namespace stomp
