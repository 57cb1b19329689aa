#include "game/effects/FeelCue.h"

#include <vector>

#include "game/flow/HapticManager.h"
#include "platform/core/Time.h"
#include "platform/data/Codec.h"
#include "platform/data/Dump.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/vcam/ImpulseSource.h"

namespace stomp {

namespace {
struct Started {
  long long frame;
  std::string what;
  Json detail;
};
std::vector<Started>& Tally() {
  static std::vector<Started> list;
  return list;
}
constexpr size_t kKept = 1024;

void Note(const std::string& what, Json detail) {
  if (Tally().size() < kKept) Tally().push_back({Time::frameCount(), what, std::move(detail)});
}

const bool kDumpRegistered [[maybe_unused]] = [] {
  RegisterDumpSection("feel", [] {
    Json a = Json::array();
    for (const auto& s : Tally()) a.push_back({{"frame", s.frame}, {"what", s.what}, {"detail", s.detail}});
    return a;
  });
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
      Note("haptic", {{"object", gameObject()->name}, {"type", HapticTypeName(haptic)}});
    }
  if (spawn) {
    Engine& e = gameObject()->engine();
    GameObject* player = e.FindWithTag("Player");
    Vector3 at = (player ? player->transform()->position() : transform()->position()) + spawnOffset;
    if (GameObject* made = e.Instantiate(spawn, at, Quaternion::Identity())) Note("spawn", {{"object", made->name}});
  }
}

}  // namespace stomp
