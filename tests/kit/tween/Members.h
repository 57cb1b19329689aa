// The tween members as test cases: each is put on a fresh object with its target, given an
// in value of 8 and an out value of 0 (on the one number the test reads back), a linear
// curve and one-second moves, so quarter-second frames give exact values.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/tween/TweenComponent.h"
#include "platform/scene/GameObject.h"

namespace stomp::test {

struct Member {
  std::string name;
  std::function<TweenComponent*(GameObject*)> add;  // target and member on the object
  std::function<float(GameObject*)> read;           // the target's value now
  bool delay = true;                                // applies delayIn / delayOut
  bool timeScale = true;                            // has the ignoreTimeScale option
  bool chain = true;                                // has triggerOutWhenInComplete
  bool destroy = true;                              // has destroyWhenOut and disactiveWhenOut
  bool writesState = true;                          // completion writes `state`
  bool stateAtInCallback = true;                    // `state` seen by onInComplete with a chained move out
  bool activeAtOutCallback = true;                  // object still active when onOutComplete runs (destroy+deactivate)
};

const std::vector<Member>& Members();
// The members that the named option applies to.
std::vector<Member> MembersWhere(bool Member::*option);

constexpr float kIn = 8;
constexpr float kOut = 0;
constexpr float kQuarter = 0.25f;

}  // namespace stomp::test
