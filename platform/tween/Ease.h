// Ease: the curve of a motion. The numbers are stored in level data, so they never change;
// level data may also give the name. EvaluateEase maps progress t in [0, 1] to the eased
// progress (0 at 0, exactly 1 at 1; Elastic and Back leave [0, 1] on the way).
//
// Unset has no curve of its own: it is Linear, so a motion whose ease was never chosen
// moves evenly. The Flash family blinks between start and end: the value makes three
// round trips and lands on the end. Flash keeps every blink full; InFlash grows the blinks
// (small at first, full at the end); OutFlash shrinks them (full at first, settling at the
// end); InOutFlash runs InFlash over the first half and OutFlash over the second.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/core/EnumNames.h"

namespace stomp {

enum class Ease : int32_t {
  Unset = 0,
  Linear = 1,
  InSine = 2,
  OutSine = 3,
  InOutSine = 4,
  InQuad = 5,
  OutQuad = 6,
  InOutQuad = 7,
  InCubic = 8,
  OutCubic = 9,
  InOutCubic = 10,
  InQuart = 11,
  OutQuart = 12,
  InOutQuart = 13,
  InQuint = 14,
  OutQuint = 15,
  InOutQuint = 16,
  InExpo = 17,
  OutExpo = 18,
  InOutExpo = 19,
  InCirc = 20,
  OutCirc = 21,
  InOutCirc = 22,
  InElastic = 23,
  OutElastic = 24,
  InOutElastic = 25,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
  InBounce = 29,
  OutBounce = 30,
  InOutBounce = 31,
  Flash = 32,
  InFlash = 33,
  OutFlash = 34,
  InOutFlash = 35,
};

// t is clamped to [0, 1]; an unknown number behaves as Linear.
float EvaluateEase(Ease ease, float t);

template <>
struct EnumNames<Ease> {
  static constexpr std::pair<const char*, Ease> values[] = {
      {"Unset", Ease::Unset},           {"Linear", Ease::Linear},
      {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
      {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},
      {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
      {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
      {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},
      {"OutQuart", Ease::OutQuart},     {"InOutQuart", Ease::InOutQuart},
      {"InQuint", Ease::InQuint},       {"OutQuint", Ease::OutQuint},
      {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},
      {"OutExpo", Ease::OutExpo},       {"InOutExpo", Ease::InOutExpo},
      {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},
      {"InOutCirc", Ease::InOutCirc},   {"InElastic", Ease::InElastic},
      {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
      {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
      {"InOutBack", Ease::InOutBack},   {"InBounce", Ease::InBounce},
      {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce},
      {"Flash", Ease::Flash},           {"InFlash", Ease::InFlash},
      {"OutFlash", Ease::OutFlash},     {"InOutFlash", Ease::InOutFlash},
  };
};

}  // namespace stomp
