/*
 * Runs the in/out state machine that the members share. In and Out snap to the opposite end and
 * then call SetState, which replaces the running motion with one that starts at the current value;
 * its completion runs the step list for that direction. Awake fetches the targets, and the start
 * side is applied there or in Start, as the rules say.
 */
#include "kit/tween/TweenComponent.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace stomp {

// [SECTION] operations

void TweenComponent::SetState(bool s) {
  // Set before the equality test, so even a write that changes nothing, such as false on a fresh
  // component, suppresses the start side.
  if (rules_.writeSuppressesStart) ignoreStartState = true;
  if (s == state) return;
  if (rules_.activation == TweenActivation::BeforeKill) {
    if (activeWhenIn) gameObject()->SetActive(true);
    OnMoveStart();
  }
  state = s;
  tween.Kill();
  if (rules_.activation == TweenActivation::InAfterKill && s) {
    if (activeWhenIn) gameObject()->SetActive(true);
    OnMoveStart();
  }
  tween = BeginMotion(s, Duration(s));
  // The direction is captured, not read from state at completion: if ForceSetState(false) comes
  // during a move in, the in steps still run and set state back to true.
  tween.SetEase(s ? easeIn : easeOut).SetLink(this).OnComplete([this, s] { s ? OnInComplete() : OnOutComplete(); });
  if (rules_.applyDelay) tween.SetDelay(s ? delayIn : delayOut);
  if (rules_.timeScaleOption) tween.SetUpdate(ignoreTimeScale);
}

void TweenComponent::In() {
  if (state) return;
  ApplySide(false);
  SetState(true);
}

void TweenComponent::Out() {
  if (!state) return;
  ApplySide(true);
  SetState(false);
}

void TweenComponent::Switch() { state ? Out() : In(); }

void TweenComponent::ForceSetState(bool s) {
  state = s;
  ApplySide(s);
}

void TweenComponent::ForceIn() {
  // Clearing state first gets past the guard in In, so the move restarts even when the side was
  // already in.
  ForceSetState(false);
  In();
}

void TweenComponent::ForceOut() {
  ForceSetState(true);
  Out();
}

// [SECTION] lifecycle

void TweenComponent::Awake() {
  // Targets come first because StartSide writes to them.
  FetchTargets();
  if (rules_.startOnAwake) StartSide();
}

void TweenComponent::Start() {
  if (!rules_.startOnAwake) StartSide();
}

void TweenComponent::StartSide() {
  if (rules_.writeSuppressesStart && ignoreStartState) return;
  state = startState;
  ApplySide(state);
}

// [SECTION] moves

float TweenComponent::Duration(bool in) const {
  const ExternalTimeDelegate& source = in ? externalTimeIn : externalTimeOut;
  if (rules_.externalTime && source) return source();
  return in ? timeIn : timeOut;
}

void TweenComponent::OnInComplete() { RunSteps(rules_.inSteps, true); }
void TweenComponent::OnOutComplete() { RunSteps(rules_.outSteps, false); }

// Destruction is deferred to the end of the frame, so every later step still runs on a
// live component.
void TweenComponent::RunSteps(const TweenStep* steps, bool in) {
  for (; *steps != TweenStep::End; ++steps) {
    switch (*steps) {
      case TweenStep::SetState:
        state = in;
        break;
      case TweenStep::Callbacks:
        (in ? onInComplete : onOutComplete).Invoke();
        break;
      case TweenStep::Chain:
        // Out returns unless state is true, so SetState has to come earlier in the list.
        if (triggerOutWhenInComplete) Out();
        break;
      case TweenStep::Destroy:
        if (destroyWhenOut) gameObject()->engine().Destroy(gameObject());
        break;
      case TweenStep::Deactivate:
        if (disactiveWhenOut) gameObject()->SetActive(false);
        break;
      case TweenStep::Extra:
        OnOutExtra();
        break;
      case TweenStep::End:
        return;
    }
  }
}

}  // namespace stomp
