#include "kit/tween/ScalarTween.h"

namespace stomp {

void ScalarTween::Apply(float v) {
  curValue = v;
  if (!HasTarget()) return;
  if (!originValueSetted) {
    originValueSetted = true;
    originValue = ReadTarget();
  }
  if (relative)
    WriteTarget(originValue + v);
  else if (multiplier)
    WriteTarget(originValue * v);
  else
    WriteTarget(v);
}

}  // namespace stomp
