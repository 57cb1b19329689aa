/*
 * Keeps the playing state of one sound as plain numbers: a fractional position in sample frames, a
 * delay in seconds and two flags for playing and paused. Play and PlayDelayed both go through
 * Begin, which sets that state and reports the start to the audio module. Advance then moves it on
 * by the time it is given until the clip ends, and Stop clears it. Enabling and disabling the
 * component lead to the same Play and Stop.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(AudioSource);
void AudioSource::Reflect(TypeBuilder<AudioSource>& r) {
  r.Field("clip", &AudioSource::clip);
  r.Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
  r.Field("volume", &AudioSource::volume);
  r.Field("pitch", &AudioSource::pitch);
  r.Field("loop", &AudioSource::loop);
  r.Field("mute", &AudioSource::mute);
  r.Field("playOnAwake", &AudioSource::playOnAwake);
  r.Field("spatialBlend", &AudioSource::spatialBlend);
  r.Field("minDistance", &AudioSource::minDistance);
  r.Field("maxDistance", &AudioSource::maxDistance);
  r.Property<bool>(
      "isPlaying", [](const AudioSource& s) { return s.isPlaying(); }, nullptr, false);
  r.Property<int>(
      "timeSamples", [](const AudioSource& s) { return s.timeSamples(); }, nullptr, false);
  r.Op("Play", &AudioSource::Play);
  r.Op("Stop", &AudioSource::Stop);
  r.Op("Pause", &AudioSource::Pause);
  r.Op("UnPause", &AudioSource::UnPause);
}

// The engine runs OnDisable (which stops the sound) before it deletes a component, so there
// is nothing left to tell the module here.
AudioSource::~AudioSource() = default;

void AudioSource::Play() { Begin(0); }

void AudioSource::PlayDelayed(float seconds) { Begin(std::max(0.0f, seconds)); }

void AudioSource::Begin(double delay) {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource: cannot play a disabled audio source (" + gameObject()->transform()->Path() + ")");
    return;
  }
  if (!clip) return;
  AudioModule& audio = gameObject()->engine().GetModule<AudioModule>();
  // Without an output nothing reads a synthesised clip's samples, and making them cannot
  // fail; a WAV file is read all the same, so that a broken one is reported alike.
  if (audio.deviceRunning() || !clip->wav.empty()) clip->LoadAudioData();
  if (playing_) position_ = 0;  // playing again restarts; a stopped source keeps a set position
  playing_ = true;
  paused_ = false;
  delay_ = delay;
  audio.SourceStarted(*this);
}

void AudioSource::Stop() {
  // The module is told only if the source was playing, so disabling one that never started, or
  // stopping twice, makes no call.
  bool was = playing_;
  playing_ = paused_ = false;
  position_ = 0;
  delay_ = 0;
  if (was)
    if (auto* m = gameObject()->engine().FindModule<AudioModule>()) m->SourceStopped(*this);
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

float AudioSource::time() const {
  return clip && clip->frequency > 0 ? static_cast<float>(position_ / clip->frequency) : 0.0f;
}

void AudioSource::SetTime(float seconds) { SetTimeSamples(clip ? static_cast<int>(seconds * clip->frequency) : 0); }

int AudioSource::timeSamples() const { return static_cast<int>(position_); }

void AudioSource::SetTimeSamples(int samples) {
  int count = clip ? clip->samples() : 0;
  // The last valid position is count - 1: in a clip of 1000 sample frames, 5000 becomes 999 and -3
  // becomes 0. Without a clip, or with an empty one, it is 0.
  position_ = count > 0 ? std::clamp(samples, 0, count - 1) : 0;
}

float AudioSource::EffectiveGain() const {
  if (mute) return 0;
  float g = std::clamp(volume, 0.0f, 1.0f);
  return outputAudioMixerGroup ? g * outputAudioMixerGroup->ChainGain() : g;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::Advance(double seconds) {
  // A paused source reports true, so it still counts as playing, and its delay stands still too.
  if (!playing_ || paused_) return playing_;
  if (delay_ > 0) {
    // Time left over after the delay moves the sound in the same call: with 0.01 s to wait and
    // 0.016 s given, 0.006 s remain, about 264.6 sample frames at 44100 Hz and pitch 1.
    double d = std::min(delay_, seconds);
    delay_ -= d;
    seconds -= d;
    if (seconds <= 0) return true;
  }
  int count = clip ? clip->samples() : 0;
  if (count <= 0) {
    playing_ = false;
    return false;
  }
  position_ += seconds * clip->frequency * pitch;
  if (position_ >= 0 && position_ < count) return true;
  if (loop) {
    position_ = std::fmod(position_, static_cast<double>(count));
    // fmod keeps the sign of its first operand, so playing backwards past the start needs the
    // count added: with 1000 sample frames, -30 becomes 970, while 1010 has already become 10.
    if (position_ < 0) position_ += count;
    return true;
  }
  playing_ = false;
  position_ = 0;
  return false;
}

}  // namespace stomp
