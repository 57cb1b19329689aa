/*
 * Finds groups by walking the tree under master, a group before its children, and reads or sets
 * volumes through exposed names. OnLoaded calls Link before it checks the parameters, because
 * group paths and gains climb the parent links made there. Lookups are repeated on each call, so
 * renamed groups need no cache update.
 */
#include "platform/audio/AudioMixer.h"

#include <functional>

#include "platform/core/Log.h"
#include "platform/scene/Reflect.h"

namespace stomp {

void AudioMixer::ExposedParameter::Reflect(StructBuilder<ExposedParameter>& b) {
  b.Field("name", &ExposedParameter::name);
  b.Field("group", &ExposedParameter::group);
}

STOMP_REGISTER(AudioMixer);
void AudioMixer::Reflect(TypeBuilder<AudioMixer>& r) {
  r.Field("master", &AudioMixer::master);
  r.Field("exposedParameters", &AudioMixer::exposedParameters);
}

namespace {
// Empty links are skipped. The recursion has no cycle check, so a group must not be its own
// descendant.
void Walk(const AssetRef<AudioMixerGroup>& g, const std::function<void(const AssetRef<AudioMixerGroup>&)>& fn) {
  if (!g) return;
  fn(g);
  for (const auto& c : g->children) Walk(c, fn);
}
}  // namespace

AudioMixer::~AudioMixer() {
  // Groups may outlive the mixer (sources hold them); they must not point back at it.
  Walk(master, [](const AssetRef<AudioMixerGroup>& g) { g->mixer_ = nullptr; });
}

// Needed again after children are added. Parent links are weak, so parent and child do not keep
// each other alive.
void AudioMixer::Link() {
  Walk(master, [this](const AssetRef<AudioMixerGroup>& g) {
    g->mixer_ = this;
    for (const auto& c : g->children)
      if (c) c->parent_ = g;
  });
}

void AudioMixer::OnLoaded(AssetLoad& ctx) {
  Link();
  for (size_t i = 0; i < exposedParameters.size(); ++i)
    if (!FindGroup(exposedParameters[i].group))
      ctx.Fail("/exposedParameters/" + std::to_string(i) + "/group",
               "the mixer has no group named \"" + exposedParameters[i].group + "\"");
}

// With duplicate names the first in tree order wins.
AssetRef<AudioMixerGroup> AudioMixer::FindGroup(const std::string& groupName) const {
  AssetRef<AudioMixerGroup> found;
  Walk(master, [&](const AssetRef<AudioMixerGroup>& g) {
    if (!found && g->name == groupName) found = g;
  });
  return found;
}

// Needs Link first, or paths lack their ancestors. "SoundFX" also matches everything below that
// group.
std::vector<AssetRef<AudioMixerGroup>> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
  std::vector<AssetRef<AudioMixerGroup>> out;
  Walk(master, [&](const AssetRef<AudioMixerGroup>& g) {
    if (g->Path().find(subPath) != std::string::npos) out.push_back(g);
  });
  return out;
}

bool AudioMixer::SetFloat(const std::string& param, float value) {
  for (const auto& p : exposedParameters)
    if (p.name == param)
      if (auto g = FindGroup(p.group)) {
        g->volume = value;
        return true;
      }
  Log::Warning("AudioMixer: " + name + " has no exposed parameter \"" + param + "\"");
  return false;
}

bool AudioMixer::GetFloat(const std::string& param, float& value) const {
  for (const auto& p : exposedParameters)
    if (p.name == param)
      if (auto g = FindGroup(p.group)) {
        value = g->volume;
        return true;
      }
  return false;
}

}  // namespace stomp
