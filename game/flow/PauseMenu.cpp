/*
 * Stops and restarts game time around the pause page. While paused_ is set, scaleBefore_ holds the
 * scale to put back, which Resume or OnDisable does once. The game-over event sets ended_, which
 * is not cleared again here, so no pause can start after it.
 */
#include "game/flow/PauseMenu.h"

#include "game/flow/GameManager.h"
#include "game/flow/SettingsMenu.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(PauseMenu);
void PauseMenu::Reflect(TypeBuilder<PauseMenu>& r) {
  r.Field("page", &PauseMenu::page);
  r.Field("button", &PauseMenu::button);
  r.Field("settings", &PauseMenu::settings);
  r.State("paused", &PauseMenu::paused_);
  r.State("scaleBefore", &PauseMenu::scaleBefore_);
  r.Op("Pause", &PauseMenu::Pause);
  r.Op("Resume", &PauseMenu::Resume);
  r.Op("Toggle", &PauseMenu::Toggle);
  r.Op("OpenSettings", &PauseMenu::OpenSettings);
  r.State("ended", &PauseMenu::ended_);
}

void PauseMenu::Start() {
  if (GameManager* gm = GameManager::instance.get()) gm->GameOverAction.Add<&PauseMenu::LevelEnds>(this);
}

void PauseMenu::LevelEnds() {
  ended_ = true;
  if (button) button->SetActive(false);
}

void PauseMenu::Pause() {
  GameManager* gm = GameManager::instance.get();
  // A second Pause would store the stopped scale 0 in scaleBefore_, and Resume would then leave
  // time standing still.
  if (paused_ || ended_ || (gm && gm->isGameOver)) return;
  paused_ = true;
  scaleBefore_ = Time::timeScale();
  Time::setTimeScale(0);
  if (page) page->SetActive(true);
  if (button) button->SetActive(false);
}

void PauseMenu::Resume() {
  if (!paused_) return;
  paused_ = false;
  Time::setTimeScale(scaleBefore_);
  if (settings) settings->SetActive(false);
  if (page) page->SetActive(false);
  // The level may have ended during the pause; the button then stays hidden.
  if (button) button->SetActive(!ended_);
}

void PauseMenu::Toggle() {
  if (paused_)
    Resume();
  else
    Pause();
}

void PauseMenu::OpenSettings() {
  if (SettingsMenu* s = GetComponent<SettingsMenu>()) s->Open();
}

void PauseMenu::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  // Back from the settings page first, then out of the pause.
  if (settings && settings->activeSelf()) {
    if (SettingsMenu* s = GetComponent<SettingsMenu>()) s->Close();
    // Without this return the same key press would also resume the level.
    return;
  }
  Toggle();
}

void PauseMenu::OnDisable() {
  if (GameManager* gm = GameManager::instance.get()) gm->GameOverAction.Remove<&PauseMenu::LevelEnds>(this);
  // Leaving the level while paused (to the title, a retry) must not leave time stopped.
  if (paused_) Time::setTimeScale(scaleBefore_);
  // Keeps a later Resume from setting the time scale a second time.
  paused_ = false;
}

}  // namespace stomp
