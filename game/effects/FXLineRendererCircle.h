// FXLineRendererCircle: a flat closed circle outline in the object's local x-z plane,
// drawn with the line renderer of the same object (added when missing). Writing any of
// the three properties rebuilds the line at once.
#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class LineRenderer;

class FXLineRendererCircle : public Component {
 public:
  int32_t VertexCount() const { return vertexCount; }
  void VertexCount(int32_t v);
  float LineWitdh() const { return lineWidth; }
  void LineWitdh(float v);
  float Radius() const { return radius; }
  void Radius(float v);

  void Awake() override;
  void OnEnable() override;

  static void Reflect(TypeBuilder<FXLineRendererCircle>& r);

 private:
  LineRenderer* lineRendererOf();
  void UpdateLineRenderer();

  int32_t vertexCount = 40;
  float lineWidth = 0.2f;
  float radius = 2;
  Ref<LineRenderer> lineRenderer;  // cache, not stored
};

}  // namespace stomp
