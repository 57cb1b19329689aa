/*
 * Starts sounds on reusable players and keeps track of the music, the other loops, the ducking and
 * a timed queue. A play goes through StartUnit, which takes an idle player or makes one, sets it
 * up, starts it and may duck the music. Because players are reused, music and loops are remembered
 * as a player plus its play count, and StillPlays checks that pair before either is acted on.
 * Update moves the ducking on and starts at most one queued sound per frame.
 */
#include "kit/audio/AudioManager.h"

#include <algorithm>

#include "kit/audio/AudioUnit.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/ServiceObject.h"

namespace stomp {

thread_local Ref<AudioManager> AudioManager::instance;

void AudioManager::PlayQueueInfo::Reflect(StructBuilder<PlayQueueInfo>& b) {
  b.Field("pos", &PlayQueueInfo::pos);
  b.Field("audioData", &PlayQueueInfo::audioData);
  b.Field("volume", &PlayQueueInfo::volume);
}

STOMP_REGISTER(AudioManager);
void AudioManager::Reflect(TypeBuilder<AudioManager>& r) {
  r.ServiceResource(kResource);
  r.Field("category", &AudioManager::category);
  r.Field("enableRecycle", &AudioManager::enableRecycle);
  r.Field("playingArea", &AudioManager::playingArea);
  r.Field("idleArea", &AudioManager::idleArea);
  r.Field("audioMixer", &AudioManager::audioMixer);
  r.Field("soundFxMixerGroup", &AudioManager::soundFxMixerGroup);
  r.Field("uiMixerGroup", &AudioManager::uiMixerGroup);
  r.Field("bgmMixerGroup", &AudioManager::bgmMixerGroup);
  r.Field("overlayBgmMixerGroup", &AudioManager::overlayBgmMixerGroup);
  r.Field("envMixerGroup", &AudioManager::envMixerGroup);
  r.State("musicVolume", &AudioManager::musicVolume);
  r.State("sfxVolume", &AudioManager::sfxVolume);
  r.State("envVolume", &AudioManager::envVolume);
  r.Field("audioUnitTemplate", &AudioManager::audioUnitTemplate);
  r.Field("audioUnits", &AudioManager::audioUnits);
  // The queues are copied into vectors here, so changing a returned list leaves the queue itself
  // as it was.
  r.Property<std::vector<Ref<AudioUnit>>>(
      "idleAudioUnits",
      [](const AudioManager& m) {
        return std::vector<Ref<AudioUnit>>(m.idleAudioUnits.begin(), m.idleAudioUnits.end());
      },
      nullptr, false);
  r.Field("playQueueGap", &AudioManager::playQueueGap);
  r.Field("playQueueMaxLength", &AudioManager::playQueueMaxLength);
  r.Property<std::vector<PlayQueueInfo>>(
      "playQueue",
      [](const AudioManager& m) { return std::vector<PlayQueueInfo>(m.playQueue.begin(), m.playQueue.end()); }, nullptr,
      false);
  r.State("playQueueTimer", &AudioManager::playQueueTimer);
  r.State("audioID", &AudioManager::audioID);
  r.Field("maxLoops", &AudioManager::maxLoops);
  r.State("duck", &AudioManager::duck);
  r.State("duckHold", &AudioManager::duckHold);
  r.Property<Ref<AudioUnit>>(
      "music", [](const AudioManager& m) { return Ref<AudioUnit>(m.Music()); }, nullptr, false);
  r.Property<int>(
      "playingLoops", [](const AudioManager& m) { return static_cast<int>(m.PlayingLoops().size()); }, nullptr, false);
}

AudioManager* AudioManager::Instance() { return ServiceInstance(instance, kResource); }

// The idle list starts empty, so plays make new players from the template until some are returned
// to the pool.
void AudioManager::Awake() {
  instance = this;
  idleAudioUnits.clear();
}

// [SECTION] volume settings

void AudioManager::WriteLevel(const char* parameter, float value) {
  // A straight line in decibels, not a loudness curve: stored settings rely on it.
  float dB = -70.0f + 70.0f * std::clamp(value, 0.0f, 1.0f);
  // 0 gives -70 dB, 0.5 gives -35 dB and 1 gives 0 dB. Only the written level is clamped; the
  // volume fields keep the number they were given.
  if (audioMixer) audioMixer->SetFloat(parameter, dB);
}

void AudioManager::MusicVolume(float v) {
  musicVolume = v;
  WriteLevel("Music Volume", v);
  WriteLevel("Overlay Music Volume", v);
}

void AudioManager::SfxVolume(float v) {
  sfxVolume = v;
  WriteLevel("Sound FX Volume", v);
  WriteLevel("UI Volume", v);
}

void AudioManager::EnvVolume(float v) {
  envVolume = v;
  WriteLevel("Env Volume", v);
}

// [SECTION] playing

const AssetRef<AudioMixerGroup>* AudioManager::GroupFor(AudioData::MixerGroup g) const {
  // There is no default case, so a stored value outside the names falls through to null. For a
  // known group the pointer is non-null, though the reference it points to may be empty.
  switch (g) {
    case AudioData::MixerGroup::SoundFX:
      return &soundFxMixerGroup;
    case AudioData::MixerGroup::Music:
      return &bgmMixerGroup;
    case AudioData::MixerGroup::UI:
      return &uiMixerGroup;
    case AudioData::MixerGroup::Env:
      return &envMixerGroup;
    case AudioData::MixerGroup::OverlayMusic:
      return &overlayBgmMixerGroup;
  }
  return nullptr;
}

// The play count is read after the start, so that it identifies this very play. With maxLoops at 0
// or below no loop is kept, the new one included.
AudioUnit* AudioManager::Play(const AssetRef<AudioData>& audioData, Vector3 position, float volume) {
  AudioUnit* unit = StartUnit(audioData, position, volume);
  if (unit && audioData->loop) {
    loops.push_back(LoopPlay{unit, unit->playCount()});
    LimitLoops();
  }
  return unit;
}

AudioUnit* AudioManager::StartUnit(const AssetRef<AudioData>& audioData, Vector3 position, float volume) {
  if (!audioData) return nullptr;
  // A definition without a clip to draw cannot play; refusing it keeps the pool untouched.
  if (!audioData->Playable()) {
    Log::Warning("AudioManager: sound definition \"" + audioData->name + "\" has no clip to play");
    return nullptr;
  }
  AudioUnit* unit = GetIdleAudioUnit();
  if (!unit) return nullptr;
  // The definition, volume and position are set before the start step, so the play begins with
  // them in place. Ducking comes last, so a sound that gets no player leaves the music alone.
  unit->AudioData(audioData);
  unit->Volume(volume);
  unit->Position(position);
  unit->IsPlaying(true);
  if (audioData->duckMusic < 1) Duck(audioData->duckMusic);
  return unit;
}

AudioUnit* AudioManager::Play(const AssetRef<AudioData>& audioData, float volume) {
  return Play(audioData, Vector3{0, 0, 0}, volume);
}

AudioUnit* AudioManager::Play(const AssetRef<AudioData>& audioData) { return Play(audioData, Vector3{0, 0, 0}, 1); }

AudioUnit* AudioManager::Play(const std::string& name) { return Play(category ? (*category)[name] : nullptr); }

AudioUnit* AudioManager::GetIdleAudioUnit() {
  // With enableRecycle off the idle list is ignored and each play makes a new player.
  while (enableRecycle && !idleAudioUnits.empty()) {
    Ref<AudioUnit> unit = idleAudioUnits.front();
    idleAudioUnits.pop_front();
    if (unit) return unit.get();  // a destroyed player is skipped rather than handed out
  }
  GameObject* clone = audioUnitTemplate ? gameObject()->engine().Instantiate(audioUnitTemplate) : nullptr;
  AudioUnit* unit = clone ? clone->GetComponent<AudioUnit>() : nullptr;
  if (!unit) {
    Log::Error("AudioManager: audioUnitTemplate does not make an AudioUnit");
    // Without this a clone that has no AudioUnit would stay behind in the scene after each failed
    // play.
    if (clone) gameObject()->engine().Destroy(clone);
    return nullptr;
  }
  audioUnits.push_back(unit);
  return unit;
}

// [SECTION] music and loops

bool AudioManager::StillPlays(const LoopPlay& l) const {
  // A record made at play count 3 no longer matches once the player is reused and its count reads
  // 4, so a later sound on the same player is never taken for the old loop. A fading player counts
  // as ended too.
  return l.unit && l.unit->playCount() == l.play && l.unit->IsPlaying() && !l.unit->fadingOut();
}

AudioUnit* AudioManager::Music() const { return StillPlays(music) ? music.unit.get() : nullptr; }

AudioUnit* AudioManager::PlayMusic(const AssetRef<AudioData>& audioData) {
  AudioUnit* current = Music();
  if (current && current->AudioData() == audioData) return current;
  // Checked before the current track is stopped, so a definition that cannot play leaves the music
  // running.
  if (!audioData || !audioData->Playable()) {
    StartUnit(audioData, Vector3{0, 0, 0}, 1);  // reports what is wrong with it
    return current;
  }
  if (current) current->Stop();  // fades out by its own fade-out time
  // Cleared before the start, so a failed start leaves no track on record.
  music = {};
  AudioUnit* unit = StartUnit(audioData, Vector3{0, 0, 0}, 1);
  if (unit) {
    music = LoopPlay{unit, unit->playCount()};
    // The new track joins at the present ducking: at 0.4 it starts at 0.4 and UpdateDuck raises
    // it. StartUnit could not do this, as the track was not yet recorded as the music.
    unit->Volume(duck);
  }
  return unit;
}

void AudioManager::StopMusic() {
  if (AudioUnit* current = Music()) current->Stop();
  music = {};
}

std::vector<AudioUnit*> AudioManager::PlayingLoops() const {
  std::vector<AudioUnit*> out;
  for (const auto& l : loops)
    if (StillPlays(l) && l.unit.get() != Music()) out.push_back(l.unit.get());
  return out;
}

// Ended loops are dropped first, so they do not count against the bound and every record left has
// a live player to stop. A negative maxLoops is raised to 0, since as a size_t it would become a
// huge bound.
void AudioManager::LimitLoops() {
  loops.erase(std::remove_if(loops.begin(), loops.end(), [this](const LoopPlay& l) { return !StillPlays(l); }),
              loops.end());
  const size_t bound = static_cast<size_t>(std::max(0, maxLoops));
  while (loops.size() > bound) {
    AudioUnit* oldest = loops.front().unit.get();
    // Removed by hand because the loop does not prune again: a player that is only fading out
    // would otherwise keep the size above the bound.
    loops.erase(loops.begin());
    Log::Warning("AudioManager: more than " + std::to_string(bound) + " loops at once; the oldest (\"" +
                 (oldest->AudioData() ? oldest->AudioData()->name : std::string()) + "\") stops");
    oldest->Stop();
  }
}

// [SECTION] play queue

void AudioManager::PlayQueued(Vector3 position, const AssetRef<AudioData>& audioData, float volume) {
  // The comparison is signed, so a negative playQueueMaxLength refuses every request. A refused
  // request is dropped without a warning.
  if (static_cast<int64_t>(playQueue.size()) > playQueueMaxLength) return;
  playQueue.push_back(PlayQueueInfo{Vector2{position.x, position.y}, audioData, volume});
}

// [SECTION] ducking

void AudioManager::Duck(float factor) {
  // The deepest ducking wins, but each call restarts the hold: at 0.3, a sound asking for 0.6
  // leaves the factor at 0.3 and holds it there for another kDuckHold.
  duck = std::min(duck, std::clamp(factor, 0.0f, 1.0f));
  duckHold = kDuckHold;
  if (AudioUnit* m = Music()) m->Volume(duck);
}

// In real time: the crush's slow motion does not stretch it.
void AudioManager::UpdateDuck() {
  if (duck >= 1) return;
  const float dt = Time::unscaledDeltaTime();
  if (duckHold > 0) {
    duckHold -= dt;
  } else {
    // kDuckRelease is the time for a full rise from 0 to 1, so a rise from 0.3 takes 0.7 of it,
    // about 0.245 seconds. The step that reaches 1 is still written to the music below; later
    // frames return early.
    duck = std::min(1.0f, duck + dt / kDuckRelease);
  }
  if (AudioUnit* m = Music()) m->Volume(duck);
}

void AudioManager::Update() {
  // Runs before the queue's early returns, or the music would stay ducked while nothing is queued.
  UpdateDuck();
  if (playQueue.empty()) return;
  // The timer advances only while something waits, so the first entry of a burst also waits for
  // the gap: with 0.1, three requests made together start at about 0.1, 0.2 and 0.3 seconds.
  playQueueTimer += Time::deltaTime();
  if (playQueueTimer < playQueueGap) return;
  playQueueTimer = 0;
  // The entry is taken out of the queue before it plays, so one that cannot start is dropped and
  // does not block those behind it.
  PlayQueueInfo entry = std::move(playQueue.front());
  playQueue.pop_front();
  Play(entry.audioData, Vector3{entry.pos.x, entry.pos.y, 0}, entry.volume);
}

}  // namespace stomp
