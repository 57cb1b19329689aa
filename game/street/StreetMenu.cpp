/*
 * Show sets both buttons and the line of today's best in one pass. It runs at Start and again
 * whenever the localization generation differs from the one it stored.
 */
#include "game/street/StreetMenu.h"

#include "game/flow/Levels.h"
#include "game/flow/Progress.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Clock.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

namespace stomp {

STOMP_REGISTER(StreetMenu);
void StreetMenu::Reflect(TypeBuilder<StreetMenu>& r) {
  r.Field("daily", &StreetMenu::daily);
  r.Field("endless", &StreetMenu::endless);
  r.Field("dailyBest", &StreetMenu::dailyBest);
}

void StreetMenu::Start() { Show(); }

void StreetMenu::Update() {
  if (language_ != Localization::Generation()) Show();
}

void StreetMenu::Show() {
  language_ = Localization::Generation();
  const ContentProvider* content = gameObject()->engine().content();
  // With no content provider this answers false, which hides both buttons.
  auto has = [content](const char* scene) { return content && content->SceneIndex(scene) >= 0; };
  if (daily) daily->SetActive(has(kDailyScene));
  if (endless) endless->SetActive(Progress::Get().finished && has(kEndlessScene));
  if (!dailyBest) return;
  // The lookup goes by today's date number, so an earlier day's distance is not shown; a best of 0
  // empties the line.
  const int best = Progress::DailyBest(Clock::DateNumber(Clock::Today()));
  dailyBest->text = best > 0 ? Localization::Format("Today's best {0} m", std::to_string(best)) : std::string();
}

}  // namespace stomp
