/*
 * Registers the image component and describes its sprite and fill settings for reflection, on top
 * of its Graphic base; the enum tables pair each enumerator with its name.
 */
#include "platform/ui/Image.h"

#include "platform/render/Texture.h"
#include "platform/scene/Reflect.h"

namespace stomp {

template <>
struct EnumNames<Image::Type> {
  static constexpr std::pair<const char*, Image::Type> values[] = {{"Simple", Image::Type::Simple},
                                                                   {"Filled", Image::Type::Filled}};
};
template <>
struct EnumNames<Image::FillMethod> {
  static constexpr std::pair<const char*, Image::FillMethod> values[] = {{"Horizontal", Image::FillMethod::Horizontal},
                                                                         {"Vertical", Image::FillMethod::Vertical}};
};

STOMP_REGISTER(Image);

void Image::Reflect(TypeBuilder<Image>& r) {
  r.Base<Graphic>();
  r.Field("sprite", &Image::sprite);
  // The reflected name differs from the member: data uses "imageType" where code uses `type`, so
  // renaming one does not rename the other.
  r.Field("imageType", &Image::type);
  r.Field("fillMethod", &Image::fillMethod);
  r.Field("fillAmount", &Image::fillAmount);
}

}  // namespace stomp
