/*
 * Runs the scale and alpha curves of FXUtils on small objects and compares the values after each
 * quarter-second frame. The scale curve drives the transform, while the alpha curve drives a
 * light's intensity or the alpha of a sprite or image, optionally multiplied by a value read at
 * the start. The curves cover one pass over their duration and then either wrap or end. Some tests
 * stop game time or call Start directly to see the first value alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/effects/FXUtils.h"
#include "platform/render/Light.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "support/Fixture.h"

namespace stomp {
namespace fxutils_curve_test {
namespace {

using test::Fixture;

constexpr float kDt = 0.25f;

// The fourth frame brings the timer to 1 s, the end of the pass. Without a loop the curve gives
// its last value, 2, and stays there; with one the timer returns to 0 and gives 1.
TEST(FXUtilsCurve, ScaleCurveLoopsOrEndsOnItsLastValue) {
  struct Case {
    bool loop;
    std::vector<float> scales;  // after each frame of 0.25 s; one pass lasts 1 s
  };
  const Case cases[] = {
      {false, {1.25f, 1.5f, 1.75f, 2.0f, 2.0f, 2.0f}},
      {true, {1.25f, 1.5f, 1.75f, 1.0f, 1.25f, 1.5f}},  // the wrapping frame shows the value at 0
  };
  for (const auto& c : cases) {
    Fixture f;
    GameObject* fx = f.BuildOne(R"({"name": "Pulse", "components": [{"type": "FXUtils",
        "enableScaleCurve": true, "scaleCurveDuration": 1, "scaleCurve": {"keys": [[0, 1], [1, 2]]},
        "scaleCurveLoop": )" + std::string(c.loop ? "true" : "false") +
                                "}]}");
    for (size_t i = 0; i < c.scales.size(); ++i) {
      f.Step(1, kDt);
      Vector3 s = fx->transform()->localScale();
      EXPECT_FLOAT_EQ(s.x, c.scales[i]) << "loop " << c.loop << " frame " << i;
      EXPECT_EQ(s.x, s.y);
      EXPECT_EQ(s.x, s.z);
    }
    // A finished pass clears the switch, while a looping curve keeps it set.
    EXPECT_EQ(fx->GetComponent<FXUtils>()->enableScaleCurve, c.loop);
  }
}

TEST(FXUtilsCurve, RandomStartReadsTheCurveAtTheRawTimerFirst) {
  Fixture f;
  // The keys run to 4, the same as the duration, so the two ways of reading differ: a timer of 0.8
  // gives 0.8 when read raw, but 0.2 when divided by the duration.
  GameObject* fx = f.BuildOne(R"({"name": "Pulse", "components": [{"type": "FXUtils",
      "enableScaleCurve": true, "scaleCurveDuration": 4, "scaleCurveRandomStartPos": true,
      "scaleCurve": {"keys": [[0, 0], [4, 4]]}}]})");
  auto* u = fx->GetComponent<FXUtils>();
  u->Start();
  float r = u->scaleCurveTimer;
  EXPECT_GT(r, 0);
  EXPECT_LE(r, 1);
  EXPECT_FLOAT_EQ(fx->transform()->localScale().x, r);  // not r / 4
  f.Step(1, kDt);
  // From the first frame on the timer is divided by the duration. The check uses the live timer,
  // so it holds for whatever start was drawn.
  EXPECT_FLOAT_EQ(fx->transform()->localScale().x, u->scaleCurveTimer / 4);
}

// A fade object: a light of intensity 2 under a curve falling from 1 to 0 over one second.
GameObject* BuildLightFade(Fixture& f, bool multiplier, const char* extra = "") {
  // Extra components go in front of the light, so they are listed before it; the text must end
  // with a comma.
  return f.BuildOne(std::string(R"({"name": "Glow", "components": [)") + extra +
                    R"({"type": "Light", "intensity": 2},
      {"type": "FXUtils", "enableAlphaCurve": true, "alphaCurveDuration": 1, "alphaCurveLoop": false,
       "alphaCurve": {"keys": [[0, 1], [1, 0]]}, "alphaCurveMutiplier": )" +
                    (multiplier ? "true" : "false") + "}]}");
}

TEST(FXUtilsCurve, LightFadesWithAndWithoutTheMultiplier) {
  struct Case {
    bool multiplier;
    std::vector<float> intensities;  // after each frame of 0.25 s
  };
  // After 0.25 s the curve is at 0.75. With the multiplier the light shows 2 x 0.75 = 1.5, without
  // it the curve value itself. After the pass it stays at 0.
  const Case cases[] = {
      {true, {1.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
      {false, {0.75f, 0.5f, 0.25f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    Fixture f;
    GameObject* fx = BuildLightFade(f, c.multiplier);
    auto* light = fx->GetComponent<Light>();
    for (size_t i = 0; i < c.intensities.size(); ++i) {
      f.Step(1, kDt);
      EXPECT_FLOAT_EQ(light->intensity, c.intensities[i]) << "multiplier " << c.multiplier << " frame " << i;
    }
    EXPECT_FALSE(fx->GetComponent<FXUtils>()->enableAlphaCurve);
  }
}

TEST(FXUtilsCurve, StartAppliesTheCurveAtZero) {
  Fixture f;
  GameObject* fx = f.BuildOne(R"({"name": "Glow", "components": [{"type": "Light", "intensity": 2},
      {"type": "FXUtils", "enableAlphaCurve": true, "alphaCurveDuration": 1,
       "alphaCurve": {"keys": [[0, 0.25], [1, 1]]}}]})");
  Time::setTimeScale(0);  // frames without game time: only the start changes anything
  f.Step(2, kDt);
  // The time scale is shared by the whole process, so it is put back for the tests that follow.
  Time::setTimeScale(1);
  // The curve begins at 0.25, and 2 x 0.25 = 0.5.
  EXPECT_FLOAT_EQ(fx->GetComponent<Light>()->intensity, 0.5f);
  // The origin is the intensity read before the curve was applied; taken afterwards it would be
  // 0.5.
  EXPECT_FLOAT_EQ(fx->GetComponent<FXUtils>()->alphaCurveOriginValue, 2);
}

TEST(FXUtilsCurve, SpriteFadeDrivesOnlyAlphaAndFollowsTheRenderersColour) {
  Fixture f;
  GameObject* fx = f.BuildOne(R"({"name": "Mark", "components": [
      {"type": "SpriteRenderer", "color": [1, 0, 0, 0.5]},
      {"type": "FXUtils", "enableAlphaCurve": true, "alphaCurveDuration": 1, "alphaCurveLoop": false,
       "alphaCurve": {"keys": [[0, 1], [1, 0]]}}]})");
  auto* sr = fx->GetComponent<SpriteRenderer>();
  f.Step(1, kDt);
  // The sprite's own alpha of 0.5 times the curve's 0.75.
  EXPECT_FLOAT_EQ(sr->color.a, 0.375f);
  // Green is changed in the middle of the fade. A fade that wrote back a colour saved at the start
  // would undo it.
  sr->color.g = 0.7f;
  f.Step(1, kDt);
  EXPECT_EQ(sr->color.r, 1);
  EXPECT_FLOAT_EQ(sr->color.g, 0.7f);
  EXPECT_FLOAT_EQ(sr->color.a, 0.25f);
}

TEST(FXUtilsCurve, TargetsShareTheOriginValueFoundLast) {
  Fixture f;
  GameObject* fx = BuildLightFade(f, true, R"({"type": "Image", "color": [1, 1, 1, 0.5]},)");
  auto* img = fx->GetComponent<Image>();
  f.Step(1, kDt);
  // The light's intensity, found after the image, is the origin for both.
  EXPECT_FLOAT_EQ(img->color.a, 1.5f);
  EXPECT_FLOAT_EQ(fx->GetComponent<Light>()->intensity, 1.5f);
}

TEST(FXUtilsCurve, LoopingFadeRestartsAndAFadeTargetDestroyedMeanwhileIsSkipped) {
  Fixture f;
  GameObject* fx = f.BuildOne(R"({"name": "Glow", "components": [
      {"type": "SpriteRenderer", "color": [1, 1, 1, 1]}, {"type": "Light", "intensity": 1},
      {"type": "FXUtils", "enableAlphaCurve": true, "alphaCurveDuration": 1,
       "alphaCurve": {"keys": [[0, 1], [1, 0]]}}]})");
  f.Step(2, kDt);
  // The sprite goes away while the fade still refers to it, so the next frames must pass over the
  // emptied reference and keep driving the light.
  f.engine().Destroy(fx->GetComponent<SpriteRenderer>());
  f.Step(2, kDt);  // the wrap: back to the value at 0
  auto* u = fx->GetComponent<FXUtils>();
  EXPECT_FALSE(u->alphaCurve_SpriteRenderer);
  EXPECT_TRUE(u->enableAlphaCurve);
  EXPECT_FLOAT_EQ(fx->GetComponent<Light>()->intensity, 1.0f);
  f.Step(1, kDt);
  EXPECT_FLOAT_EQ(fx->GetComponent<Light>()->intensity, 0.75f);
}

TEST(FXUtilsCurve, APassWithoutLengthShowsTheCurvesEndInsteadOfNaN) {
  Fixture f;
  // The data sets no duration for either curve. The curves are expected at their ends: scale 3,
  // and intensity 2 x 0.5 = 1.
  GameObject* fx = f.BuildOne(R"({"name": "Pulse", "components": [{"type": "Light", "intensity": 2},
      {"type": "FXUtils", "enableScaleCurve": true, "scaleCurve": {"keys": [[0, 1], [1, 3]]},
       "enableAlphaCurve": true, "alphaCurve": {"keys": [[0, 1], [1, 0.5]]}}]})");
  f.Step(3, kDt);
  EXPECT_FLOAT_EQ(fx->transform()->localScale().x, 3);
  EXPECT_FLOAT_EQ(fx->GetComponent<Light>()->intensity, 1);
}

}  // namespace
}  // namespace fxutils_curve_test
}  // namespace stomp
