/*
 * One sink serves all callers; setting another replaces it, null removes it.
 */
#include "kit/ui/UIHaptics.h"

namespace stomp {

namespace {
UIHaptics::Sink sink = nullptr;
}

void UIHaptics::SetSink(Sink s) { sink = s; }

void UIHaptics::Trigger(HapticType type) {
  if (sink) sink(type);
}

}  // namespace stomp
