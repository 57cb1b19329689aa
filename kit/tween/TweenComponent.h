// TweenComponent: the contract shared by the in/out tween components. A member moves one
// property of its own object between an in value and an out value; `state` is the side it
// is on or moving to (true = in). The members differ in small, listed ways, which each
// states once in its TweenRules (when it activates its object, whether a State write
// suppresses the start side, where durations come from, the order of completion actions).
//
//   In()   when out: snap to the out value, then move in.   Out() the mirror.
//   State = s   moves on from the current value (kills the running move first).
//   ForceSetState(s)   sets the side and its value; a running move goes on and completes.
//   ForceIn() / ForceOut()   restart the move in / out from the opposite end.
//
// A running move is linked to the component: it stops silently when the component is
// destroyed. Operations are registered by each member (level data and pages call them).
#pragma once

#include <cstdint>

#include "kit/tween/TweenTimeSource.h"
#include "platform/core/CallbackList.h"
#include "platform/scene/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace stomp {

enum class TweenActivation : uint8_t {
  None,         // never activates its object
  InAfterKill,  // activeWhenIn: on a move in only, after the running move is killed
  BeforeKill,   // activeWhenIn: on a move in either direction, before the kill
};

// One completion action; a list ends at End. Actions whose option is clear do nothing.
enum class TweenStep : uint8_t { End, SetState, Callbacks, Chain, Destroy, Deactivate, Extra };

struct TweenRules {
  TweenActivation activation = TweenActivation::InAfterKill;
  bool writeSuppressesStart = false;  // every State write sets ignoreStartState
  bool startOnAwake = false;          // the start side is applied at wake, not at start
  bool externalTime = false;          // externalTimeIn/Out replace timeIn/Out when set
  bool applyDelay = true;
  bool timeScaleOption = true;  // ignoreTimeScale chooses real time; else game time
  TweenStep inSteps[4] = {TweenStep::SetState, TweenStep::Callbacks, TweenStep::Chain, TweenStep::End};
  TweenStep outSteps[5] = {TweenStep::SetState, TweenStep::Destroy, TweenStep::Deactivate, TweenStep::Callbacks,
                           TweenStep::End};
};

class TweenComponent : public Component {
 public:
  using ExternalTimeDelegate = TweenTimeSource;

  float timeIn = 1;
  float timeOut = 1;
  Ease easeIn = Ease::OutCubic;
  Ease easeOut = Ease::OutCubic;
  float delayIn = 0;
  float delayOut = 0;
  bool startState = true;
  bool activeWhenIn = false;
  bool disactiveWhenOut = false;
  bool destroyWhenOut = false;
  bool ignoreTimeScale = true;
  bool triggerOutWhenInComplete = false;
  CallbackList onInComplete;
  CallbackList onOutComplete;
  ExternalTimeDelegate externalTimeIn;
  ExternalTimeDelegate externalTimeOut;
  bool state = false;

  bool State() const { return state; }
  void SetState(bool s);
  void In();
  void Out();
  void ForceSetState(bool s);
  void ForceIn();
  void ForceOut();
  float TimeIn() const { return timeIn; }
  void SetTimeIn(float t) { timeIn = t; }
  float TimeOut() const { return timeOut; }
  void SetTimeOut(float t) { timeOut = t; }
  // The motion last started (kept after it completes).
  const Tween& motion() const { return tween; }

  void Awake() override;
  void Start() override;

 protected:
  explicit TweenComponent(const TweenRules& rules) : rules_(rules) {}
  void Switch();  // members that offer it make it public

  virtual void FetchTargets() {}
  virtual void ApplySide(bool in) = 0;
  virtual Tween BeginMotion(bool in, float duration) = 0;
  virtual void OnMoveStart() {}  // member extras at the start of a move (outline enable)
  virtual void OnOutExtra() {}   // the Extra completion step

  void OnInComplete();
  void OnOutComplete();

  Tween tween;
  bool ignoreStartState = false;

 private:
  void StartSide();
  void RunSteps(const TweenStep* steps, bool in);
  float Duration(bool in) const;
  const TweenRules& rules_;
};

// Binds the contract to a value type: the library motion and the value last applied.
template <class V>
class InOutTween : public TweenComponent {
 public:
  V valueIn{};
  V valueOut{};

 protected:
  using TweenComponent::TweenComponent;
  // Writes curValue, then the target (skipped when absent).
  virtual void Apply(V v) = 0;

  void ApplySide(bool in) override { Apply(in ? valueIn : valueOut); }
  Tween BeginMotion(bool in, float duration) override {
    return Tweening::To<V>(&curValue, &ApplyTo, this, in ? valueIn : valueOut, duration);
  }
  static void ApplyTo(void* self, V v) { static_cast<InOutTween*>(self)->Apply(v); }

  V curValue{};
};

}  // namespace stomp
