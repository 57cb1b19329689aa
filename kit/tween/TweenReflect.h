// Reflection shared by the tween components: the operations that level data, pages and
// buttons call by name. Internal to kit/tween.
#pragma once

#include "platform/scene/Reflect.h"

namespace stomp {

// Registers the operations that can be called by name on a tween of type T. The member pointers
// are taken through T, so T must have all six members, its own or inherited, or the call does not
// compile.
template <class T>
void ReflectTweenOps(TypeBuilder<T>& r) {
  r.Op("In", &T::In);
  r.Op("Out", &T::Out);
  r.Op("ForceIn", &T::ForceIn);
  r.Op("ForceOut", &T::ForceOut);
  r.Op("ForceSetState", &T::ForceSetState);
  r.Op("State", &T::SetState);  // writing the State property
}

// For tweens that have a Switch method; kept apart from ReflectTweenOps so that a type without one
// can still use that helper. The operation takes no argument, so the lambda ignores the value it
// is handed.
template <class T>
void ReflectSwitch(TypeBuilder<T>& r) {
  r.OpFn("Switch", ArgKind::None, [](T& t, const Value&) { t.Switch(); });
}

}  // namespace stomp

#include "kit/tween/ScalarTween.h"

namespace stomp {

// The component passes its own target member and the key for it, so scalar tweens that drive
// different kinds of target share this one list.
template <class T, class Target>
void ScalarTween::ReflectShared(TypeBuilder<T>& r, const char* targetName, Ref<Target> T::*target) {
  r.Field("valueIn", &T::valueIn);
  r.Field("valueOut", &T::valueOut);
  r.Field("timeIn", &T::timeIn);
  r.Field("timeOut", &T::timeOut);
  r.Field("easeIn", &T::easeIn);
  r.Field("easeOut", &T::easeOut);
  r.Field("delayIn", &T::delayIn);
  r.Field("delayOut", &T::delayOut);
  r.Field("startState", &T::startState);
  r.Field("activeWhenIn", &T::activeWhenIn);
  r.Field("destroyWhenOut", &T::destroyWhenOut);
  r.Field("disactiveWhenOut", &T::disactiveWhenOut);
  r.Field("relative", &T::relative);
  r.Field("multiplier", &T::multiplier);
  r.Field("ignoreTimeScale", &T::ignoreTimeScale);
  r.Field("onInComplete", &T::onInComplete);
  r.Field("onOutComplete", &T::onOutComplete);
  r.Field("externalTimeIn", &T::externalTimeIn);
  r.Field("externalTimeOut", &T::externalTimeOut);
  // This key is bound to the data member itself, while the "State" operation added by
  // ReflectTweenOps goes through SetState. The two names differ only in case.
  r.Field("state", &T::state);
  r.State("originValue", &T::originValue);
  r.State("originValueSetted", &T::originValueSetted);
  r.State(targetName, target);
  r.State("curValue", &T::curValue);
  r.State("ignoreStartState", &T::ignoreStartState);
  ReflectTweenOps(r);
}

}  // namespace stomp
