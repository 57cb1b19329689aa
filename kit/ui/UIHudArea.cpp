/*
 * Spawns one floating item per call: it converts the world point, picks the template by type,
 * clones it under this element, then fills in and starts the clone.
 */
#include "kit/ui/UIHudArea.h"

#include "kit/ui/UIGame.h"
#include "kit/ui/UIHudItem.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace stomp {

STOMP_REGISTER(UIHudArea);

void UIHudArea::TemplateInfo::Reflect(StructBuilder<TemplateInfo>& b) {
  b.Field("type", &TemplateInfo::type);
  b.Field("itemTemplate", &TemplateInfo::itemTemplate);
}

void UIHudArea::Reflect(TypeBuilder<UIHudArea>& r) { r.Field("templateInfos", &UIHudArea::templateInfos); }

void UIHudArea::Add(int value, Vector2 worldPos, Type type) {
  // Without a registry the item appears at (0, 0).
  Vector2 p = UIGame::instance ? UIGame::instance->WorldToCanvas({worldPos.x, worldPos.y, 0}) : Vector2{};
  const TemplateInfo* info = nullptr;
  // The first entry of the type wins, even if its template is empty; later duplicates are not
  // tried.
  for (const TemplateInfo& t : templateInfos)
    if (t.type == type) {
      info = &t;
      break;
    }
  if (!info || !info->itemTemplate) return;
  GameObject* clone = gameObject()->engine().Instantiate(info->itemTemplate, transform());
  auto* item = clone ? clone->GetComponent<UIHudItem>() : nullptr;
  if (!item) {
    Log::Warning("UIHudArea '" + name() + "': itemTemplate carries no UIHudItem");
    // The clone is already a child of this element and would stay there if it were not destroyed.
    if (clone) Destroy(clone);
    return;
  }
  item->SetPoint(value);
  if (auto* rt = clone->GetComponent<RectTransform>()) rt->SetAnchoredPosition(p);
  // Started last, once the text and the anchored position are in place.
  item->In();
}

}  // namespace stomp
