#include "game/effects/FeelCue.h"

#include <map>
#include <vector>

#include "game/flow/HapticManager.h"
#include "platform/core/RunContext.h"
#include "platform/core/Time.h"
#include "platform/scene/DumpSection.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/vcam/ImpulseSource.h"

namespace stomp {

namespace {
// The dump's "feel": the cues played, each with what it did.
struct Started {
  long long frame = 0;
  std::string what;
  std::map<std::string, Value> detail;
  static void Reflect(StructBuilder<Started>& b) {
    b.Field("frame", &Started::frame).Field("what", &Started::what).Field("detail", &Started::detail);
  }
};
// Kept by the run, as every record the dump shows: each engine lists its own cues.
struct FeelRecord {
  std::vector<Started> list;
};
std::vector<Started>& Tally() { return RunContext::Current().Get<FeelRecord>().list; }
constexpr size_t kKept = 1024;

void Note(const std::string& what, std::map<std::string, Value> detail) {
  if (Tally().size() < kKept) Tally().push_back({Time::frameCount(), what, std::move(detail)});
}

const bool kDumpRegistered [[maybe_unused]] = [] {
  RegisterDumpRecord<std::vector<Started>>("feel", [] { return Tally(); });
  return true;
}();
}  // namespace

STOMP_REGISTER(FeelCue);
void FeelCue::Reflect(TypeBuilder<FeelCue>& r) {
  r.Field("haptic", &FeelCue::haptic);
  r.Field("impulse", &FeelCue::impulse);
  r.Field("spawn", &FeelCue::spawn);
  r.Field("spawnOffset", &FeelCue::spawnOffset);
  r.Op("Play", &FeelCue::Play);
}

void FeelCue::Start() { Play(); }

void FeelCue::Play() {
  if (impulse)
    if (ImpulseSource* s = GetComponent<ImpulseSource>()) {
      s->GenerateImpulse();
      Note("impulse", {{"object", gameObject()->name}, {"amplitude", s->amplitude}});
    }
  if (haptic != HapticType::None)
    if (HapticManager* h = HapticManager::Instance()) {
      h->Trigger(haptic);
      Note("haptic", {{"object", gameObject()->name}, {"type", std::string(HapticTypeName(haptic))}});
    }
  if (spawn) {
    Engine& e = gameObject()->engine();
    GameObject* player = e.FindWithTag("Player");
    Vector3 at = (player ? player->transform()->position() : transform()->position()) + spawnOffset;
    if (GameObject* made = e.Instantiate(spawn, at, Quaternion::Identity())) Note("spawn", {{"object", made->name}});
  }
}

}  // namespace stomp
