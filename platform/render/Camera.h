// Camera: perspective or orthographic view of the scene into a normalised viewport `rect`
// of the screen. Viewport points are 0..1 from the bottom-left with z the distance in
// metres along the view direction (negative behind the camera); screen points are pixels.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Ray.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

// The six planes of a view volume (x, y, z, w: inside where x*p.x + y*p.y + z*p.z + w >= 0).
struct Frustum {
  Vector4 planes[6];
  // From a view-projection matrix to GL clip space.
  static Frustum FromViewProjection(const Matrix4x4& m);
  // Whether any part of the box is inside.
  bool Sees(const Bounds& b) const;
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height, metres
  float nearClipPlane = 0.3f, farClipPlane = 1000;
  Rect rect{0, 0, 1, 1};
  int cullingMask = -1;  // layers drawn and culled (bit per layer)
  float depth = 0;       // cameras draw in ascending depth
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  bool clearDepthOnly = false;

  // The enabled camera on an object tagged "MainCamera", else the first enabled camera.
  static Camera* main();
  static std::vector<Camera*> allCameras();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;  // to GL clip space
  Matrix4x4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;
  // Whether any part of the box is inside the view volume (and on a culled layer).
  bool SeesBounds(const Bounds& b) const { return frustum().Sees(b); }
  Frustum frustum() const { return Frustum::FromViewProjection(viewProjection()); }

  void OnEnable() override;
  static void Reflect(TypeBuilder<Camera>& r);
};

}  // namespace stomp
