#include "platform/audio/AudioMixerGroup.h"

#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/data/Content.h"
#include "platform/data/Reflect.h"

namespace stomp {

STOMP_REGISTER(AudioMixerGroup);
void AudioMixerGroup::Reflect(TypeBuilder<AudioMixerGroup>& r) {
  r.Field("volume", &AudioMixerGroup::volume);
  r.Field("children", &AudioMixerGroup::children);
}

float DecibelToLinear(float dB) { return dB <= -80.0f ? 0.0f : std::pow(10.0f, dB / 20.0f); }

float AudioMixerGroup::ChainGain() const {
  float g = DecibelToLinear(volume);
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) g *= DecibelToLinear(p->volume);
  return g;
}

std::string AudioMixerGroup::Path() const {
  std::string path = name;
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) path = p->name + "/" + path;
  return path;
}

// A group reference names the mixer asset and the group inside it; clones share the very
// group object through the live-asset table, as other assets do.
void Codec<std::shared_ptr<AudioMixerGroup>, void>::Read(std::shared_ptr<AudioMixerGroup>& out, const Json& j,
                                                         ReadContext& ctx, const std::string& ptr) {
  out.reset();
  if (j.is_null()) return;
  // Without a "group" it is a group written out in full (the mixer's own tree) or a clone's
  // shared reference.
  if (!j.is_object() || !j.contains("asset") || !j.contains("group")) {
    out = std::dynamic_pointer_cast<AudioMixerGroup>(ReadAssetValue(j, ctx, ptr, typeid(AudioMixerGroup)));
    return;
  }
  if (!j["group"].is_string()) ctx.Expected(ptr + "/group", "a group name", j["group"]);
  Json mixerRef = {{"asset", j["asset"]}};
  auto mixer = std::dynamic_pointer_cast<AudioMixer>(ReadAssetValue(mixerRef, ctx, ptr, typeid(AudioMixer)));
  std::string name = j["group"].get<std::string>();
  out = mixer ? mixer->FindGroup(name) : nullptr;
  if (!out) ctx.Fail(ptr + "/group", "the mixer has no group named \"" + name + "\"");
}

Json Codec<std::shared_ptr<AudioMixerGroup>, void>::Write(const std::shared_ptr<AudioMixerGroup>& g,
                                                          WriteContext& ctx) {
  if (!g) return nullptr;
  if (ctx.mode == WriteMode::Clone || !g->audioMixer() || g->audioMixer()->assetPath.empty())
    return WriteAssetValue(g, ctx);
  return Json{{"asset", g->audioMixer()->assetPath}, {"group", g->name}};
}

}  // namespace stomp
