/*
 * Fills the HUD name from the active scene and hands the level number to the pop-up tip; a target
 * that is not set is skipped.
 */
#include "game/flow/LevelIntro.h"

#include "kit/ui/PopTipPayload.h"
#include "kit/ui/UIPopTip.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Text.h"

namespace stomp {

STOMP_REGISTER(LevelIntro);
void LevelIntro::Reflect(TypeBuilder<LevelIntro>& r) {
  r.Field("level", &LevelIntro::level);
  r.Field("popTip", &LevelIntro::popTip);
  r.Field("levelName", &LevelIntro::levelName);
}

void LevelIntro::Start() {
  if (Text* t = levelName.get()) t->text = gameObject()->engine().activeSceneName();
  if (UIPopTip* tip = popTip.get()) {
    PopTipPayload payload;
    // The number is a reflected field, not the scene's build index, so reordering scenes does not
    // change it.
    payload.Set("level", level);
    tip->Add(PopTipType::Level, payload);
  }
}

}  // namespace stomp
