#include "platform/audio/AudioModule.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "platform/audio/AlLibrary.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/DumpSection.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace stomp {

namespace {
AudioModule::Backend g_defaultBackend = AudioModule::Backend::Loopback;
// The game's sounds are made at 22.05 kHz: the loopback mixes at that rate, with no resampling
// and half the sample frames of 44.1 kHz.
constexpr int kLoopbackRate = 22050;
}  // namespace

// Read once by the constructor, so it affects only modules made afterwards.
void AudioModule::SetDefaultBackend(Backend b) { g_defaultBackend = b; }

// [SECTION] device

struct AudioModule::Impl {
  struct Entry {
    Ref<AudioSource> source;
    int voice = -1;
    const AudioClip* clipOnVoice = nullptr;
    bool voicePaused = false;
    bool refused = false;  // a loop already warned about that it found no voice
    // Started since the last end of frame, so nothing of it is heard yet; `unheard` is how
    // far the start of the frame moved it on all the same (sample frames). Its voice starts
    // that much earlier, so that a sound started in the input phase (a button's click) is
    // heard from its first sample.
    bool fresh = true;
    int unheard = 0;
    // What the voice was last told: a value is sent again only when it changes (each call
    // makes the mixer work the voice's parameters out afresh).
    struct Sent {
      bool valid = false;
      float gain = 0, pitch = 0, reference = 0, maximum = 0;
      bool looping = false;
      Vector3 position;
    } sent;
  };
  // The weak pointer keeps the cache from holding clips alive and tells a dead clip from a new one
  // at the same address.
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    ALuint id = 0;
  };

  Backend backend = Backend::None;
  const AlLibrary* al = nullptr;  // set once a device is to be opened
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;
  std::vector<ALuint> voices;
  std::vector<int> freeVoices;
  std::map<const AudioClip*, Buffer> buffers;
  void FreeDeadBuffers();
  std::vector<Entry> entries;
  std::vector<int16_t> scratch;
  bool capture = false;
  std::vector<int16_t> captured;
  OutputSink sink;
  double renderDebt = 0;  // fraction of a sample frame carried to the next frame
  long long rendered = 0;

  // Moves every source on by the frame's real time; drops those that finished.
  void Advance();
  // Mirrors the sources onto voices and, on the loopback device, renders the frame's sound.
  void Sync(Engine& engine);
  bool OpenLoopback();
  bool OpenDevice();
  void Close();
  ALuint BufferFor(const AssetRef<AudioClip>& clip);
  Entry* Find(const AudioSource& s);
  // Several engines (tests) may each hold a context; OpenAL calls go to the current one.
  bool Use() {
    if (!context) return false;
    if (al->alcGetCurrentContext() != context) al->alcMakeContextCurrent(context);
    return true;
  }
  void Release(Entry& e) {
    if (e.voice < 0) return;
    if (Use()) {
      al->alSourceStop(voices[static_cast<size_t>(e.voice)]);
      al->alSourcei(voices[static_cast<size_t>(e.voice)], AL_BUFFER, 0);
    }
    freeVoices.push_back(e.voice);
    e.voice = -1;
  }
};

