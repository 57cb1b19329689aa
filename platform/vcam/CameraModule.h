// CameraModule: the engine module of the virtual-camera system. It knows the live virtual
// cameras and brains and the running impulses, and in the late-update slot (order 50,
// before the tweens) updates the cameras' poses, then the brains.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Module.h"
#include "platform/vcam/ImpulseSource.h"

namespace stomp {

class VirtualCamera;
class CameraBrain;

class CameraModule : public EngineModule {
 public:
  struct Impulse {
    ImpulseShape shape;
    Vector3 velocity;  // direction x amplitude
    float duration;
    float frequency;
    double startTime;
  };

  explicit CameraModule(Engine& engine) : EngineModule(engine) {}
  int order() const override { return 50; }
  void LateUpdate(float dt, float unscaledDt) override;

  void AddCamera(VirtualCamera* cam);  // returns through cam its activation order
  void RemoveCamera(VirtualCamera* cam);
  void AddBrain(CameraBrain* brain);
  void RemoveBrain(CameraBrain* brain);
  // The live camera of highest priority, most recently activated on a tie; null when none.
  VirtualCamera* Best() const;

  void AddImpulse(const Impulse& i);
  // Sum of the running impulses now.
  Vector3 ImpulseOffset() const;
  int ImpulseCount() const { return static_cast<int>(impulses_.size()); }
  uint64_t NextActivation() { return ++activations_; }

 private:
  std::vector<Ref<VirtualCamera>> cameras_;
  std::vector<Ref<CameraBrain>> brains_;
  std::vector<Ref<VirtualCamera>> walkCameras_;  // the lists as they stood, during the walk
  std::vector<Ref<CameraBrain>> walkBrains_;
  std::vector<Impulse> impulses_;
  double clock_ = 0;  // game seconds seen by the module
  uint64_t activations_ = 0;
};

}  // namespace stomp
