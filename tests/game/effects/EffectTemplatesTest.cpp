/*
 * Clones effect templates from the fixture content into a running engine and steps them in
 * quarter-second frames, checking what they do to nearby objects and when they go away. Each test
 * loads a template, instantiates it and reads the clone's components between steps. Objects
 * expected to vanish are held through Ref, which tests false once its object is destroyed, whereas
 * the raw pointer would dangle.
 */
#include <gtest/gtest.h>

#include "game/effects/FXUtils.h"
#include "platform/data/Dump.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/vcam/CameraModule.h"
#include "support/Fixture.h"

namespace stomp {
namespace effect_templates_test {
namespace {

using test::Fixture;

// A quarter is exact in binary, so summed frame times hit limits such as 0.5 s and 2 s without
// rounding.
constexpr float kDt = 0.25f;

TEST(EffectTemplates, CarBloomPushesNearbyCarsShakesTheCameraAndCleansItselfUp) {
  Fixture f(Fixture::FixturesDir() + "/effects");
  f.LoadScene(0);
  GameObject* car = f.BuildOne(R"({"name": "Car", "layer": "Car", "position": [1.5, 0.6, 0],
      "components": [{"type": "Rigidbody", "mass": 1}, {"type": "BoxCollider"}]})");
  GameObject* person = f.BuildOne(
      R"({"name": "Person", "layer": "Enemy", "position": [-1.5, 0.6, 0],
      "components": [{"type": "Rigidbody", "mass": 1}, {"type": "BoxCollider"}]})");
  f.Step();
  auto tmpl = f.content().LoadTemplate("templates/fx/bloom.json");
  GameObject* bloom = f.engine().Instantiate(Prefab{tmpl, {}}, Vector3(0, 0, 0), Quaternion::Identity());
  ASSERT_NE(bloom, nullptr);
  Ref<GameObject> ref(bloom);
  Ref<GameObject> flash(bloom->transform()->Find("Flash")->gameObject());
  f.Step(1, kDt);
  EXPECT_GT(car->GetComponent<Rigidbody>()->velocity().x, 0.5f);
  // The person stands as far from the centre as the car, 1.5 to the other side, so only the layer
  // can explain why it is not pushed.
  EXPECT_NEAR(person->GetComponent<Rigidbody>()->velocity().x, 0, 1e-4f);
  EXPECT_EQ(f.engine().GetModule<CameraModule>().ImpulseCount(), 1);
  EXPECT_GT(bloom->transform()->Find("Sparks")->gameObject()->GetComponent<ParticleSystem>()->particleCount(), 0);
  EXPECT_LT(flash->GetComponent<Light>()->intensity, 3);

  f.Step(7,
         kDt);  // 2 s: the flash is switched off, the effect lingers for its delay
  EXPECT_FALSE(flash->activeSelf());
  EXPECT_TRUE(ref);
  // Ten frames have now passed, 2.5 s in all, which is past the delay.
  f.Step(2, kDt);
  EXPECT_FALSE(ref);
}

TEST(EffectTemplates, FootprintGrowsFadesAndGoes) {
  Fixture f(Fixture::FixturesDir() + "/effects");
  auto tmpl = f.content().LoadTemplate("templates/fx/footprint.json");
  GameObject* print = f.engine().Instantiate(Prefab{tmpl, {}}, Vector3(0, 0, 4), Quaternion::Identity());
  ASSERT_NE(print, nullptr);
  Ref<GameObject> ref(print);
  auto* sr = print->GetComponent<SpriteRenderer>();
  f.Step(1, kDt);
  EXPECT_FLOAT_EQ(print->transform()->localScale().x,
                  1);                  // one pass of 0.25 s, ending at 1
  EXPECT_FLOAT_EQ(sr->color.a, 0.6f);  // 0.8 x 0.75
  EXPECT_FLOAT_EQ(sr->color.r, 0.2f);
  f.Step(2, kDt);
  // The timer is at 0.75 s, so the sprite's own alpha of 0.8 is scaled by 0.25.
  EXPECT_FLOAT_EQ(sr->color.a, 0.2f);
  f.Step(1, kDt);
  EXPECT_FALSE(ref);
}

TEST(EffectTemplates, TheDumpShowsAnEffectsRunTimeState) {
  Fixture f(Fixture::FixturesDir() + "/effects");
  auto tmpl = f.content().LoadTemplate("templates/fx/footprint.json");
  GameObject* print = f.engine().Instantiate(Prefab{tmpl, {}});
  f.Step(2, kDt);
  Json dump = DumpObject(*print);
  const Json* fx = nullptr;
  for (const Json& c : dump["components"])
    if (c["type"] == "FXUtils") fx = &c;
  ASSERT_NE(fx, nullptr);
  // Two frames of 0.25 s have been counted.
  EXPECT_FLOAT_EQ((*fx)["fields"]["autoDestroyTimer"].get<float>(), 0.5f);
  EXPECT_FLOAT_EQ((*fx)["fields"]["alphaCurveOriginValue"].get<float>(), 0.8f);
  // The scale curve's single pass lasted 0.25 s, and a pass that does not loop clears its own
  // switch when it ends.
  EXPECT_EQ((*fx)["fields"]["enableScaleCurve"], false);
}

}  // namespace
}  // namespace effect_templates_test
}  // namespace stomp
