/*
 * Turns one moment into a run of responses, in a fixed order set by Play, which Start calls once
 * and the reflected op can call again. Each step tests its own field and whatever it needs from
 * the scene or a service, so one that cannot act is skipped and the rest still run. The steps that
 * act leave a note, which puts the cue's own line ahead of the answers to it.
 */
#include "game/effects/FeelCue.h"

#include "game/flow/FeelRecord.h"
#include "game/flow/HapticManager.h"
#include "kit/audio/AudioData.h"
#include "kit/audio/AudioManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/vcam/ImpulseSource.h"

namespace stomp {

using feel::Note;

STOMP_REGISTER(FeelCue);
void FeelCue::Reflect(TypeBuilder<FeelCue>& r) {
  r.Field("cue", &FeelCue::cue);
  r.Field("haptic", &FeelCue::haptic);
  r.Field("impulse", &FeelCue::impulse);
  r.Field("punch", &FeelCue::punch);
  r.Field("sound", &FeelCue::sound);
  r.Field("spawn", &FeelCue::spawn);
  r.Field("spawnOffset", &FeelCue::spawnOffset);
  r.Op("Play", &FeelCue::Play);
}

void FeelCue::Start() { Play(); }

void FeelCue::Play() {
  if (!cue.empty()) Note(cue, {{"object", gameObject()->name}});
  if (impulse && !feel::ReducedMotion())
    if (ImpulseSource* s = GetComponent<ImpulseSource>()) {
      if (punch)
        if (GameObject* eye = gameObject()->engine().FindWithTag("MainCamera")) {
          const Vector3 towards = transform()->position() - eye->transform()->position();
          // The test is on the squared length, so 1e-6 means a gap of 0.001 units; closer than
          // that there is no usable direction and the source keeps the one it had.
          if (towards.SqrMagnitude() > 1e-6f) s->direction = towards.Normalized();
        }
      s->GenerateImpulse();
      Note("impulse", {{"object", gameObject()->name}, {"amplitude", s->amplitude}, {"duration", s->duration}});
    }
  if (haptic != HapticType::None)
    if (HapticManager* h = HapticManager::Instance()) {
      h->Trigger(haptic);
      Note("haptic", {{"object", gameObject()->name}, {"type", std::string(HapticTypeName(haptic))}});
    }
  if (sound)
    if (AudioManager* m = AudioManager::Instance()) {
      m->Play(sound, transform()->position(), 1);
      Note("sound", {{"object", gameObject()->name}});
    }
  // The effect's own particles start with it (they play on wake).
  if (gameObject()->GetComponentInChildren<ParticleSystem>()) Note("particles", {{"object", gameObject()->name}});
  if (spawn) {
    Engine& e = gameObject()->engine();
    GameObject* player = e.FindWithTag("Player");
    Vector3 at = (player ? player->transform()->position() : transform()->position()) + spawnOffset;
    // The note names the new object, not this one, and is left out when nothing was made.
    if (GameObject* made = e.Instantiate(spawn, at, Quaternion::Identity())) Note("spawn", {{"object", made->name}});
  }
}

}  // namespace stomp
