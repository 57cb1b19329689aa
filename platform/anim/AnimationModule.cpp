#include "platform/anim/AnimationModule.h"

#include <algorithm>

#include "platform/anim/Animator.h"

namespace stomp {

void AnimationModule::AnimationUpdate(float dt) {
  // A snapshot (into a kept vector): events may enable, disable or create animators.
  snapshot_ = animators_;
  for (auto& r : snapshot_)
    if (Animator* a = r.get(); a && a->isActiveAndEnabled()) a->Advance(dt);
  if (dirty_) {
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    dirty_ = false;
  }
}

void AnimationModule::Add(Animator* a) {
  for (auto& r : animators_)
    if (r.get() == a) return;
  animators_.emplace_back(a);
}

void AnimationModule::Remove(Animator* a) {
  for (auto& r : animators_)
    if (r.get() == a) {
      r.reset();
      dirty_ = true;
    }
}

}  // namespace stomp
