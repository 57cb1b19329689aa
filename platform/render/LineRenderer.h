// LineRenderer: a strip through points, turned to face the camera; width goes from
// startWidth to endWidth, scaled by widthMultiplier. Points are world or local positions.
#pragma once

#include <vector>

#include "platform/render/Renderer.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class LineRenderer : public Renderer {
 public:
  std::vector<Vector3> positions;
  float widthMultiplier = 1;
  float startWidth = 0.1f, endWidth = 0.1f;
  bool loop = false;
  bool useWorldSpace = true;
  Color color = Color::White();

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n);
  void SetPosition(int i, Vector3 p);  // out-of-range indices are logged and skipped
  Vector3 GetPosition(int i) const;
  void SetPositions(const std::vector<Vector3>& ps) { positions = ps; }
  // Points in world space, whatever useWorldSpace says.
  std::vector<Vector3> WorldPositions() const;
  void WorldPositions(std::vector<Vector3>& out) const;  // into `out`, cleared first

  Bounds bounds() const override;
  void Submit(PassBuilder& out) const override;
  static void Reflect(TypeBuilder<LineRenderer>& r);

 private:
  mutable std::vector<Vector3> drawn_;  // the strip's points while it is submitted, kept
};

}  // namespace stomp
