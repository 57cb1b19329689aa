// TweenModule: the engine module that owns the motion pool of the tweening library and
// advances every motion once per frame, in the late-update slot (after components' late
// updates and the virtual cameras). Reach it with engine.GetModule<TweenModule>() or use
// the Tweening functions of Tween.h.
#pragma once

#include <functional>
#include <memory>

#include "platform/scene/Module.h"
#include "platform/tween/Tween.h"

namespace stomp {

class TweenModule : public EngineModule {
 public:
  explicit TweenModule(Engine& engine);
  ~TweenModule() override;

  // After the virtual cameras (order 50), as the frame order lists them.
  int order() const override { return 100; }
  void LateUpdate(float dt, float unscaledDt) override;

  Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
  Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
  Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
  Tween To(std::function<Vector4()> get, std::function<void(Vector4)> set, Vector4 end, float duration);
  // Typed targets (Tween.h); T is float, Color, Vector3 or Vector4.
  template <class T>
  Tween To(T* value, T end, float duration);
  template <class T>
  Tween To(T* current, void (*apply)(void* obj, T v), void* obj, T end, float duration);

  int ActiveCount() const;
  void KillAll();
  // Makes room for this many motions of each kind (warm-up before a burst).
  void Reserve(int motions);

 private:
  std::shared_ptr<TweenCore> core_;
};

}  // namespace stomp
