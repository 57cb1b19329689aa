// EngineModule: a subsystem that plugs into the frame loop at fixed slots (physics,
// animation, tweens, virtual cameras, culling, drawing, input, audio). Modules are made on
// first use through Engine::GetModule<M>() and run in ascending `order` within each slot.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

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

// The modules of one engine: made on first use, each kind once (by a process-wide id per
// module type), walked in ascending order() (then order of making) at every frame slot, and
// deleted in the reverse of their making (a module may use those made before it).
class ModuleSet {
 public:
  ModuleSet() = default;
  ~ModuleSet() { Clear(); }
  ModuleSet(const ModuleSet&) = delete;
  ModuleSet& operator=(const ModuleSet&) = delete;

  template <class M>
  static size_t IdOf() {
    static const size_t id = NextId();
    return id;
  }
  EngineModule* Find(size_t id) const { return id < modules_.size() ? modules_[id].get() : nullptr; }
  EngineModule& Add(size_t id, std::unique_ptr<EngineModule> m);
  // Calls `fn` on every module in order. Modules made during the walk join the order once
  // the outermost walk is over.
  template <class F>
  void ForEach(F&& fn) {
    ++walks_;
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) fn(*order_[i]);
    if (--walks_ == 0 && !toAdd_.empty()) JoinAdded();
  }
  void Clear();

 private:
  static size_t NextId();
  void JoinAdded();

  std::vector<std::unique_ptr<EngineModule>> modules_;  // by id
  std::vector<EngineModule*> order_;                    // by order(), then creation
  std::vector<EngineModule*> toAdd_;                    // made during a walk over the order
  std::vector<size_t> creation_;                        // ids in order of making
  int walks_ = 0;
};

}  // namespace stomp
