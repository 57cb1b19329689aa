// Level data of mixer group references.
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/data/Codec.h"

namespace stomp {
namespace {

// A group reference names the mixer asset and the group inside it.
void ReadGroup(std::shared_ptr<AudioMixerGroup>& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  out.reset();
  if (j.is_null()) return;
  // Without a "group" it is a group written out in full (the mixer's own tree).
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

Json WriteGroup(const std::shared_ptr<AudioMixerGroup>& g, WriteContext& ctx) {
  if (!g) return nullptr;
  if (!g->audioMixer() || g->audioMixer()->assetPath.empty()) return WriteAssetValue(g, ctx);
  return Json{{"asset", g->audioMixer()->assetPath}, {"group", g->name}};
}

const bool kAudioCodecs [[maybe_unused]] = RegisterCodecOf<std::shared_ptr<AudioMixerGroup>, &ReadGroup, &WriteGroup>();

}  // namespace
}  // namespace stomp
