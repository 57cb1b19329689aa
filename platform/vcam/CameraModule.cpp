/*
 * Tracks the registered cameras, brains and running impulses, and advances them once per frame.
 * Impulse ages are measured on clock_, which only LateUpdate moves. List entries can turn null, so
 * walks test each one and every add or remove sweeps out the empty ones.
 */
#include "platform/vcam/CameraModule.h"

#include <algorithm>

#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/VirtualCamera.h"

namespace stomp {

namespace {
template <class T>
void Erase(std::vector<Ref<T>>& v, const T* p) {
  std::erase_if(v, [p](const Ref<T>& r) { return !r || r.get() == p; });
}
}  // namespace

void CameraModule::AddCamera(VirtualCamera* cam) {
  // Removing first keeps a camera listed once however often it is added, so it is not updated
  // twice per frame.
  Erase(cameras_, cam);
  cameras_.emplace_back(cam);
}
void CameraModule::RemoveCamera(VirtualCamera* cam) { Erase(cameras_, cam); }
void CameraModule::AddBrain(CameraBrain* brain) {
  Erase(brains_, brain);
  brains_.emplace_back(brain);
}
void CameraModule::RemoveBrain(CameraBrain* brain) { Erase(brains_, brain); }

VirtualCamera* CameraModule::Best() const {
  VirtualCamera* best = nullptr;
  for (const auto& ref : cameras_) {
    VirtualCamera* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activationOrder() > best->activationOrder()))
      best = c;
  }
  return best;
}

void CameraModule::AddImpulse(const Impulse& i) {
  impulses_.push_back(i);
  // Replaces the caller's startTime, since ages only make sense on this module's clock.
  impulses_.back().startTime = clock_;
}

Vector3 CameraModule::ImpulseOffset() const {
  Vector3 sum;
  // Progress is age over duration: 0.25 s into a 0.5 s impulse, t is 0.5.
  for (const Impulse& i : impulses_)
    sum += i.velocity *
           ImpulseSignal(i.shape, static_cast<float>((clock_ - i.startTime) / i.duration), i.frequency, i.duration);
  return sum;
}

// Cameras first, so each brain sees this frame's poses; lists are copied because a pose
// or brain update may switch cameras on or off (into kept vectors: no allocation once warm).
void CameraModule::LateUpdate(float dt, float unscaledDt) {
  clock_ += dt;
  // Expired impulses are dropped before the brains run, and so before any of them asks for the
  // offset.
  std::erase_if(impulses_, [this](const Impulse& i) { return clock_ - i.startTime >= i.duration; });
  walkCameras_ = cameras_;
  // Checked at each step because an earlier update in the same walk may have disabled a later
  // entry.
  for (const auto& c : walkCameras_)
    if (c && c->isActiveAndEnabled()) c->UpdatePose(dt);
  walkBrains_ = brains_;
  for (const auto& b : walkBrains_)
    if (b && b->isActiveAndEnabled()) b->UpdateBrain(dt, unscaledDt);
}

}  // namespace stomp
