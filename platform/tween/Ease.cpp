/*
 * Wraps the inline curve switch in one ordinary, linkable function.
 */
#include "platform/tween/Ease.h"

#include "platform/tween/EaseCurves.h"

namespace stomp {

float EvaluateEase(Ease ease, float t) { return ease_curves::Evaluate(ease, t); }

}  // namespace stomp
