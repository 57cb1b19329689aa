// EngineModule: a subsystem that plugs into the frame loop at fixed slots (physics,
// animation, tweens, virtual cameras, culling, drawing, input, audio). Modules are made on
// first use through Engine::GetModule<M>() and run in ascending `order` within each slot.
#pragma once

namespace stomp {

class Engine;
class GameObject;

class EngineModule {
 public:
  explicit EngineModule(Engine& engine) : engine_(engine) {}
  virtual ~EngineModule() = default;
  EngineModule(const EngineModule&) = delete;
  EngineModule& operator=(const EngineModule&) = delete;

  virtual int order() const { return 0; }
  virtual void BeginFrame() {}                                    // 1: sample input
  virtual void FixedStep(float /*fixedDt*/) {}                    // 3: after fixed updates: step + contacts
  virtual void AnimationUpdate(float /*dt*/) {}                   // 6
  virtual void LateUpdate(float /*dt*/, float /*unscaledDt*/) {}  // 7: vcams, tweens
  virtual void Cull() {}                                          // 8
  virtual void Draw() {}                                          // 8
  virtual void EndFrame() {}                                      // 9: after destructions
  virtual void SceneUnloaded() {}                                 // after the old scene's objects are gone
  // The engine is about to delete this object (its components' OnDestroy already ran).
  virtual void ObjectRemoved(GameObject*) {}

  Engine& engine() const { return engine_; }

 private:
  Engine& engine_;
};

}  // namespace stomp
