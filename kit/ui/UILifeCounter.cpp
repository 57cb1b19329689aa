/*
 * Writes the life count into its text and replays the icon's tween on a loss.
 */
#include "kit/ui/UILifeCounter.h"

#include <string>

#include "kit/tween/TweenScale.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Text.h"

namespace stomp {

STOMP_REGISTER(UILifeCounter);

void UILifeCounter::Reflect(TypeBuilder<UILifeCounter>& r) {
  r.Field("text", &UILifeCounter::text);
  r.Field("icon", &UILifeCounter::icon);
  r.State("count", &UILifeCounter::count);
  r.Op("Count", &UILifeCounter::SetCount);
}

void UILifeCounter::SetCount(int value) {
  // Tested before count is overwritten: 3 to 2 replays the icon, 2 to 3 only changes the text.
  if (value < count && icon) {
    icon->ForceSetState(false);
    icon->In();
  }
  count = value;
  if (text) text->text = std::to_string(count);
}

}  // namespace stomp
