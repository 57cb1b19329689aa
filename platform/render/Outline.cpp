/*
 * Enrols the outline with the render module when enabled; enabling again is harmless, because that
 * list takes each outline only once.
 */
#include "platform/render/Outline.h"

#include "platform/render/RenderModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(Outline);

void Outline::Reflect(TypeBuilder<Outline>& r) {
  r.Field("OutlineWidth", &Outline::OutlineWidth);
  r.Field("OutlineColor", &Outline::OutlineColor);
}

void Outline::OnEnable() { gameObject()->engine().GetModule<RenderModule>().Enrol(this); }

}  // namespace stomp
