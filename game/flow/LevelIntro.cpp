#include "game/flow/LevelIntro.h"

#include "game/flow/Progress.h"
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
  r.Field("tip", &LevelIntro::tip);
  r.State("language", &LevelIntro::language_);
}

void LevelIntro::Start() {
  // In the player's language: "Level 3" and "LEVEL 3 STARTS" in English.
  ShowName();
  UIPopTip* pop = popTip.get();
  if (!pop) return;
  pop->AddPureText(Localization::Format("LEVEL {0} STARTS", std::to_string(level)));
  // Shown until the level is won once: a replay of a won level knows the new thing.
  if (!tip.empty() && level >= Progress::Get().reached) pop->AddPureText(Localization::Translate(tip));
}

void LevelIntro::Update() {
  if (language_ != Localization::Generation()) ShowName();
}

void LevelIntro::ShowName() {
  language_ = Localization::Generation();
  if (Text* t = levelName.get()) t->text = Localization::Format("Level {0}", std::to_string(level));
}

}  // namespace stomp
