/*
 * Turns a camera's settings and its object's transform into view and projection matrices, and maps
 * points between world, viewport and screen pixels. The render module supplies the screen size and
 * the list of enabled cameras. World-to-screen conversions go through viewport space both ways, so
 * each forward method and its reverse have to stay inverses. Frustum takes the combined matrix and
 * tests boxes against its planes.
 */
#include "platform/render/Camera.h"

#include "platform/render/RenderModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(Camera);

void Camera::Reflect(TypeBuilder<Camera>& r) {
  r.Field("fieldOfView", &Camera::fieldOfView);
  r.Field("orthographic", &Camera::orthographic);
  r.Field("orthographicSize", &Camera::orthographicSize);
  r.Field("nearClipPlane", &Camera::nearClipPlane);
  r.Field("farClipPlane", &Camera::farClipPlane);
  r.Field("rect", &Camera::rect);
  r.Field("cullingMask", &Camera::cullingMask);
  r.Field("depth", &Camera::depth);
  r.Field("backgroundColor", &Camera::backgroundColor);
  r.Field("clearDepthOnly", &Camera::clearDepthOnly);
}

void Camera::OnEnable() { gameObject()->engine().GetModule<RenderModule>().Enrol(this); }

std::vector<Camera*> Camera::allCameras() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<RenderModule>().EnabledCameras() : std::vector<Camera*>{};
}

Camera* Camera::main() {
  std::vector<Camera*> cams = allCameras();
  for (Camera* c : cams)
    if (c->CompareTag("MainCamera")) return c;
  return cams.empty() ? nullptr : cams.front();
}

static const RenderModule* ModuleOf(const Camera& c) {
  return c.gameObject() ? &c.gameObject()->engine().GetModule<RenderModule>() : nullptr;
}

int Camera::pixelWidth() const {
  const RenderModule* m = ModuleOf(*this);
  return static_cast<int>(std::lround(rect.width * static_cast<float>(m ? m->screenWidth() : 1080)));
}

int Camera::pixelHeight() const {
  const RenderModule* m = ModuleOf(*this);
  return static_cast<int>(std::lround(rect.height * static_cast<float>(m ? m->screenHeight() : 1920)));
}

float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

// Built with unit scale instead of the object's own, so that scaling the camera's object does not
// stretch the view.
Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector4 clip = projectionMatrix() * Vector4{v.x, v.y, v.z, 1};
  float w = orthographic ? 1.0f : clip.w;
  if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, v.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 p) const {
  // Dividing by the rect recovers the full screen width. With rect.x = 0.5, rect.width = 0.5 and a
  // 1000 pixel screen, 500 / 0.5 = 1000, and p.x = 0.5 lands on (0.5 + 0.25) * 1000 = 750.
  float sw = static_cast<float>(pixelWidth()) / std::max(rect.width, 1e-6f);
  float sh = static_cast<float>(pixelHeight()) / std::max(rect.height, 1e-6f);
  return {(rect.x + p.x * rect.width) * sw, (rect.y + p.y * rect.height) * sh, p.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  float sw = static_cast<float>(pixelWidth()) / std::max(rect.width, 1e-6f);
  float sh = static_cast<float>(pixelHeight()) / std::max(rect.height, 1e-6f);
  return {(s.x / sw - rect.x) / std::max(rect.width, 1e-6f), (s.y / sh - rect.y) / std::max(rect.height, 1e-6f), s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 p) const {
  float nx = p.x * 2 - 1, ny = p.y * 2 - 1;
  Vector3 view;
  if (orthographic) {
    view = {nx * orthographicSize * aspect(), ny * orthographicSize, p.z};
  } else {
    // Half the view height at distance 1. At 60 degrees t is about 0.577, so the top edge (ny = 1)
    // at p.z = 10 lies 5.77 above the view axis.
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    view = {nx * t * aspect() * p.z, ny * t * p.z, p.z};
  }
  return transform()->position() + transform()->rotation() * view;
}

Ray Camera::ViewportPointToRay(Vector3 p) const {
  Vector3 origin = ViewportToWorldPoint({p.x, p.y, nearClipPlane});
  // Perspective rays fan out from the eye through the near-plane point, so nearClipPlane has to be
  // above zero for the difference to have a direction; orthographic rays are parallel.
  Vector3 dir = orthographic ? transform()->forward() : (origin - transform()->position()).Normalized();
  return {origin, dir};
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

Frustum Frustum::FromViewProjection(const Matrix4x4& m) {
  // Planes of the view volume from the rows of the clip matrix.
  auto row = [&](int i) { return Vector4{m.m[0][i], m.m[1][i], m.m[2][i], m.m[3][i]}; };
  Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // Clip space holds -w <= x, y, z <= w, so each plane is the w row plus or minus another row.
  // They stay unnormalised, which is enough for Sees because it tests only the sign.
  return {{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};
}

bool Frustum::Sees(const Bounds& b) const {
  // A box is outside when it is wholly behind one plane (its most positive corner still behind).
  Vector3 lo = b.min(), hi = b.max();
  for (const Vector4& pl : planes) {
    Vector3 pv{pl.x >= 0 ? hi.x : lo.x, pl.y >= 0 ? hi.y : lo.y, pl.z >= 0 ? hi.z : lo.z};
    if (pl.x * pv.x + pl.y * pv.y + pl.z * pv.z + pl.w < 0) return false;
  }
  // Passing the six tests does not prove overlap: a box past a corner of the volume may be wholly
  // behind no single plane and is kept, which costs a draw but hides nothing visible.
  return true;
}

}  // namespace stomp
