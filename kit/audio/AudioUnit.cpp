/*
 * Runs one play at a time on the object's AudioSource: the set-data step copies and draws
 * settings, the start step begins the sound and schedules its end, and Update moves the fades and
 * follows the target. Data must be set before a start, which otherwise does nothing. Stopping
 * either ends the play at once or marks a fade-out that Update completes. Both ways, like the
 * scheduled end, go through OnAudioFinishPlaying, which returns the player to the pool or destroys
 * it.
 */
#include "kit/audio/AudioUnit.h"

#include <algorithm>
#include <cmath>

#include "kit/audio/AudioManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"

namespace stomp {

namespace {
// Spelt once: a play then schedules its end without building the name again.
const std::string kFinishOp = "OnAudioFinishPlaying";
}  // namespace

STOMP_REGISTER(AudioUnit);
void AudioUnit::Reflect(TypeBuilder<AudioUnit>& r) {
  r.Field("id", &AudioUnit::id);
  r.State("audioData", &AudioUnit::audioData);
  r.State("audioSource", &AudioUnit::audioSource);
  r.State("target", &AudioUnit::target);
  r.State("volume", &AudioUnit::volume);
  r.State("dataVolume", &AudioUnit::dataVolume);
  r.State("fadeVolumeMultiplier", &AudioUnit::fadeVolumeMultiplier);
  r.State("pitch", &AudioUnit::pitch);
  r.State("dataPitch", &AudioUnit::dataPitch);
  r.State("playingTimer", &AudioUnit::playingTimer);
  r.State("fadingOutTimer", &AudioUnit::fadingOutTimer);
  r.State("isFadingOut", &AudioUnit::isFadingOut);
  r.State("curDelay", &AudioUnit::curDelay);
  r.State("owner", &AudioUnit::owner);
  r.State("plays", &AudioUnit::plays);
  r.Op("Play", &AudioUnit::Play);
  r.Op("Stop", &AudioUnit::Stop);
  r.Op(kFinishOp.c_str(), &AudioUnit::OnAudioFinishPlaying);
}

// [SECTION] properties

AudioSource* AudioUnit::Source() {
  if (!audioSource) audioSource = GetComponent<AudioSource>();
  return audioSource.get();
}

// Reads the cached source without looking it up, so it is 0 until Source has found one.
float AudioUnit::Volume() const { return audioSource ? audioSource->volume : 0.0f; }

void AudioUnit::Volume(float v) {
  volume = v;
  ApplyVolume();
}

void AudioUnit::Pitch(float p) {
  pitch = p;
  ApplyPitch();
}

Vector3 AudioUnit::Position() const { return transform()->position(); }
void AudioUnit::Position(Vector3 p) { transform()->SetPosition(p); }

bool AudioUnit::IsPlaying() {
  AudioSource* s = Source();
  return s && s->isPlaying();
}

void AudioUnit::IsPlaying(bool on) {
  if (on)
    StartStep();
  else
    StopStep();
}

void AudioUnit::ApplyVolume() {
  // A fade of 0.5, a drawn volume of 0.8 and a caller factor of 0.5 give 0.2.
  if (AudioSource* s = Source()) s->volume = fadeVolumeMultiplier * dataVolume * volume;
}

void AudioUnit::ApplyPitch() {
  if (AudioSource* s = Source()) s->pitch = pitch * dataPitch;
}

// [SECTION] steps

void AudioUnit::AudioData(const AssetRef<stomp::AudioData>& data) {
  audioData = data;
  AudioSource* s = Source();
  if (!data || !s) return;
  dataVolume = data->Volume();
  dataPitch = data->pitch + Random::Range(-data->pitchVariant, data->pitchVariant);
  s->clip = data->Clip();
  ApplyPitch();
  s->loop = data->loop;
  s->spatialBlend = data->spatialBlend;
  int samples = s->clip ? s->clip->samples() : 0;
  s->SetTimeSamples(data->randomStartPos ? static_cast<int>(std::floor(Random::Value() * samples)) : 0);
  if (data->fade.x > 0) fadeVolumeMultiplier = 0;
  AudioManager* m = AudioManager::Instance();
  if (const AssetRef<AudioMixerGroup>* g = m ? m->GroupFor(data->mixerGroup) : nullptr) s->outputAudioMixerGroup = *g;
}

void AudioUnit::Owner(GameObject* o) {
  owner = o;
  // Remembers that an owner was set, because the reference alone cannot tell a destroyed owner
  // from none. StartStep clears both, so tie the owner after starting.
  owned = o != nullptr;
}

void AudioUnit::StartStep() {
  AudioSource* s = Source();
  if (!audioData || !s) return;
  ++plays;
  owner.reset();
  owned = false;
  playingTimer = 0;
  fadeVolumeMultiplier = 1;
  // A fade-out cut short by the scheduled end must not carry into this play (it would fade
  // the new sound, with the new definition's fade time as divisor).
  isFadingOut = false;
  fadingOutTimer = 0;
  ApplyVolume();
  // One draw feeds both the delayed start and the scheduled end: a delay of 0.5 s and a 2 s clip
  // at pitch 1.5 end after 0.5 + 2 * 1.5 = 3.5 s.
  curDelay = Random::Range(audioData->delay.x, audioData->delay.y);
  // The finish step disables the source, so a recycled player needs it enabled again.
  s->SetEnabled(true);
  s->PlayDelayed(curDelay);
  // Length times pitch, not divided by it: stored sounds are timed by this rule.
  if (!s->loop) Invoke(kFinishOp, curDelay + (s->clip ? s->clip->length() : 0.0f) * s->pitch);
  if (AudioManager* m = AudioManager::Instance()) transform()->SetParent(m->playingArea.get(), true);
}

void AudioUnit::StopStep() {
  if (audioData && audioData->fade.y > 0) {
    fadingOutTimer = 0;
    isFadingOut = true;
    return;
  }
  OnAudioFinishPlaying();
  if (AudioSource* s = Source()) s->Stop();
}

void AudioUnit::OnAudioFinishPlaying() {
  // Drops a pending scheduled end, which would otherwise cut off the next play on this player.
  CancelInvoke();
  target.reset();
  owner.reset();
  owned = false;
  id = -1;
  AudioManager* m = AudioManager::Instance();
  if (!m || !m->enableRecycle) {
    gameObject()->engine().Destroy(gameObject());
    return;
  }
  if (AudioSource* s = Source()) s->SetEnabled(false);
  // Finishing twice (a caller stopping a finished player) must not pool it twice: two plays
  // would then share one player.
  auto& idle = m->idleAudioUnits;
  if (std::find(idle.begin(), idle.end(), Ref<AudioUnit>(this)) == idle.end()) idle.push_back(this);
  transform()->SetParent(m->idleArea.get(), true);
}

void AudioUnit::Update() {
  AudioSource* s = Source();
  if (!s || !audioData) return;  // players get their definition before their first frame
  const Vector2 fade = audioData->fade;
  float dt = Time::deltaTime();
  bool playing = s->isPlaying();
  // Owned with an empty reference means the owner is gone. The flag is cleared first so this runs
  // once, and playing is read again because StopStep may have ended the sound at once.
  if (owned && !owner) {
    owned = false;
    if (playing && !isFadingOut) StopStep();
    playing = s->isPlaying();
  }
  if (playing) {
    playingTimer += dt;
    if (target) Position(target->position());
    if (fade.x > 0 && playingTimer < fade.x) {
      // With a 2 s fade-in the multiplier is 0.25 after 0.5 s.
      fadeVolumeMultiplier = playingTimer / fade.x;
      ApplyVolume();
    }
  }
  // With a 2 s fade-out a 10 s clip starts fading at 8 s; a loop has no end to fade towards and
  // fades only through StopStep.
  if (fade.y > 0 && !audioData->loop && s->clip && s->clip->length() - s->time() <= fade.y) isFadingOut = true;
  if (playing && isFadingOut && fade.y > 0) {
    fadingOutTimer += dt;
    fadeVolumeMultiplier = (fade.y - fadingOutTimer) / fade.y;
    ApplyVolume();
    if (fadingOutTimer >= fade.y) {
      fadingOutTimer = 0;
      isFadingOut = false;
      OnAudioFinishPlaying();
      s->Stop();
    }
  }
}

}  // namespace stomp