bool AudioModule::Impl::OpenLoopback() {
  if (!(al = OpenAl())) return false;
  if (!al->alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto open =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(al->alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(al->alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render) return false;
  device = open(nullptr);
  if (!device) return false;
  // No output limiter: the rendered samples are a measurement, not something heard, and
  // the limiter's gain computer (a logarithm and an exponential per sample frame) cost more
  // than the whole mix. Samples past full scale clip instead of being compressed.
  ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                    ALC_SHORT_SOFT,           ALC_FREQUENCY,   kLoopbackRate,
                    ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,       0};
  context = al->alcCreateContext(device, attrs);
  return context != nullptr;
}

bool AudioModule::Impl::OpenDevice() {
  if (!(al = OpenAl())) return false;
  device = al->alcOpenDevice(nullptr);
  if (!device) return false;
  context = al->alcCreateContext(device, nullptr);
  return context != nullptr;
}

void AudioModule::Impl::Close() {
  if (context) {
    al->alcMakeContextCurrent(context);
    if (!voices.empty()) al->alDeleteSources(static_cast<ALsizei>(voices.size()), voices.data());
    for (auto& [k, b] : buffers) al->alDeleteBuffers(1, &b.id);
    al->alcMakeContextCurrent(nullptr);
    al->alcDestroyContext(context);
  }
  if (device) al->alcCloseDevice(device);
  context = nullptr;
  device = nullptr;
}

// Buffers of clips no asset holds any more (a project reloaded, a scene's clips gone),
// unless a voice still has one queued. Called when a new buffer is made, so that the
// buffers stay as many as the clips alive.
void AudioModule::Impl::FreeDeadBuffers() {
  for (auto it = buffers.begin(); it != buffers.end();) {
    bool queued = false;
    for (ALuint v : voices) {
      ALint b = 0;
      al->alGetSourcei(v, AL_BUFFER, &b);
      queued = queued || static_cast<ALuint>(b) == it->second.id;
    }
    if (!it->second.clip.expired() || queued) {
      ++it;
      continue;
    }
    al->alDeleteBuffers(1, &it->second.id);
    it = buffers.erase(it);
  }
}

ALuint AudioModule::Impl::BufferFor(const AssetRef<AudioClip>& clip) {
  auto it = buffers.find(clip.get());
  if (it != buffers.end() && it->second.clip.lock() == clip) return it->second.id;
  if (!clip->LoadAudioData() || clip->data().empty()) return 0;
  std::vector<int16_t> pcm(clip->data().size());
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(clip->data()[i], -1.0f, 1.0f) * 32767));
  ALuint id = 0;
  if (it != buffers.end()) {
    id = it->second.id;  // a clip that died left its buffer to the one now at its address
  } else {
    FreeDeadBuffers();
    al->alGenBuffers(1, &id);
  }
  al->alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                   static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency);
  buffers[clip.get()] = Buffer{clip, id};
  return id;
}

AudioModule::Impl::Entry* AudioModule::Impl::Find(const AudioSource& s) {
  for (auto& e : entries)
    if (e.source.get() == &s) return &e;
  return nullptr;
}

AudioModule::AudioModule(Engine& engine) : EngineModule(engine), impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  Backend want = g_defaultBackend;
  if (want == Backend::Device && !m.OpenDevice()) {
    Log::Warning("Audio: no sound device; rendering to the loopback device instead");
    m.Close();
    want = Backend::Loopback;
  }
  if (want == Backend::Loopback && !m.OpenLoopback()) {
    Log::Warning("Audio: OpenAL loopback rendering is unavailable; sounds keep their state without output");
    m.Close();
    want = Backend::None;
  }
  m.backend = want;
  // Voices are handed out alike with or without a device, so that which sounds are refused
  // one (and warned about) does not depend on whether the run renders its sound.
  for (int i = kVoices - 1; i >= 0; --i) m.freeVoices.push_back(i);
  if (m.context) {
    m.al->alcMakeContextCurrent(m.context);
    m.voices.resize(kVoices);
    m.al->alGenSources(kVoices, m.voices.data());
    m.al->alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }
}

AudioModule::~AudioModule() { impl_->Close(); }

namespace {
// The dump's "sounds": {"started": count, "list": [{frame, object, clip, group}]}.
struct SoundRow {
  long long frame = 0;
  std::string object, clip, group;
  static void Reflect(StructBuilder<SoundRow>& b) {
    b.Field("frame", &SoundRow::frame).Field("object", &SoundRow::object);
    b.Field("clip", &SoundRow::clip).Field("group", &SoundRow::group);
  }
};
struct SoundsDump {
  long long started = 0;
  std::vector<SoundRow> list;
  static void Reflect(StructBuilder<SoundsDump>& b) {
    b.Field("started", &SoundsDump::started).Field("list", &SoundsDump::list);
  }
};

// The dump is of the current engine: its audio module, when it has one.
SoundsDump DumpSounds() {
  SoundsDump d;
  Engine* e = Engine::CurrentOrNull();
  AudioModule* m = e ? e->FindModule<AudioModule>() : nullptr;
  if (!m) return d;
  d.started = m->startedCount();
  for (const auto& s : m->started()) {
    // Rows keep an id and weak pointers, so an object or clip may be gone by now; it is then shown
    // as "(destroyed)" or with an empty name.
    GameObject* g = e->FindByInstanceID(s.object);
    auto clip = s.clip.lock();
    auto group = s.group.lock();
    d.list.push_back(
        {s.frame, g ? g->transform()->Path() : "(destroyed)", clip ? clip->name : "", group ? group->Path() : ""});
  }
  return d;
}

// The initialiser exists for its side effect: it registers the dump section during static
// initialisation.
const bool kAudioDumpRegistered [[maybe_unused]] = [] {
  RegisterDumpRecord<SoundsDump>("sounds", &DumpSounds);
  return true;
}();
}  // namespace

