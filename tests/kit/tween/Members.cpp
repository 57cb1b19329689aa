/*
 * Builds the table of tween members that the shared tests loop over. Each entry pairs a function
 * that puts the member and its target on an object with one that reads back the single number
 * being moved. The entries start with every option on, and Make clears those that do not hold for
 * a member. Members hands out the one table, and MembersWhere filters it by an option, so a wrong
 * flag here changes which tests a member takes part in or what they expect of it.
 */
#include "Members.h"

#include "kit/tween/TweenAlpha.h"
#include "kit/tween/TweenAudioPitch.h"
#include "kit/tween/TweenAudioVolume.h"
#include "kit/tween/TweenColor.h"
#include "kit/tween/TweenMPB.h"
#include "kit/tween/TweenOutlineWidth.h"
#include "kit/tween/TweenPPVWeight.h"
#include "kit/tween/TweenPosition.h"
#include "kit/tween/TweenRotation.h"
#include "kit/tween/TweenScale.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/Volume.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace stomp::test {
namespace {

// The fields are set after the component was added, so they must be in place before the first
// frame, when start settles the object on its out side.
template <class T, class V>
T* Setup(T* t, V in, V out) {
  t->valueIn = in;
  t->valueOut = out;
  t->timeIn = t->timeOut = 1;
  t->easeIn = t->easeOut = Ease::Linear;
  t->startState = false;
  return t;
}

template <class Target, class T, class V>
std::function<TweenComponent*(GameObject*)> Adder(V in, V out) {
  // The target is added before the tween, so it is already there when the tween wakes. With `void`
  // the tween works on the object's own transform and nothing is added.
  return [in, out](GameObject* g) -> TweenComponent* {
    if constexpr (!std::is_same_v<Target, void>) g->AddComponent<Target>();
    return Setup(g->AddComponent<T>(), in, out);
  };
}

std::vector<Member> Make() {
  std::vector<Member> m;
  m.push_back({"TweenAlpha", Adder<CanvasGroup, TweenAlpha>(kIn, kOut),
               [](GameObject* g) { return g->GetComponent<CanvasGroup>()->alpha; }});
  // `back()` is the entry pushed last, so flag changes have to follow their own push_back
  // directly.
  m.back().activeAtOutCallback = false;
  m.push_back({"TweenPosition", Adder<void, TweenPosition>(Vector3{kIn, 0, 0}, Vector3{kOut, 0, 0}),
               [](GameObject* g) { return g->transform()->localPosition().x; }});
  m.push_back({"TweenRotation", Adder<void, TweenRotation>(Vector3{0, kIn, 0}, Vector3{0, kOut, 0}),
               [](GameObject* g) { return g->transform()->localEulerAngles().y; }});
  m.back().chain = m.back().destroy = m.back().writesState = false;
  m.push_back({"TweenScale", Adder<void, TweenScale>(Vector3{kIn, 1, 1}, Vector3{kOut, 1, 1}),
               [](GameObject* g) { return g->transform()->localScale().x; }});
  m.back().writesState = false;
  m.push_back({"TweenAudioPitch", Adder<AudioSource, TweenAudioPitch>(kIn, kOut),
               [](GameObject* g) { return g->GetComponent<AudioSource>()->pitch; }});
  m.back().chain = false;
  m.push_back({"TweenAudioVolume", Adder<AudioSource, TweenAudioVolume>(kIn, kOut),
               [](GameObject* g) { return g->GetComponent<AudioSource>()->volume; }});
  m.back().chain = false;
  m.push_back({"TweenOutlineWidth", Adder<Outline, TweenOutlineWidth>(kIn, kOut),
               [](GameObject* g) { return g->GetComponent<Outline>()->OutlineWidth; }});
  m.back().delay = m.back().timeScale = m.back().destroy = false;
  m.back().stateAtInCallback = false;  // it chains before its callbacks
  m.push_back({"TweenPPVWeight", Adder<Volume, TweenPPVWeight>(kIn, kOut),
               [](GameObject* g) { return g->GetComponent<Volume>()->weight; }});
  m.back().delay = m.back().chain = false;
  m.push_back({"TweenColor", Adder<Image, TweenColor>(Color{kIn, 0, 0, 1}, Color{kOut, 0, 0, 1}),
               [](GameObject* g) { return g->GetComponent<Image>()->color.r; }});
  m.back().chain = false;
  m.back().activeAtOutCallback = false;
  m.push_back({"TweenMPB",
               [](GameObject* g) -> TweenComponent* {
                 // This entry is written out by hand because the tween also needs the name of the
                 // property it writes, which Adder has no way to pass.
                 g->AddComponent<MeshRenderer>();
                 auto* t = Setup(g->AddComponent<TweenMPB>(), Vector4{kIn, 0, 0, 0}, Vector4{kOut, 0, 0, 0});
                 t->valueName = "_Glow";
                 return t;
               },
               [](GameObject* g) { return g->GetComponent<MeshRenderer>()->propertyBlock().GetFloat("_Glow"); }});
  return m;
}

}  // namespace

const std::vector<Member>& Members() {
  // The table is built on the first call and lives until the program ends, so references to its
  // entries stay valid.
  static const std::vector<Member> all = Make();
  return all;
}

// The result holds copies, so a reference into it is good only as long as the returned vector
// lives. A range-for over the call keeps it alive for the whole loop.
std::vector<Member> MembersWhere(bool Member::*option) {
  std::vector<Member> out;
  for (const Member& m : Members())
    if (m.*option) out.push_back(m);
  return out;
}

}  // namespace stomp::test
