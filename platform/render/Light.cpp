#include "platform/render/Light.h"

#include "platform/render/RenderModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

template <>
struct EnumNames<LightType> {
  static constexpr std::pair<const char*, LightType> values[] = {{"Directional", LightType::Directional},
                                                                 {"Point", LightType::Point}};
};

STOMP_REGISTER(Light);

void Light::Reflect(TypeBuilder<Light>& r) {
  // "type" names the component in level data, so the kind of light is stored as "lightType".
  r.Field("lightType", &Light::type);
  r.Field("color", &Light::color);
  r.Field("intensity", &Light::intensity);
  r.Field("range", &Light::range);
  r.Field("shadows", &Light::shadows);
  r.Field("ambient", &Light::ambient);
}

void Light::OnEnable() { gameObject()->engine().GetModule<RenderModule>().Enrol(this); }

}  // namespace stomp
