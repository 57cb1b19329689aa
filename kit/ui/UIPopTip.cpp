/*
 * Holds waiting tips in a queue and turns them into moving items on screen. Update releases the
 * front tip once its timer is full; Release fills an item from TakeItem and calls MoveAll, which
 * steps the active items, the new one included. Items join activeItems at the back, so the front
 * is the oldest and is the one MoveAll retires to idleItems, where TakeItem finds it for reuse.
 */
#include "kit/ui/UIPopTip.h"

#include <algorithm>

#include "kit/audio/AudioData.h"
#include "kit/ui/UIPopTipItem.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(UIPopTip);

void UIPopTip::StepInfo::Reflect(StructBuilder<StepInfo>& b) {
  b.Field("alpha", &StepInfo::alpha);
  b.Field("scale", &StepInfo::scale);
  b.Field("offset", &StepInfo::offset);
  b.Field("stayTime", &StepInfo::stayTime);
}

void UIPopTip::Reflect(TypeBuilder<UIPopTip>& r) {
  r.Field("addTime", &UIPopTip::addTime);
  r.Field("timeStep", &UIPopTip::timeStep);
  r.Field("stepInfos", &UIPopTip::stepInfos);
  r.Field("popTipItemTemplate", &UIPopTip::popTipItemTemplate);
  r.State("addTimer", &UIPopTip::addTimer);
  r.Op("AddPureText", &UIPopTip::AddPureText);
  r.Op("Clear", &UIPopTip::Clear);
  r.Op("MoveAll", &UIPopTip::MoveAll);
}

void UIPopTip::Add(PopTipType type, PopTipPayload value) { infos.push_back({type, std::move(value)}); }

void UIPopTip::AddPureText(const std::string& text) { Add(PopTipType::PureText, PopTipPayload().Set("text", text)); }

UIPopTip::StepInfo UIPopTip::StepAt(int i) const {
  // Must come before the clamp, whose upper bound would be -1 for an empty table. With three
  // entries, -1 gives entry 0 and 5 gives entry 2.
  if (stepInfos.empty()) return {};
  return stepInfos[static_cast<size_t>(std::clamp(i, 0, StepCount() - 1))];
}

void UIPopTip::Update() {
  if (infos.empty()) return;  // the timer stands still while nothing waits
  addTimer += Time::deltaTime();
  if (addTimer < addTime) return;
  // Time beyond addTime is discarded, so a long frame of 1.2 s with addTime 0.5 still releases one
  // tip.
  addTimer = 0;
  Info info = std::move(infos.front());
  infos.pop_front();
  Release(info);
}

void UIPopTip::Release(const Info& info) {
  UIPopTipItem* item = TakeItem();
  if (!item) return;
  if (item->audioIn) item->audioIn->Play();
  // Value before Type: the first refresh may see the old kind with the new
  // payload.
  item->SetValue(info.value);
  item->SetType(info.type);
  // Back to step 0 before the item joins the list, so that MoveAll below takes it from pose 0 to
  // pose 1.
  item->Reset();
  item->isActive = true;
  activeItems.push_back(item);
  MoveAll();
}

UIPopTipItem* UIPopTip::TakeItem() {
  while (!idleItems.empty()) {
    Ref<UIPopTipItem> item = idleItems.front();
    idleItems.pop_front();
    if (item) return item.get();  // an item destroyed behind the list's back is dropped
  }
  if (!popTipItemTemplate) {
    Log::Warning("UIPopTip '" + name() + "': no idle item and no popTipItemTemplate; the tip is dropped");
    return nullptr;
  }
  GameObject* clone = gameObject()->engine().Instantiate(popTipItemTemplate, transform());
  auto* item = clone ? clone->GetComponent<UIPopTipItem>() : nullptr;
  if (!item) {
    Log::Warning("UIPopTip '" + name() + "': popTipItemTemplate carries no UIPopTipItem; the tip is dropped");
    if (clone) Destroy(clone);
    return nullptr;
  }
  item->popTip = this;
  return item;
}

void UIPopTip::MoveAll() {
  // Destroyed items go first, because the loop and the front access below use the references
  // unchecked.
  std::erase_if(activeItems, [](const Ref<UIPopTipItem>& i) { return !i; });
  for (const Ref<UIPopTipItem>& item : activeItems) item->Step();
  if (activeItems.empty()) return;
  Ref<UIPopTipItem> oldest = activeItems.front();
  // With four steps a tip is retired at step 3, on its third MoveAll; the first is the one in its
  // own Release.
  if (oldest->step != StepCount() - 1) return;
  // Retired, but it keeps playing its move to the last step.
  activeItems.pop_front();
  oldest->isActive = false;
  idleItems.push_back(oldest);
}

void UIPopTip::Clear() {
  // addTimer is left as it is, so time already counted goes towards the next tip queued.
  for (const Ref<UIPopTipItem>& item : activeItems)
    if (item) Destroy(item->gameObject());
  activeItems.clear();
  infos.clear();
}

}  // namespace stomp
