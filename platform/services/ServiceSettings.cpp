/*
 * Looks settings up afresh on each call, so a change of current engine shows at once.
 */
#include "platform/services/ServiceSettings.h"

#include <cstdlib>

#include "platform/scene/Engine.h"

namespace stomp {

namespace {
const ContentProvider* CurrentContent() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->content() : nullptr;
}
}  // namespace

std::string ServiceSetting(const char* key, const char* env) {
  // getenv needs a real string, so a null `env` goes straight to the engine's content.
  if (env)
    if (const char* v = std::getenv(env); v && *v) return v;
  const ContentProvider* c = CurrentContent();
  return c ? c->Setting("services", key) : "";
}

std::string ServiceDataDir() {
  const ContentProvider* c = CurrentContent();
  return c ? c->DataFolder() : "";
}

}  // namespace stomp
