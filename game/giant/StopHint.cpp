/*
 * Update folds the held pointer, the running game and the step forecast into one flag. The group's
 * alpha and the feel record are touched only when that flag changes, so a warning that lasts many
 * frames is noted once.
 */
#include "game/giant/StopHint.h"

#include "game/flow/FeelRecord.h"
#include "game/flow/GameManager.h"
#include "game/giant/StepForecast.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/CanvasGroup.h"

namespace stomp {

STOMP_REGISTER(StopHint);
void StopHint::Reflect(TypeBuilder<StopHint>& r) {
  r.Field("group", &StopHint::group);
  r.State("showing", &StopHint::showing_);
}

void StopHint::Start() {
  if (group) group->alpha = 0;
  forecast_ = StepForecast::Of(gameObject()->engine());
}

void StopHint::Update() {
  GameManager* gm = GameManager::instance.get();
  const bool show = gm && !gm->isGameOver && Input::GetMouseButton(0) && forecast_ && forecast_->DangerAhead();
  if (show == showing_) return;
  showing_ = show;
  if (group) group->alpha = show ? 1.0f : 0.0f;
  if (show) {
    // Landing 0 is the one noted unless it is safe; then the danger lies in landing 1.
    const StepForecast::Landing& l = forecast_->landing(forecast_->landing(0).safe ? 1 : 0);
    feel::Note("stop hint", {{"inSeconds", l.inSeconds}});
  }
}

}  // namespace stomp
