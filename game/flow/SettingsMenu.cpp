/*
 * Reads and flips the player's settings held by Progress, and redraws the page from them. Nothing
 * is cached here: Show takes its captions and colours from the stored settings, so Open calls it
 * before the page appears and Toggle calls it after a change. Open and Close swap the page with
 * the one behind it, and each reference is optional, tested before use.
 */
#include "game/flow/SettingsMenu.h"

#include "game/flow/Progress.h"
#include "kit/util/TextUtils.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace stomp {

STOMP_REGISTER(SettingsMenu);
void SettingsMenu::Reflect(TypeBuilder<SettingsMenu>& r) {
  r.Field("page", &SettingsMenu::page);
  r.Field("back", &SettingsMenu::back);
  r.Field("soundButton", &SettingsMenu::soundButton);
  r.Field("musicButton", &SettingsMenu::musicButton);
  r.Field("vibrationButton", &SettingsMenu::vibrationButton);
  r.Field("soundText", &SettingsMenu::soundText);
  r.Field("musicText", &SettingsMenu::musicText);
  r.Field("vibrationText", &SettingsMenu::vibrationText);
  r.Field("languageText", &SettingsMenu::languageText);
  r.Field("motionButton", &SettingsMenu::motionButton);
  r.Field("motionText", &SettingsMenu::motionText);
  r.Op("Open", &SettingsMenu::Open);
  r.Op("Close", &SettingsMenu::Close);
  r.Op("Toggle", &SettingsMenu::Toggle);
}

namespace {
// The saved choice, else the language being shown (the system's), else English.
int CurrentLanguageIndex() {
  const int saved = Progress::Get().settings.language;
  if (saved >= 0) return saved;
  const std::string& now = Localization::CurrentLanguage();
  // Searching with rfind from position 0 can match only at the start, so an entry "de" would also
  // accept "de-AT".
  for (int i = 0; i < kLanguageCount; ++i)
    if (now.rfind(kLanguages[i], 0) == 0) return i;
  return 0;
}

void ShowSwitch(const Ref<Image>& button, const Ref<Text>& caption, bool on) {
  if (button) button->color = on ? Color{0.2f, 0.65f, 0.35f, 1} : Color{0.45f, 0.45f, 0.5f, 1};
  if (caption) caption->text = TextUtils::Loc(on ? "ON" : "OFF");
}
}  // namespace

void SettingsMenu::Show() {
  const PlayerSettings& s = Progress::Get().settings;
  ShowSwitch(soundButton, soundText, s.sound);
  ShowSwitch(musicButton, musicText, s.music);
  ShowSwitch(vibrationButton, vibrationText, s.vibration);
  ShowSwitch(motionButton, motionText, s.reducedMotion);
  // Each language by its own name, whatever the language shown.
  static constexpr const char* kNames[kLanguageCount] = {"ENGLISH", "DEUTSCH"};
  if (languageText) languageText->text = kNames[CurrentLanguageIndex()];
}

void SettingsMenu::Open() {
  Show();
  if (back) back->SetActive(false);
  if (page) page->SetActive(true);
}

void SettingsMenu::Close() {
  if (page) page->SetActive(false);
  if (back) back->SetActive(true);
}

void SettingsMenu::Toggle(int setting) {
  PlayerSettings& s = Progress::Get().settings;
  switch (setting) {
    case kSound:
      s.sound = !s.sound;
      break;
    case kMusic:
      s.music = !s.music;
      break;
    case kVibration:
      s.vibration = !s.vibration;
      break;
    case kLanguage:
      // Counts on from the language on screen when none is saved, so the first press already
      // changes it; the modulo takes the last index back to 0.
      s.language = (CurrentLanguageIndex() + 1) % kLanguageCount;
      break;
    case kReducedMotion:
      s.reducedMotion = !s.reducedMotion;
      break;
    default:
      // An unknown number leaves before anything is applied or saved.
      return;
  }
  // Applied before Show, so that ON and OFF are looked up with the new settings in force.
  Progress::ApplySettings();
  Progress::Save();
  Show();
}

}  // namespace stomp