AudioModule::Backend AudioModule::backend() const { return impl_->backend; }
bool AudioModule::deviceRunning() const { return impl_->context != nullptr; }
int AudioModule::freeVoices() const { return static_cast<int>(impl_->freeVoices.size()); }
size_t AudioModule::bufferCount() const { return impl_->buffers.size(); }

int AudioModule::playingCount() const { return static_cast<int>(impl_->entries.size()); }
long long AudioModule::renderedFrames() const { return impl_->rendered; }

void AudioModule::CaptureOutput(bool on) {
  impl_->capture = on;
  if (on) impl_->captured.clear();
}
const std::vector<int16_t>& AudioModule::capturedOutput() const { return impl_->captured; }
void AudioModule::StreamOutput(OutputSink sink) { impl_->sink = std::move(sink); }
int AudioModule::outputRate() const { return kLoopbackRate; }

int AudioModule::VoiceState(const AudioSource& s) const {
  auto* e = impl_->Find(s);
  if (!e || e->voice < 0 || !impl_->Use()) return 0;
  ALint st = 0;
  impl_->al->alGetSourcei(impl_->voices[static_cast<size_t>(e->voice)], AL_SOURCE_STATE, &st);
  return st;
}

int AudioModule::VoiceSampleOffset(const AudioSource& s) const {
  auto* e = impl_->Find(s);
  if (!e || e->voice < 0 || !impl_->Use()) return 0;
  ALint off = 0;
  impl_->al->alGetSourcei(impl_->voices[static_cast<size_t>(e->voice)], AL_SAMPLE_OFFSET, &off);
  return off;
}

Vector3 AudioModule::VoicePosition(const AudioSource& s) const {
  auto* e = impl_->Find(s);
  Vector3 p{0, 0, 0};
  if (e && e->voice >= 0 && impl_->Use())
    impl_->al->alGetSource3f(impl_->voices[static_cast<size_t>(e->voice)], AL_POSITION, &p.x, &p.y, &p.z);
  return p;
}

// [SECTION] sources

void AudioModule::SourceStarted(AudioSource& s) {
  Impl::Entry* e = impl_->Find(s);
  if (!e) {
    impl_->entries.emplace_back().source = Ref<AudioSource>(&s);
  } else {
    e->fresh = true;
    e->unheard = 0;
    if (e->voice >= 0 && impl_->Use()) {
      impl_->al->alSourceStop(impl_->voices[static_cast<size_t>(e->voice)]);
      e->clipOnVoice = nullptr;  // restarts from the source's position at the next sync
    }
  }
  ++startedCount_;
  if (started_.size() >= kStartedKept) return;
  if (started_.capacity() == 0) started_.reserve(kStartedKept);
  started_.push_back(
      SoundStarted{Time::frameCount(), s.gameObject()->GetInstanceID(), s.clip, s.outputAudioMixerGroup});
}

