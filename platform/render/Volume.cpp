/*
 * Lists the volume's settings and nested effect profile for reflection, and enrols the component
 * with the render module on enabling. No blending is done here.
 */
#include "platform/render/Volume.h"

#include "platform/render/RenderModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

// Profile is a plain record inside the component, so it has its own builder and no registration.
void Volume::Profile::Reflect(StructBuilder<Profile>& b) {
  b.Field("vignetteIntensity", &Profile::vignetteIntensity);
  b.Field("vignetteColor", &Profile::vignetteColor);
  b.Field("colorFilter", &Profile::colorFilter);
  b.Field("saturation", &Profile::saturation);
  b.Field("postExposure", &Profile::postExposure);
}

STOMP_REGISTER(Volume);

void Volume::Reflect(TypeBuilder<Volume>& r) {
  r.Field("weight", &Volume::weight);
  r.Field("isGlobal", &Volume::isGlobal);
  r.Field("priority", &Volume::priority);
  r.Field("profile", &Volume::profile);
}

void Volume::OnEnable() { gameObject()->engine().GetModule<RenderModule>().Enrol(this); }

}  // namespace stomp
