/*
 * Reads Escape once per frame and picks one action by state: resume, pause, leave a finished
 * level, close the picker or quit. Pause and Resume work as a pair around the saved time scale,
 * and both do nothing when already in the state asked for.
 */
#include "game/flow/BackKey.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelSelect.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(BackKey);
void BackKey::Reflect(TypeBuilder<BackKey>& r) {
  r.State("paused", &BackKey::paused_);
  r.State("resumeScale", &BackKey::resumeScale_);
  r.Op("Pause", &BackKey::Pause);
  r.Op("Resume", &BackKey::Resume);
}

void BackKey::Pause() {
  // A second pause would save the scale 0 set by the first, and Resume would then leave the game
  // frozen.
  if (paused_) return;
  paused_ = true;
  resumeScale_ = Time::timeScale();
  Time::setTimeScale(0);
}

void BackKey::Resume() {
  if (!paused_) return;
  paused_ = false;
  Time::setTimeScale(resumeScale_);
}

void BackKey::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  GameManager* level = GameManager::instance.get();
  if (paused_)
    Resume();
  else if (level && !level->isGameOver)
    Pause();
  else if (level)
    level->ReturnScene();
  else if (auto* select = GetComponent<LevelSelect>(); select && select->pickerOpen())
    select->ClosePicker();  // the title's picker: back to the title
  else
    Application::Quit();
}

// A scene left while paused must not leave the next one frozen.
void BackKey::OnDestroy() { Resume(); }

}  // namespace stomp
