// SettingsMenu: the settings page (sound, music, vibration, language, reduced motion), from
// the title or the pause page. A toggle changes the saved settings, applies them at once (the audio manager's
// mixer volumes, the haptics switch) and saves them.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Image;
class Text;

class SettingsMenu : public Component {
 public:
  enum Setting { kSound = 0, kMusic = 1, kVibration = 2, kLanguage = 3, kReducedMotion = 4 };

  Ref<GameObject> page;
  Ref<GameObject> back;  // the page the settings came from (hidden while they show); may be empty
  Ref<Image> soundButton, musicButton, vibrationButton, motionButton;
  Ref<Text> soundText, musicText, vibrationText, motionText;
  Ref<Text> languageText;  // the language's own name; may be empty

  void Open();
  void Close();
  void Toggle(int setting);
  static void Reflect(TypeBuilder<SettingsMenu>& r);

 private:
  void Show();
};

}  // namespace stomp
