/*
 * Carries a frame from particle motion to a finished draw list through state shared by three
 * steps. LateUpdate ages the particles, Cull fixes the camera order in cullCameras_ and leaves a
 * bit mask on each renderer, and Draw reads both back to build one pass per camera. Draw therefore
 * needs the Cull of the same frame: the bit a renderer is tested against is the camera's index in
 * that list. Overlay quads arrive through overlay() before Draw, which carries them over the
 * clearing of the list.
 */
#include "platform/render/RenderModule.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Volume.h"
#include "platform/scene/Engine.h"

namespace stomp {

RenderModule::RenderModule(Engine& e) : EngineModule(e) {}
RenderModule::~RenderModule() = default;

// The input module owns the screen size so that pointer pixels and camera pixels agree.
void RenderModule::SetScreenSize(int w, int h) { engine().GetModule<InputModule>().SetScreenSize(w, h); }
int RenderModule::screenWidth() const { return engine().GetModule<InputModule>().screenWidth(); }
int RenderModule::screenHeight() const { return engine().GetModule<InputModule>().screenHeight(); }

template <class T>
void RenderModule::Compact(std::vector<Ref<T>>& v) {
  std::erase_if(v, [](const Ref<T>& r) { return !r; });
}

// Scans the list first, so a component that is disabled and enabled again keeps its one entry and
// its original place, which is what decides ties and blending order later.
template <class T>
static void EnrolOnce(std::vector<Ref<T>>& v, T* x) {
  for (const Ref<T>& r : v)
    if (r.get() == x) return;
  v.emplace_back(x);
}

// Unlike the other overloads this one makes no duplicate check, so the caller must enrol a
// renderer once: a second entry would submit it twice, and a particle system would be simulated
// twice per frame.
void RenderModule::Enrol(Renderer* r) {
  renderers_.emplace_back(r);
  if (auto* ps = dynamic_cast<ParticleSystem*>(r)) particles_.emplace_back(ps);
}
void RenderModule::Enrol(Camera* c) { EnrolOnce(cameras_, c); }
void RenderModule::Enrol(Light* l) { EnrolOnce(lights_, l); }
void RenderModule::Enrol(Outline* o) { EnrolOnce(outlines_, o); }
void RenderModule::Enrol(Volume* v) { EnrolOnce(volumes_, v); }

std::vector<Camera*> RenderModule::EnabledCameras() const {
  std::vector<Camera*> out;
  EnabledCameras(out);
  return out;
}

// Being const, this cannot compact cameras_, so it skips dead references itself. The strict
// comparison keeps cameras of equal depth in enrolment order: depths 1, 0, 1 come out as second,
// first, third.
void RenderModule::EnabledCameras(std::vector<Camera*>& out) const {
  out.clear();
  for (const Ref<Camera>& c : cameras_)
    if (c && c->isActiveAndEnabled()) out.push_back(c.get());
  // Stable by depth, in place: a library stable sort takes a heap buffer on every call.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

void RenderModule::LateUpdate(float dt, float) {
  // Dropping dead references here lets the loop use each one without a null test.
  Compact(particles_);
  for (const Ref<ParticleSystem>& p : particles_)
    if (p->isActiveAndEnabled()) p->Simulate(dt);
}

// [SECTION] culling

static void SendVisibility(GameObject* g, bool visible) {
  g->ForEachComponent([visible](Component& c) {
    if (visible)
      c.OnBecameVisible();
    else
      c.OnBecameInvisible();
  });
}

void RenderModule::Cull() {
  Compact(renderers_);
  EnabledCameras(cullCameras_);
  // The mask has 32 bits, one per camera, and a shift by 32 or more would be undefined. The
  // cameras cut off are those of greatest depth, as the list is sorted.
  if (cullCameras_.size() > 32) cullCameras_.resize(32);
  // Each camera's view volume once per frame, not once per renderer.
  cullFrustums_.clear();
  for (Camera* c : cullCameras_) cullFrustums_.push_back({c->frustum(), static_cast<uint32_t>(c->cullingMask)});
  std::vector<Ref<Renderer>>& changed = visibilityChanged_;
  changed.clear();
  for (const Ref<Renderer>& ref : renderers_) {
    Renderer* r = ref.get();
    uint32_t mask = 0;
    // Without a camera nothing is seen, and no box is worked out.
    if (!cullFrustums_.empty() && r->isActiveAndEnabled()) {
      Bounds b = r->bounds();
      // The & 31 keeps the shift within the mask: layer 5 gives bit value 32, and layer 33 would
      // share layer 1's bit.
      uint32_t layerBit = 1u << (r->gameObject()->layer & 31);
      for (size_t i = 0; i < cullFrustums_.size(); ++i)
        if ((cullFrustums_[i].cullingMask & layerBit) && cullFrustums_[i].frustum.Sees(b)) mask |= 1u << i;
    }
    // Written even when zero, so a renderer that was just disabled does not keep last frame's bits
    // and get drawn.
    r->cameraMask_ = mask;
    // Only a change between no camera and some camera counts. A mask going from 1 to 3 sends
    // nothing.
    if ((mask != 0) != r->visible_) {
      r->visible_ = mask != 0;
      // Held as a Ref, so if an earlier callback destroys this renderer the loop below finds null
      // and skips it.
      changed.emplace_back(r);
    }
  }
  // Callbacks run after the whole pass so that what they do (destroy, move, activate)
  // cannot disturb the visibility of the others in this frame.
  for (size_t i = 0; i < changed.size(); ++i)
    if (Renderer* r = changed[i].get()) SendVisibility(r->gameObject(), r->visible_);
  changed.clear();
}

// [SECTION] draw list

void RenderModule::GatherLights() {
  Compact(lights_);
  for (const Ref<Light>& l : lights_) {
    if (!l->isActiveAndEnabled()) continue;
    LightInfo li;
    li.directional = l->type == LightType::Directional;
    li.direction = l->transform()->forward();
    li.position = l->transform()->position();
    li.color = l->color, li.intensity = l->intensity, li.range = l->range, li.shadows = l->shadows;
    li.ambient = l->ambient;
    list_.lights.push_back(li);
  }
}

// Blends the global volumes in enrolment order. Amounts add up by weight, so weight 0.5 with
// saturation 0.4 adds 0.2, while the vignette colour is pulled towards each volume in turn and so
// leans to the last one. At weight 0 the filter factor is white, which changes nothing.
void RenderModule::GatherVolumes() {
  Compact(volumes_);
  PostEffect& p = list_.post;
  for (const Ref<Volume>& v : volumes_) {
    if (!v->isActiveAndEnabled() || !v->isGlobal) continue;
    float w = Mathf::Clamp01(v->weight);
    const Volume::Profile& pr = v->profile;
    p.vignette += w * pr.vignetteIntensity;
    p.vignetteColor = Color::Lerp(p.vignetteColor, pr.vignetteColor, w);
    p.colorFilter = p.colorFilter * Color::Lerp(Color::White(), pr.colorFilter, w);
    p.saturation += w * pr.saturation;
    p.exposure += w * pr.postExposure;
  }
  // Clamped after the loop because the sum can pass 1: two volumes adding 0.7 each give 1.4,
  // stored as 1.
  p.vignette = Mathf::Clamp01(p.vignette);
}

void RenderModule::BuildCameraPass(int index, Camera* cam, CameraPass& pass) {
  pass.view = cam->worldToCameraMatrix();
  pass.projection = cam->projectionMatrix();
  pass.position = cam->transform()->position();
  const Rect& r = cam->rect;
  float w = static_cast<float>(screenWidth()), h = static_cast<float>(screenHeight());
  pass.viewport = {r.x * w, r.y * h, r.width * w, r.height * h};
  pass.background = cam->backgroundColor;
  pass.clearDepthOnly = cam->clearDepthOnly;
  // Unit scale keeps the camera object's own scale out of the matrix given to the pass builder.
  Matrix4x4 camToWorld = Matrix4x4::TRS(pass.position, cam->transform()->rotation(), Vector3::One());
  PassBuilder builder(pass, camToWorld, cam->orthographic, &list_);
  for (const Ref<Renderer>& ref : renderers_)
    if (ref && ref->VisibleTo(index)) ref->Submit(builder), ++list_.visibleRenderers;
  builder.Finish();
  // An outline has no mask of its own: it follows the mesh renderers on its object and adds an
  // entry for each one this camera saw.
  for (const Ref<Outline>& o : outlines_) {
    if (!o || !o->isActiveAndEnabled() || o->OutlineWidth <= 0) continue;
    outlined_.clear();
    o->gameObject()->AppendComponents(outlined_);
    for (MeshRenderer* mr : outlined_)
      if (mr->VisibleTo(index))
        pass.outlines.push_back({mr->mesh, mr->transform()->localToWorldMatrix(), o->OutlineColor, o->OutlineWidth});
  }
}

void RenderModule::Draw() {
  if (!listsWanted()) {
    list_.Clear();
    overlayTaken_ = false;
    return;
  }
  // The overlay was filled by the canvas earlier in this slot; without a canvas it is empty.
  std::vector<OverlayQuad> overlay = overlayTaken_ ? std::move(list_.overlay) : std::vector<OverlayQuad>{};
  // The quads live inside list_, so they are moved out before the clearing and put back after it.
  list_.Clear();
  list_.overlay = std::move(overlay);
  list_.width = screenWidth(), list_.height = screenHeight();
  Compact(outlines_);
  GatherLights();
  GatherVolumes();
  for (size_t i = 0; i < cullCameras_.size(); ++i) {
    if (!cullCameras_[i]) continue;
    // The index must stay the one used in Cull, even when an entry is skipped, since VisibleTo
    // reads that bit.
    BuildCameraPass(static_cast<int>(i), cullCameras_[i], list_.AddPass());
  }
  if (backend_) backend_->Render(list_);
  overlayTaken_ = false;
}

// The first call after a Draw empties the old quads; later calls in the same frame return the list
// as it stands, so several callers can append.
std::vector<OverlayQuad>& RenderModule::overlay() {
  if (!overlayTaken_) list_.overlay.clear(), overlayTaken_ = true;
  return list_.overlay;
}

}  // namespace stomp
