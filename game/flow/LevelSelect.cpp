/*
 * Turns the saved progress into the title's level buttons, and button presses into scene loads.
 * Start reads the progress once and paints buttons, locks and stars from it; afterwards only the
 * page shown, the picker and the play text change. PlayNext goes through Pick, which checks the
 * level against the progress again before loading. The lists are indexed by level minus one, and
 * empty references in them are skipped.
 */
#include "game/flow/LevelSelect.h"

#include <algorithm>

#include "game/flow/LevelStats.h"
#include "game/flow/Levels.h"
#include "game/flow/Progress.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Localization.h"
#include "platform/services/Storage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace stomp {

STOMP_REGISTER(LevelSelect);
void LevelSelect::Reflect(TypeBuilder<LevelSelect>& r) {
  r.Field("play", &LevelSelect::play);
  r.Field("pages", &LevelSelect::pages);
  r.Field("buttons", &LevelSelect::buttons);
  r.Field("locks", &LevelSelect::locks);
  r.Field("stars", &LevelSelect::stars);
  r.Field("picker", &LevelSelect::picker);
  r.Field("home", &LevelSelect::home);
  r.State("page", &LevelSelect::page_);
  r.State("language", &LevelSelect::language_);
  r.Op("PlayNext", &LevelSelect::PlayNext);
  r.Op("Pick", &LevelSelect::Pick);
  r.Op("Turn", &LevelSelect::Turn);
  r.Op("OpenPicker", &LevelSelect::OpenPicker);
  r.Op("ClosePicker", &LevelSelect::ClosePicker);
}

int LevelSelect::levelCount() const { return LevelCount(gameObject()->engine().content()); }

int LevelSelect::nextLevel() const { return Progress::NextLevel(levelCount()); }

void LevelSelect::Start() {
  // The saved settings reach the mixer and the haptics switch once there is a save to read.
  if (Storage::Current()) Progress::ApplySettings();
  // The two differ when the record has reached more levels than there are: reached 9 with 8 levels
  // gives next 8, so a real button is still highlighted.
  const int next = nextLevel(), reached = Progress::Get().reached;
  ShowPlay();
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (!buttons[i]) continue;
    const int level = static_cast<int>(i) + 1;
    // With both at 4, button 4 is highlighted, 1 to 3 look playable and 5 onwards look locked.
    buttons[i]->color = level == next      ? Color{0.98f, 0.76f, 0.18f, 1}
                        : level <= reached ? Color{0.3f, 0.55f, 0.85f, 1}
                                           : Color{0.32f, 0.34f, 0.38f, 0.85f};
  }
  for (size_t i = 0; i < locks.size(); ++i)
    if (locks[i]) locks[i]->SetActive(static_cast<int>(i) + 1 > reached);
  const auto& best = Progress::Get().best;
  for (size_t i = 0; i < stars.size(); ++i) {
    if (!stars[i]) continue;
    const auto b = best.find(static_cast<int>(i) + 1);
    // A best can hold a time without stars, and its level can lie beyond the furthest one reached;
    // both cases show nothing.
    const bool won = b != best.end() && b->second.stars > 0 && static_cast<int>(i) + 1 <= reached;
    stars[i]->text = won ? LevelStats::StarText(b->second.stars) : std::string();
  }
  ShowPage(PageOf(next));
}

int LevelSelect::PageOf(int level) const {
  const size_t i = static_cast<size_t>(level - 1);
  // A level without a button, or a button on none of the pages, falls back to the first page.
  if (level < 1 || i >= buttons.size() || !buttons[i]) return 0;
  const Transform* button = buttons[i]->transform();
  for (size_t p = 0; p < pages.size(); ++p)
    if (pages[p] && button->IsChildOf(pages[p]->transform())) return static_cast<int>(p);
  return 0;
}

void LevelSelect::ShowPage(int p) {
  if (pages.empty()) return;
  // Turning past either end stays on that page. The empty check above matters because the clamp
  // needs an upper bound of at least 0.
  page_ = std::clamp(p, 0, static_cast<int>(pages.size()) - 1);
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == page_);
}

void LevelSelect::PlayNext() { Pick(nextLevel()); }

void LevelSelect::Pick(int level) {
  // A locked level's button does nothing.
  if (level < 1 || level > levelCount() || level > Progress::Get().reached) return;
  gameObject()->engine().LoadScene(level);
}

void LevelSelect::Turn(int by) { ShowPage(page_ + by); }

void LevelSelect::Update() {
  if (language_ != Localization::Generation()) ShowPlay();
}

void LevelSelect::ShowPlay() {
  language_ = Localization::Generation();
  if (play) play->text = Localization::Format("PLAY LEVEL {0}", std::to_string(nextLevel()));
}

bool LevelSelect::pickerOpen() const { return picker && picker->activeSelf(); }

void LevelSelect::OpenPicker() {
  if (!picker) return;
  // Opens on the next level's page even if the player had turned to another one before.
  ShowPage(PageOf(nextLevel()));
  if (home) home->SetActive(false);
  picker->SetActive(true);
}

void LevelSelect::ClosePicker() {
  if (picker) picker->SetActive(false);
  if (home) home->SetActive(true);
}

}  // namespace stomp
