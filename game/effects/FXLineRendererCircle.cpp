#include "game/effects/FXLineRendererCircle.h"

#include <algorithm>
#include <cmath>

#include "platform/render/LineRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(FXLineRendererCircle);

void FXLineRendererCircle::Reflect(TypeBuilder<FXLineRendererCircle>& r) {
  r.Field("vertexCount", &FXLineRendererCircle::vertexCount);
  r.Field("lineWidth", &FXLineRendererCircle::lineWidth);
  r.Field("radius", &FXLineRendererCircle::radius);
  r.State("lineRenderer", &FXLineRendererCircle::lineRenderer);
  r.Op("VertexCount", static_cast<void (FXLineRendererCircle::*)(int32_t)>(&FXLineRendererCircle::VertexCount));
  r.Op("LineWitdh", static_cast<void (FXLineRendererCircle::*)(float)>(&FXLineRendererCircle::LineWitdh));
  r.Op("Radius", static_cast<void (FXLineRendererCircle::*)(float)>(&FXLineRendererCircle::Radius));
}

void FXLineRendererCircle::VertexCount(int32_t v) {
  vertexCount = v;
  UpdateLineRenderer();
}

void FXLineRendererCircle::LineWitdh(float v) {
  lineWidth = v;
  UpdateLineRenderer();
}

void FXLineRendererCircle::Radius(float v) {
  radius = v;
  UpdateLineRenderer();
}

// The circle needs its line renderer as soon as the component exists.
void FXLineRendererCircle::Awake() { lineRendererOf(); }

void FXLineRendererCircle::OnEnable() {
  LineRenderer* line = lineRendererOf();
  line->loop = true;
  line->useWorldSpace = false;  // local points: the circle moves, turns and scales with the object
  UpdateLineRenderer();
}

LineRenderer* FXLineRendererCircle::lineRendererOf() {
  if (!lineRenderer) {
    lineRenderer = GetComponent<LineRenderer>();
    if (!lineRenderer) lineRenderer = gameObject()->AddComponent<LineRenderer>();
  }
  return lineRenderer.get();
}

void FXLineRendererCircle::UpdateLineRenderer() {
  LineRenderer* line = lineRendererOf();
  line->widthMultiplier = lineWidth;
  const float step = 6.2831855f / static_cast<float>(vertexCount);
  line->SetPositionCount(std::max(vertexCount, 0));  // a negative count draws nothing
  // The angle is accumulated, not computed as i x step: stored circles rely on the exact points.
  float angle = 0;
  for (int i = 0; i < line->positionCount(); ++i) {
    line->SetPosition(i, Vector3(radius * std::cos(angle), 0, radius * std::sin(angle)));
    angle = angle + step;
  }
}

}  // namespace stomp
