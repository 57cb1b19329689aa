/*
 * Writes one colour to up to three targets on each step of a move. Apply stores the value first
 * and then asks Fetch for each target, so no wake step is needed and a target added later is
 * picked up by the next write. SetValueIn, SetValueOut and the moves of the base class all pass
 * through Apply.
 */
#include "kit/tween/TweenColor.h"

#include "kit/tween/TweenReflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace stomp {

namespace {
// No Chain step is listed, so triggerOutWhenInComplete has no effect here. On a move out the
// callbacks run after the object has been deactivated or marked for destruction.
const TweenRules kTweenColorRules{
    .activation = TweenActivation::BeforeKill,
    .inSteps = {TweenStep::SetState, TweenStep::Callbacks, TweenStep::End},
    .outSteps = {TweenStep::SetState, TweenStep::Destroy, TweenStep::Deactivate, TweenStep::Callbacks, TweenStep::End},
};

template <class T>
T* Fetch(Ref<T>& slot, const Component& owner) {
  if (!slot) slot = owner.GetComponent<T>();
  return slot.get();
}
}  // namespace

TweenColor::TweenColor() : InOutTween<Color>(kTweenColorRules) {
  valueIn = Color::White();
  valueOut = {0.5f, 0.5f, 0.5f, 1};
  // A State write made before any Apply moves from this clear colour, since a move starts at
  // curValue.
  curValue = Color::Clear();
}

void TweenColor::Apply(Color c) {
  curValue = c;
  if (Text* t = Fetch(textUI, *this)) t->color = c;
  if (WorldText* t = Fetch(text, *this)) t->color = c;
  if (Image* i = Fetch(image, *this)) i->color = c;
}

STOMP_REGISTER(TweenColor);
void TweenColor::Reflect(TypeBuilder<TweenColor>& r) {
  r.Field("valueIn", &TweenColor::valueIn);
  r.Field("valueOut", &TweenColor::valueOut);
  r.Field("timeIn", &TweenColor::timeIn);
  r.Field("timeOut", &TweenColor::timeOut);
  r.Field("easeIn", &TweenColor::easeIn);
  r.Field("easeOut", &TweenColor::easeOut);
  r.Field("delayIn", &TweenColor::delayIn);
  r.Field("delayOut", &TweenColor::delayOut);
  r.Field("startState", &TweenColor::startState);
  r.Field("activeWhenIn", &TweenColor::activeWhenIn);
  r.Field("destroyWhenOut", &TweenColor::destroyWhenOut);
  r.Field("disactiveWhenOut", &TweenColor::disactiveWhenOut);
  r.Field("ignoreTimeScale", &TweenColor::ignoreTimeScale);
  r.Field("onInComplete", &TweenColor::onInComplete);
  r.Field("onOutComplete", &TweenColor::onOutComplete);
  r.State("textUI", &TweenColor::textUI);
  r.State("text", &TweenColor::text);
  r.State("image", &TweenColor::image);
  r.Field("state", &TweenColor::state);
  r.State("curValue", &TweenColor::curValue);
  ReflectTweenOps(r);
  ReflectSwitch(r);
  r.Op("SetValueIn", &TweenColor::SetValueIn);
  r.Op("SetValueOut", &TweenColor::SetValueOut);
}

}  // namespace stomp
