#include "game/flow/LevelIntro.h"

#include "kit/ui/UIPopTip.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

namespace stomp {

STOMP_REGISTER(LevelIntro);
void LevelIntro::Reflect(TypeBuilder<LevelIntro>& r) {
  r.Field("level", &LevelIntro::level);
  r.Field("popTip", &LevelIntro::popTip);
  r.Field("levelName", &LevelIntro::levelName);
  r.State("language", &LevelIntro::language_);
}

void LevelIntro::Start() {
  // In the player's language: "Level 3" and "LEVEL 3 STARTS" in English.
  ShowName();
  if (UIPopTip* tip = popTip.get()) tip->AddPureText(Localization::Format("LEVEL {0} STARTS", std::to_string(level)));
}

void LevelIntro::Update() {
  if (language_ != Localization::Generation()) ShowName();
}

void LevelIntro::ShowName() {
  language_ = Localization::Generation();
  if (Text* t = levelName.get()) t->text = Localization::Format("Level {0}", std::to_string(level));
}

}  // namespace stomp
