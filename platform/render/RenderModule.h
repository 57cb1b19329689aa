// RenderModule: the render side of the frame. In the culling slot it computes every
// renderer's visibility against every enabled camera and sends OnBecameVisible /
// OnBecameInvisible; in the drawing slot it builds the draw list (instanced batches per
// mesh and material, sprites, lines, particles, the overlay) and hands it to the back end.
// Without a back end (headless) the same list is built and dropped: the null target.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Module.h"

namespace stomp {

class Camera;
class Renderer;
class MeshRenderer;
class Light;
class Outline;
class Volume;
class ParticleSystem;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Render(const DrawList& list) = 0;
};

class RenderModule : public EngineModule {
 public:
  explicit RenderModule(Engine& e);
  ~RenderModule() override;
  int order() const override { return 100; }
  void LateUpdate(float dt, float unscaledDt) override;
  void Cull() override;
  void Draw() override;

  // The screen (window or off-screen target) in pixels; shared with the input module.
  void SetScreenSize(int w, int h);
  int screenWidth() const;
  int screenHeight() const;
  void SetBackend(std::unique_ptr<RenderBackend> b) { backend_ = std::move(b); }
  RenderBackend* backend() const { return backend_.get(); }
  // A run nobody watches (a batch's: no back end, no dump, no screenshot) builds no draw
  // lists: lastDrawList() stays empty and the canvas lays out its pages without quads.
  void SetUnwatched(bool unwatched) { unwatched_ = unwatched; }
  bool listsWanted() const { return backend_ || !unwatched_; }

  // Components enrol themselves when enabled; destroyed ones drop out on their own.
  void Enrol(Renderer* r);
  void Enrol(Camera* c);
  void Enrol(Light* l);
  void Enrol(Outline* o);
  void Enrol(Volume* v);
  std::vector<Camera*> EnabledCameras() const;           // ascending depth
  void EnabledCameras(std::vector<Camera*>& out) const;  // the same into `out`, cleared first
  const DrawList& lastDrawList() const { return list_; }

  // Screen-space quads of the interface, filled by the canvas in the drawing slot (it runs
  // before this module's Draw) and drawn on top of the scene.
  std::vector<OverlayQuad>& overlay();

 private:
  void BuildCameraPass(int index, Camera* cam, CameraPass& pass);
  void GatherLights();
  void GatherVolumes();
  template <class T>
  static void Compact(std::vector<Ref<T>>& v);
  std::vector<Ref<Renderer>> renderers_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<Light>> lights_;
  std::vector<Ref<Outline>> outlines_;
  std::vector<Ref<Volume>> volumes_;
  std::vector<Ref<ParticleSystem>> particles_;
  std::vector<Camera*> cullCameras_;  // this frame's, in culling order (mask bit = index)
  struct CullView {
    Frustum frustum;
    uint32_t cullingMask;
  };
  std::vector<CullView> cullFrustums_;            // the cameras' view volumes, same order
  std::vector<Ref<Renderer>> visibilityChanged_;  // kept across frames
  std::vector<MeshRenderer*> outlined_;
  bool overlayTaken_ = false;
  std::unique_ptr<RenderBackend> backend_;
  bool unwatched_ = false;
  DrawList list_;
};

}  // namespace stomp
