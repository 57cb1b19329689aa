/*
 * Each wait writes its condition into the suspended routine's promise and returns, leaving the
 * resuming to whatever reads it.
 */
#include "platform/scene/Routine.h"

#include "platform/core/Time.h"

namespace stomp {

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::GameSeconds;
  p.until = Time::Mutable().time + seconds;
  p.frame = Time::frameCount();
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::RealSeconds;
  p.until = Time::Mutable().unscaledTime + seconds;
  p.frame = Time::frameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  // until keeps what an earlier wait stored, so it has no meaning for this kind.
  p.wait = WaitKind::Frame;
  p.frame = Time::frameCount();
}

}  // namespace stomp
