/*
 * Keeps the button's texts in step with the giant's outfit and dresses him in the next one on a
 * tap. language_ and shown_ record what the texts were written for; Update compares them with the
 * current state and calls ShowCaption, which renews both.
 */
#include "game/giant/OutfitButton.h"

#include "game/flow/Progress.h"
#include "game/giant/GiantOutfit.h"
#include "kit/util/TextUtils.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/services/Localization.h"
#include "platform/ui/Text.h"

namespace stomp {

STOMP_REGISTER(OutfitButton);
void OutfitButton::Reflect(TypeBuilder<OutfitButton>& r) {
  r.Field("caption", &OutfitButton::caption);
  r.Field("hint", &OutfitButton::hint);
  r.State("language", &OutfitButton::language_);
  r.State("shown", &OutfitButton::shown_);
  r.Op("Next", &OutfitButton::Next);
}

void OutfitButton::Start() {
  giant_ = gameObject()->engine().FindObjectOfType<GiantOutfit>();
  ShowCaption();
}

void OutfitButton::Update() {
  const GiantOutfit* giant = giant_.get();
  if (language_ != Localization::Generation() || (giant && giant->worn() != shown_)) ShowCaption();
}

void OutfitButton::Next() {
  GiantOutfit* giant = giant_.get();
  if (!giant) return;
  const int next = giant->NextUnlocked(giant->worn());
  // Getting the worn outfit back means there is no other to change to, so nothing is saved.
  if (next == giant->worn()) return;
  giant->Wear(next);
  Progress::Get().outfit = next;
  Progress::Save();
  ShowCaption();
}

void OutfitButton::ShowCaption() {
  // Renewed before the early return, so without a giant Update waits for the next language change
  // instead of calling every frame.
  language_ = Localization::Generation();
  const GiantOutfit* giant = giant_.get();
  if (!giant || giant->outfits.empty()) return;
  shown_ = giant->worn();
  if (caption) {
    const auto& worn = giant->outfits[static_cast<size_t>(shown_)];
    caption->text = Localization::Format("OUTFIT: {0}", TextUtils::Loc(worn.name));
  }
  if (hint) {
    const int at = giant->NextUnlockAt();
    // The threshold is a star total, so 12 with 9 stars held shows 3.
    hint->text = at > 0 ? Localization::Format("{0} \u2605 more for a new outfit",
                                               std::to_string(at - Progress::Get().TotalStars()))
                        : std::string();
  }
}

}  // namespace stomp
