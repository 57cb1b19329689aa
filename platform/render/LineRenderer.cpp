/*
 * Keeps a list of points and turns it into camera-facing quads, one for each segment that has
 * length. Submit first brings the points to world space, closes the loop if asked, then widens
 * each segment sideways by an interpolated width. The bounds are worked out separately from the
 * same points and widths.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace stomp {

STOMP_REGISTER(LineRenderer);

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& r) {
  r.Base<Renderer>();
  r.Field("positions", &LineRenderer::positions);
  r.Field("widthMultiplier", &LineRenderer::widthMultiplier);
  r.Field("startWidth", &LineRenderer::startWidth);
  r.Field("endWidth", &LineRenderer::endWidth);
  r.Field("loop", &LineRenderer::loop);
  r.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  r.Field("color", &LineRenderer::color);
}

// A negative count empties the list; growing it keeps the existing points.
void LineRenderer::SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }

void LineRenderer::SetPosition(int i, Vector3 p) {
  if (i < 0 || i >= positionCount()) {
    Log::Error("[render] LineRenderer.SetPosition: index " + std::to_string(i) + " is outside 0.." +
               std::to_string(positionCount() - 1));
    return;
  }
  positions[static_cast<size_t>(i)] = p;
}

Vector3 LineRenderer::GetPosition(int i) const {
  // Unlike SetPosition, a bad index gives the zero vector without a log entry.
  if (i < 0 || i >= positionCount()) return {};
  return positions[static_cast<size_t>(i)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  std::vector<Vector3> out;
  WorldPositions(out);
  return out;
}

void LineRenderer::WorldPositions(std::vector<Vector3>& out) const {
  out.clear();
  if (useWorldSpace) {
    out.assign(positions.begin(), positions.end());
    return;
  }
  out.reserve(positions.size());
  Matrix4x4 m = transform()->localToWorldMatrix();
  for (Vector3 p : positions) out.push_back(m.MultiplyPoint3x4(p));
}

Bounds LineRenderer::bounds() const {
  if (positions.empty()) return {transform()->position(), {}};
  Matrix4x4 m = useWorldSpace ? Matrix4x4::Identity() : transform()->localToWorldMatrix();
  auto world = [&](Vector3 p) { return useWorldSpace ? p : m.MultiplyPoint3x4(p); };
  // The box starts at the first point, not the origin, which would otherwise be drawn into it.
  Bounds b{world(positions[0]), {}};
  for (Vector3 p : positions) b.Encapsulate(world(p));
  // Half the larger width pads every side: widths 0.2 and 0.4 with multiplier 2 add 0.4. The
  // absolute value keeps a negative multiplier from shrinking the box.
  float w = 0.5f * std::max(startWidth, endWidth) * std::fabs(widthMultiplier);
  b.extents = b.extents + Vector3{w, w, w};
  return b;
}

void LineRenderer::Submit(PassBuilder& out) const {
  // Reusing the member's storage saves an allocation on each submit.
  std::vector<Vector3>& ps = drawn_;
  WorldPositions(ps);
  if (ps.size() < 2) return;
  // Repeating the first point makes the closing segment an ordinary one: 4 points become 5 entries
  // and 4 segments. It must follow the world conversion, which clears the list.
  if (loop) ps.push_back(ps.front());
  Color c = color * EffectiveColor();
  QuadBatch& b = out.Quads(sharedMaterial ? sharedMaterial->mainTexture.get() : nullptr);
  size_t n = ps.size() - 1;
  // Gives the half-width offset at point i, at right angles to both the segment and the view. With
  // 5 entries and widths 0.2 to 0.4, i = 2 has t = 0.5 and an offset of 0.15. An orthographic
  // camera has one view direction for all points.
  auto side = [&](size_t i, Vector3 dir) {
    float t = n ? static_cast<float>(i) / static_cast<float>(n) : 0.0f;
    float w = Mathf::LerpUnclamped(startWidth, endWidth, t) * widthMultiplier * 0.5f;
    Vector3 view = out.orthographic ? out.forward : (ps[i] - out.position);
    return Vector3::Cross(dir, view).Normalized() * w;
  };
  for (size_t i = 0; i < n; ++i) {
    Vector3 dir = ps[i + 1] - ps[i];
    // Coincident points have no direction to take a side from.
    if (dir.SqrMagnitude() < 1e-12f) continue;
    Vector3 s0 = side(i, dir), s1 = side(i + 1, dir);
    Vector3 corners[4] = {ps[i] - s0, ps[i + 1] - s1, ps[i + 1] + s1, ps[i] + s0};
    PassBuilder::AddQuad(b, corners, c, c);
  }
}

}  // namespace stomp
