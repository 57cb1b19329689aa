// UIPage: one panel of the interface that is brought in and taken out. The page draws
// nothing itself: it sequences a delay (scaled game time), a sound, its `state`, the
// activation of its object and the `onIn` / `onOut` callback lists that level data wires
// to tween operations and other components.
#pragma once

#include "platform/core/CallbackList.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Routine.h"

namespace stomp {

class AudioData;

class UIPage : public Component {
 public:
  bool triggerInOnStart = false;
  bool activeWhenIn = false;
  bool disactiveWhenOut = false;
  float delayDisactive = 1.0f;
  float delayIn = 0;
  float delayOut = 0;
  AssetRef<AudioData> audioIn;
  AssetRef<AudioData> audioOut;
  CallbackList onIn;
  CallbackList onOut;

  // Both return at once; the effects follow after delayIn / delayOut. Each cancels any
  // routine pending on the page. On an inactive object (In without activeWhenIn, or Out)
  // they do nothing, since no routine can run there.
  void In();
  void Out();

  bool State() const { return state; }
  // Stores the value at once, then starts In() or Out().
  void SetState(bool value);

  void Start() override;

  static void Reflect(TypeBuilder<UIPage>& r);

 private:
  Routine In_Internal();
  Routine Out_Internal();
  Routine Disactive();

  bool state = false;
};

}  // namespace stomp
