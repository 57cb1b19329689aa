/*
 * Registers two test components and tells the reflection system which of their members are data
 * fields, run-time state or callable operations.
 */
#include "support/Probe.h"

#include "platform/scene/Reflect.h"

namespace stomp::test {

using stomp::TypeBuilder;

std::vector<std::string>& Probe::Journal() {
  // Built on first use and shared by the whole process, so entries outlive a test until something
  // clears them.
  static std::vector<std::string> j;
  return j;
}

STOMP_REGISTER(Probe);
void Probe::Reflect(TypeBuilder<Probe>& r) {
  r.Field("label", &Probe::label);
  r.Field("count", &Probe::count);
  r.Field("speed", &Probe::speed);
  r.Field("offset", &Probe::offset);
  r.Field("other", &Probe::other);
  r.Field("peer", &Probe::peer);
  r.Field("spawn", &Probe::spawn);
  r.Field("onPoke", &Probe::onPoke);
  r.State("pokes", &Probe::pokes);
  r.State("lastArg", &Probe::lastArg);
  r.Op("Poke", &Probe::Poke);
  r.Op("PokeWith", &Probe::PokeWith);
}

STOMP_REGISTER(Quiet);
void Quiet::Reflect(TypeBuilder<Quiet>& r) { r.Field("value", &Quiet::value); }

}  // namespace stomp::test