void AudioModule::SourceStopped(AudioSource& s) {
  auto& v = impl_->entries;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].source.get() == &s) {
      // Has to come before the erase, or the voice index would be lost to the pool.
      impl_->Release(v[i]);
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

// [SECTION] frame

void AudioModule::Impl::Advance() {
  double dt = Time::unscaledDeltaTime();
  for (size_t i = 0; i < entries.size();) {
    Entry& e = entries[i];
    AudioSource* s = e.source.get();
    const int before = s ? s->timeSamples() : 0;
    if (s && s->Advance(dt)) {
      if (e.fresh) e.unheard += std::max(0, s->timeSamples() - before);
      ++i;
      continue;
    }
    Release(entries[i]);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

namespace {

// The source's place in the listener's frame, turned into OpenAL's right-handed axes
// (-z ahead). Spatial blend pulls it towards the listener: 0 is heard as plain stereo.
Vector3 ListenerRelative(const AudioSource& s, const Transform* listener) {
  // A source 5 ahead of the listener gives z = -5 at blend 1, -2.5 at 0.5 and the origin at 0.
  // Without a listener the world position is used as it is.
  Vector3 p = s.transform()->position();
  if (listener) p = listener->rotation().Inverse() * (p - listener->position());
  float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  return Vector3{p.x * blend, p.y * blend, -p.z * blend};
}

}  // namespace

void AudioModule::BeginFrame() { impl_->Advance(); }

void AudioModule::EndFrame() {
  impl_->Sync(engine());
  for (auto& e : impl_->entries) e.fresh = false, e.unheard = 0;
}

void AudioModule::Impl::Sync(Engine& engine) {
  Impl& m = *this;
  const bool device = m.Use();
  GameObject* cam = device ? engine.FindWithTag("MainCamera") : nullptr;
  const Transform* listener = cam ? cam->transform() : nullptr;
  for (auto& e : m.entries) {
    AudioSource* s = e.source.get();
    if (!s || !s->clip || s->delayRemaining() > 0) continue;
    if (e.voice < 0) {
      // Without a voice a sound plays unheard; a loop leaves the last few to one-shots.
      size_t needed = s->loop ? static_cast<size_t>(kVoicesKeptForOneShots) + 1 : 1;
      if (m.freeVoices.size() < needed) {
        if (s->loop && !e.refused)
          Log::Warning("Audio: looping sound \"" + (s->clip ? s->clip->name : std::string()) + "\" on " +
                       s->transform()->Path() + " gets no voice: the last " + std::to_string(kVoicesKeptForOneShots) +
                       " are kept for one-shot sounds");
        e.refused = s->loop;
        continue;
      }
      e.voice = m.freeVoices.back();
      m.freeVoices.pop_back();
      e.sent.valid = false;  // the voice holds what its last user set
    }
    if (!device) continue;
    ALuint v = m.voices[static_cast<size_t>(e.voice)];
    if (e.clipOnVoice != s->clip.get()) {
      al->alSourceStop(v);
      al->alSourcei(v, AL_BUFFER, static_cast<ALint>(m.BufferFor(s->clip)));
      al->alSourcei(v, AL_SAMPLE_OFFSET, std::max(0, s->timeSamples() - (e.fresh ? e.unheard : 0)));
      al->alSourcePlay(v);
      e.clipOnVoice = s->clip.get();
      e.voicePaused = false;
    }
    if (s->isPaused() != e.voicePaused) {
      if (s->isPaused())
        al->alSourcePause(v);
      else
        al->alSourcePlay(v);
      e.voicePaused = s->isPaused();
    }
    // OpenAL cannot play backwards: a negative pitch is silent on the device.
    Impl::Entry::Sent want;
    want.gain = s->pitch < 0 ? 0.0f : s->EffectiveGain();
    want.pitch = std::clamp(std::fabs(s->pitch), 0.01f, 4.0f);
    want.looping = s->loop;
    want.position = ListenerRelative(*s, listener);
    want.reference = std::max(0.01f, s->minDistance);
    want.maximum = std::max(s->minDistance, s->maxDistance);
    Impl::Entry::Sent& had = e.sent;
    const bool all = !had.valid;
    if (all) al->alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
    if (all || want.gain != had.gain) al->alSourcef(v, AL_GAIN, want.gain);
    if (all || want.pitch != had.pitch) al->alSourcef(v, AL_PITCH, want.pitch);
    if (all || want.looping != had.looping) al->alSourcei(v, AL_LOOPING, want.looping ? AL_TRUE : AL_FALSE);
    if (all || !(want.position == had.position))
      al->alSource3f(v, AL_POSITION, want.position.x, want.position.y, want.position.z);
    if (all || want.reference != had.reference) al->alSourcef(v, AL_REFERENCE_DISTANCE, want.reference);
    if (all || want.maximum != had.maximum) al->alSourcef(v, AL_MAX_DISTANCE, want.maximum);
    want.valid = true;
    had = want;
  }
  if (!device || m.backend != Backend::Loopback || !m.render) return;
  double want = Time::unscaledDeltaTime() * kLoopbackRate + m.renderDebt;
  auto frames = static_cast<ALCsizei>(want);
  m.renderDebt = want - frames;
  if (frames <= 0) return;
  m.scratch.resize(static_cast<size_t>(frames) * 2);
  m.render(m.device, m.scratch.data(), frames);
  m.rendered += frames;
  if (m.capture) m.captured.insert(m.captured.end(), m.scratch.begin(), m.scratch.end());
  if (m.sink) m.sink(m.scratch.data(), m.scratch.size());
}

}  // namespace stomp
