/*
 * Polls the language generation once a frame and rewrites the Text beside it only when that number
 * differs from the one last shown.
 */
#include "kit/ui/UILocalizedText.h"

#include "kit/util/TextUtils.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

namespace stomp {

STOMP_REGISTER(UILocalizedText);
void UILocalizedText::Reflect(TypeBuilder<UILocalizedText>& r) {
  r.Field("term", &UILocalizedText::term);
  r.Field("upper", &UILocalizedText::upper);
  r.State("shown", &UILocalizedText::shown_);
}

void UILocalizedText::Start() { Show(); }

void UILocalizedText::Update() {
  if (shown_ != Localization::Generation()) Show();
}

void UILocalizedText::Show() {
  // Recorded before the Text lookup, so an object without a Text does not retry on each frame.
  shown_ = Localization::Generation();
  if (Text* t = GetComponent<Text>()) t->text = upper ? TextUtils::LocUpper(term) : TextUtils::Loc(term);
}

}  // namespace stomp
