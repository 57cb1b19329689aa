/*
 * Reads the whole placement, changes the chosen axes and writes it back; an origin of 5 with a
 * relative 2 gives 7.
 */
#include "kit/tween/AxisTween.h"

namespace stomp {

void AxisTween::Apply(Vector3 v) {
  curValue = v;
  Vector3 p = ReadPlacement();
  if (relative && !originSetted) {
    origin = p;
    originSetted = true;
  }
  const bool axes[3] = {x, y, z};
  for (int i = 0; i < 3; ++i)
    if (axes[i]) p[i] = relative ? origin[i] + v[i] : v[i];
  WritePlacement(p);
}

}  // namespace stomp
