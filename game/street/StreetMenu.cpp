#include "game/street/StreetMenu.h"

#include "game/flow/Progress.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Clock.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

namespace stomp {

STOMP_REGISTER(StreetMenu);
void StreetMenu::Reflect(TypeBuilder<StreetMenu>& r) {
  r.Field("endless", &StreetMenu::endless);
  r.Field("dailyBest", &StreetMenu::dailyBest);
}

void StreetMenu::Start() { Show(); }

void StreetMenu::Update() {
  if (language_ != Localization::Generation()) Show();
}

void StreetMenu::Show() {
  language_ = Localization::Generation();
  if (endless) endless->SetActive(Progress::Get().finished);
  if (!dailyBest) return;
  const int best = Progress::DailyBest(Clock::DateNumber(Clock::Today()));
  dailyBest->text = best > 0 ? Localization::Format("Today's best {0} m", std::to_string(best)) : std::string();
}

}  // namespace stomp
