// What one member does differently from the others.
#include <gtest/gtest.h>

#include "kit/tween/TweenAlpha.h"
#include "kit/tween/TweenAudioVolume.h"
#include "kit/tween/TweenColor.h"
#include "kit/tween/TweenMPB.h"
#include "kit/tween/TweenMaterial.h"
#include "kit/tween/TweenOutlineWidth.h"
#include "kit/tween/TweenPosition.h"
#include "kit/tween/TweenRotation.h"
#include "kit/tween/TweenScale.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/Fixture.h"

namespace stomp::test {
namespace member_test {
namespace {

// All times below are counted in these frames: two make half a second, four a whole one.
constexpr float kQuarter = 0.25f;

TEST(TweenAlpha, ACanvasGroupExcludesTheImageAndASpriteRendererGoesWithTheImage) {
  Fixture f;
  auto* both = f.engine().CreateGameObject("group+image");
  auto* group = both->AddComponent<CanvasGroup>();
  auto* image = both->AddComponent<Image>();
  // SetValue writes at once, so no frame is needed. The group takes the alpha and the image keeps
  // its own at 1.
  both->AddComponent<TweenAlpha>()->SetValue(0.25f);
  EXPECT_EQ(group->alpha, 0.25f);
  EXPECT_EQ(image->color.a, 1);

  auto* pair = f.engine().CreateGameObject("image+sprite");
  auto* image2 = pair->AddComponent<Image>();
  auto* sprite = pair->AddComponent<SpriteRenderer>();
  sprite->color = {0.2f, 0.4f, 0.6f, 1};
  // Without a group, both the image and the sprite are written, and only in their alpha: the
  // sprite's red, green and blue must survive.
  pair->AddComponent<TweenAlpha>()->SetValue(0.5f);
  EXPECT_EQ(image2->color.a, 0.5f);
  EXPECT_EQ(sprite->color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
}

TEST(TweenAlpha, ActiveWhenInOnANeverActiveObjectAppliesTheStartSideBeforeItsFirstFrame) {
  Fixture f;
  auto* go = f.engine().CreateGameObject("hidden");
  // The object is inactive before the tween is added, so the component has neither woken nor
  // started when In is called. The call has to activate the object itself.
  go->SetActive(false);
  auto* group = go->AddComponent<CanvasGroup>();
  group->alpha = 0.3f;
  auto* t = go->AddComponent<TweenAlpha>();
  t->activeWhenIn = true;
  t->In();
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(group->alpha, 0.3f);  // the snap to the out value happened before the wake
  f.Step(1, kQuarter);            // start: the start side (in) is applied once
  EXPECT_EQ(group->alpha, 1);
  EXPECT_TRUE(t->State());
  f.Step(8, kQuarter);
  EXPECT_EQ(group->alpha, 1);
}

TEST(TweenPosition, WritesOnlyTheChosenAxesOfTheAnchoredOrLocalPosition) {
  Fixture f;
  auto* ui = f.engine().CreateGameObject("ui");
  auto* rect = ui->AddComponent<RectTransform>();
  auto* onRect = ui->AddComponent<TweenPosition>();
  // Even with z switched on, the 99 must go nowhere: the anchored position has two components, and
  // the local z is checked to stay 0.
  onRect->z = true;
  onRect->valueIn = {10, 20, 99};
  onRect->timeIn = 0.5f;

  auto* plain = f.engine().CreateGameObject("plain");
  plain->transform()->SetLocalPosition({3, 0, 7});
  auto* onlyY = plain->AddComponent<TweenPosition>();
  // The values of 100 and -100 on the unused axes are there to be noticed: a write in either
  // direction would replace the 3 or the 7.
  onlyY->x = onlyY->z = false;
  onlyY->valueIn = {100, 4, 100};
  onlyY->valueOut = {-100, 0, -100};
  onlyY->timeIn = 1;

  f.Step(1, kQuarter);
  onRect->In();
  onlyY->In();
  // The axes are checked after each frame, so a write in the middle of the move is caught even if
  // a later one restored the position.
  for (int i = 0; i < 4; ++i) {
    f.Step(1, kQuarter);
    EXPECT_EQ(plain->transform()->localPosition().x, 3);
    EXPECT_EQ(plain->transform()->localPosition().z, 7);
  }
  EXPECT_EQ(rect->anchoredPosition, (Vector2{10, 20}));
  EXPECT_EQ(ui->transform()->localPosition().z, 0);
  EXPECT_FLOAT_EQ(plain->transform()->localPosition().y, 4);
}

TEST(TweenPosition, RelativeValuesAreOffsetsFromTheOriginCapturedOnce) {
  Fixture f;
  auto* go = f.engine().CreateGameObject("o");
  go->transform()->SetLocalPosition({5, 0, 0});
  auto* t = go->AddComponent<TweenPosition>();
  t->relative = true;
  t->valueIn = {1, 2, 0};
  t->startState = true;
  f.Step(1, kQuarter);
  EXPECT_EQ(go->transform()->localPosition(), (Vector3{6, 2, 0}));
  // The origin (5, 0, 0) plus (1, 2, 0) gives (6, 2, 0). If the origin were captured again here,
  // the forced state would land on (51, 52, 50).
  go->transform()->SetLocalPosition({50, 50, 50});  // moved by someone else: not the origin
  t->ForceSetState(true);
  EXPECT_EQ(go->transform()->localPosition(), (Vector3{6, 2, 0}));
}

TEST(TweenPosition, AStateWriteBeforeStartKeepsThatMovesSide) {
  Fixture f;
  auto* go = f.engine().CreateGameObject("o");
  auto* t = go->AddComponent<TweenPosition>();
  t->valueIn = {4, 0, 0};
  t->valueOut = {-4, 0, 0};
  t->startState = false;
  // The start state alone would place the object at -4. The earlier SetState must win, so start
  // may not put its own side over the pending move.
  t->SetState(true);
  f.Step(1, kQuarter);  // start: nothing; the zero-time move lands
  EXPECT_TRUE(t->State());
  EXPECT_EQ(go->transform()->localPosition().x, 4);
}

TEST(TweenScale, DefaultsGiveAnInScaleOfOneOneZeroAndTheOutSideAtWake) {
  Fixture f;
  auto* go = f.engine().CreateGameObject("o");
  auto* t = go->AddComponent<TweenScale>();
  EXPECT_EQ(go->transform()->localScale(), Vector3::Zero());  // applied at wake
  // No step came before the check above, because adding the component to an active object wakes it
  // within the call. One frame is then enough for the default move in.
  t->In();
  f.Step(1, kQuarter);
  EXPECT_EQ(go->transform()->localScale(), (Vector3{1, 1, 0}));
}

TEST(TweenRotation, AnExternalSourceTimesOnlyTheDirectionItIsSetFor) {
  Fixture f;
  auto* go = f.engine().CreateGameObject("o");
  auto* t = go->AddComponent<TweenRotation>();
  t->startState = false;
  t->valueIn = {0, 90, 0};
  t->timeIn = 0.5f;
  t->timeOut = 0.25f;
  t->easeIn = t->easeOut = Ease::Linear;
  // The move in keeps its own half second and reaches 90 in two frames. The move out takes one
  // second from this source, so two frames leave it at 45, where `timeOut` of 0.25 would already
  // have given 0.
  t->externalTimeOut = [] { return 1.0f; };
  f.Step(1, kQuarter);
  t->In();
  f.Step(2, kQuarter);
  EXPECT_NEAR(go->transform()->localEulerAngles().y, 90, 1e-3f);
  t->Out();
  f.Step(2, kQuarter);
  EXPECT_NEAR(go->transform()->localEulerAngles().y, 45, 1e-3f);
  f.Step(2, kQuarter);
  EXPECT_NEAR(go->transform()->localEulerAngles().y, 0, 1e-3f);
}

TEST(TweenAudioVolume, MultiplierAndRelativeWorkFromTheFirstAppliedVolume) {
  struct Case {
    bool relative, multiplier;
    float in, out;
  };
  // From a volume of 0.5 and default values of 2 in and 1 out, multiplying gives 1.0 and 0.5, and
  // adding gives 2.5 and 1.5. The middle case sets both flags and expects the sums, so relative
  // takes precedence over the multiplier.
  for (Case c : {Case{false, true, 1.0f, 0.5f}, Case{true, true, 2.5f, 1.5f}, Case{true, false, 2.5f, 1.5f}}) {
    SCOPED_TRACE(std::to_string(c.relative) + std::to_string(c.multiplier));
    Fixture f;
    auto* go = f.engine().CreateGameObject("o");
    auto* source = go->AddComponent<AudioSource>();
    source->volume = 0.5f;
    auto* t = go->AddComponent<TweenAudioVolume>();
    t->relative = c.relative;
    t->multiplier = c.multiplier;
    f.Step(1, kQuarter);  // start: out side (1)
    EXPECT_FLOAT_EQ(source->volume, c.out);
    // The volume now differs from 0.5 in the relative cases. Taking it as a new base would give
    // 1.5 + 2 = 3.5 instead of 2.5.
    t->In();
    f.Step(1, kQuarter);
    EXPECT_FLOAT_EQ(source->volume, c.in);
  }
}

TEST(TweenOutlineWidth, DefaultsEnableWidenThenNarrowAndDisable) {
  Fixture f;
  auto* go = f.engine().CreateGameObject("o");
  auto* outline = go->AddComponent<Outline>();
  // The outline starts disabled so that the check right after In, before any frame, proves that
  // the call itself enables it.
  outline->SetEnabled(false);
  auto* t = go->AddComponent<TweenOutlineWidth>();
  t->timeIn = t->timeOut = 0.5f;
  f.Step(1, kQuarter);
  EXPECT_EQ(outline->OutlineWidth, 0);
  t->In();
  EXPECT_TRUE(outline->enabled());
  f.Step(2, kQuarter);
  EXPECT_EQ(outline->OutlineWidth, 1);
  t->Out();
  // Halfway through the half-second move the outline has to stay enabled, or the narrowing would
  // not be seen. It is disabled only with the frame that completes the move.
  f.Step(1, kQuarter);
  EXPECT_TRUE(outline->enabled());
  f.Step(1, kQuarter);
  EXPECT_EQ(outline->OutlineWidth, 0);
  EXPECT_FALSE(outline->enabled());
}

TEST(TweenMPB, FloatAndVectorKindsWriteTheirOwnBlockAndLeaveTheSharedMaterialAlone) {
  Fixture f;
  auto shared = Material::Create(ShaderKind::Lit, Color::White());
  struct Kind {
    TweenMPB::ValueType type;
    const char* property;
  };
  std::vector<MeshRenderer*> renderers;
  for (Kind k : {Kind{TweenMPB::ValueType::Float, "_Glow"}, Kind{TweenMPB::ValueType::Vector, "_Tint"}}) {
    auto* go = f.engine().CreateGameObject(k.property);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMaterial(shared);
    auto* t = go->AddComponent<TweenMPB>();
    t->valueType = k.type;
    t->valueName = k.property;
    // The float kind uses the first component only, 2. The nines belong to the vector kind, which
    // writes all four as a color.
    t->valueIn = {2, 9, 9, 9};
    t->valueOut = {0.1f, 0.2f, 0.3f, 0.4f};
    t->startState = true;
    renderers.push_back(r);
  }
  f.Step(1, kQuarter);
  EXPECT_EQ(renderers[0]->propertyBlock().GetFloat("_Glow"), 2);
  EXPECT_TRUE(renderers[0]->propertyBlock().colors.empty());
  EXPECT_EQ(renderers[1]->propertyBlock().GetColor("_Tint"), (Color{2, 9, 9, 9}));
  // Only the second renderer is forced to its out value, and the first must not gain a `_Tint`
  // from it.
  renderers[1]->GetComponent<TweenMPB>()->ForceSetState(false);
  EXPECT_EQ(renderers[1]->propertyBlock().GetColor("_Tint"), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_FALSE(renderers[0]->propertyBlock().HasColor("_Tint"));
  EXPECT_TRUE(shared->floats.empty());
  EXPECT_TRUE(shared->colors.empty());
  // Both renderers still hold the same material, and its own value tables are empty, so the values
  // live in the blocks and neither renderer was given a copy.
  EXPECT_EQ(renderers[0]->sharedMaterial, renderers[1]->sharedMaterial);
}

TEST(TweenMaterial, SwitchTwiceReturnsToTheFirstMaterialAndForceInGivesTheInMaterial) {
  Fixture f;
  auto* go = f.engine().CreateGameObject("o");
  auto* r = go->AddComponent<MeshRenderer>();
  auto* t = go->AddComponent<TweenMaterial>();
  t->valueIn = Material::Create(ShaderKind::Lit, Color::White());
  t->valueOut = Material::Create(ShaderKind::Lit, Color::Black());
  f.Step(1, kQuarter);
  EXPECT_EQ(r->sharedMaterial, t->valueIn);
  // The frame above lets start apply the in material. From here on each call swaps the material at
  // once, without another frame.
  t->Switch();
  EXPECT_EQ(r->sharedMaterial, t->valueOut);
  t->Switch();
  EXPECT_EQ(r->sharedMaterial, t->valueIn);
  t->ForceIn();
  EXPECT_TRUE(t->State());
  EXPECT_EQ(r->sharedMaterial, t->valueIn);
  t->ForceOut();
  EXPECT_EQ(r->sharedMaterial, t->valueOut);
}

TEST(TweenColor, DefaultsSnapToGreyThenFadeTextAndImageTogetherToWhite) {
  Fixture f;
  auto* go = f.engine().CreateGameObject("label");
  auto* text = go->AddComponent<Text>();
  auto* image = go->AddComponent<Image>();
  auto* t = go->AddComponent<TweenColor>();
  t->startState = false;
  f.Step(1, kQuarter);
  // The move in begins at the out value, so both targets turn grey within the call, before a frame
  // passes.
  t->In();
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  EXPECT_EQ(text->color, grey);
  EXPECT_EQ(image->color, grey);
  f.Step(2, kQuarter);
  // Half of the default second has passed. OutCubic at 0.5 is 1 - 0.5^3 = 0.875, so the expected
  // channel is 0.5 + 0.5 * 0.875 = 0.9375.
  const float mid = 0.5f + 0.5f * EvaluateEase(Ease::OutCubic, 0.5f);
  EXPECT_NEAR(text->color.r, mid, 1e-5f);
  EXPECT_EQ(text->color, image->color);
  f.Step(2, kQuarter);
  EXPECT_EQ(text->color, Color::White());
  EXPECT_EQ(image->color, Color::White());
}

}  // namespace
}  // namespace member_test
}  // namespace stomp::test
