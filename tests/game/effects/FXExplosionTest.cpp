#include <gtest/gtest.h>

#include <string>

#include "game/effects/FXExplosion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/vcam/CameraModule.h"
#include "support/Fixture.h"

namespace stomp {
namespace {

using test::Fixture;

// Weightless unit boxes around a bomb at the origin that finds the "Car" layer
// (8) within 5 m. Each pushed body has a twin mirrored through the bomb on the
// "Ground" layer, which the test pushes itself with a known strength.
std::string Scene(const std::string& bombExtra) {
  auto box = [](const char* name, const char* layer, const char* pos, const char* extra = "") {
    return std::string(R"({"name": ")") + name + R"(", "layer": ")" + layer + R"(", "position": )" + pos +
           R"(, "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}])" + extra + "}";
  };
  auto twoColliders = [](const char* layer) {
    return std::string(R"(, "children": [{"name": "Part", "layer": ")") + layer +
           R"(", "position": [0, 0, 0.6], "components": [{"type": "BoxCollider", "size": [1, 1, 0.2]}]}])";
  };
  return R"({"objects": [
    {"id": "bomb", "name": "Bomb", "components": [{"type": "FXExplosion", "layerMask": 256, "radius": 5,
      "forceRange": [500, 500], "upward": 1})" +
         bombExtra + "]},\n" + box("Car", "Car", "[2, 0, 0]") + ",\n" + box("CarTwin", "Ground", "[-2, 0, 0]") + ",\n" +
         box("Pair", "Car", "[0, 0, 3]", twoColliders("Car").c_str()) + ",\n" +
         box("PairTwin", "Ground", "[0, 0, -3]", twoColliders("Ground").c_str()) + ",\n" +
         box("Enemy", "Enemy", "[0, 2, 0]") + ",\n" + box("FarCar", "Car", "[7, 0, 0]") + ",\n" +
         R"({"name": "Post", "layer": "Car", "position": [0, -2, 0], "components": [{"type": "BoxCollider"}]}]})";
}

Rigidbody* Body(Fixture& f, const char* name) { return f.engine().Find(name)->GetComponent<Rigidbody>(); }

TEST(FXExplosion, PushesOnlyBodiesInRangeOnTheMaskOncePerColliderWithTheDrawnStrength) {
  Fixture f;
  f.Build(Scene(""));
  f.Step();
  f.engine().Find("Bomb")->GetComponent<FXExplosion>()->Explode();
  const Vector3 centre;
  Body(f, "CarTwin")->AddExplosionForce(500, centre, 5, 1);
  Body(f, "PairTwin")->AddExplosionForce(1000, centre, 5, 1);  // two colliders: pushed twice
  f.Step();

  Vector3 car = Body(f, "Car")->velocity(), carTwin = Body(f, "CarTwin")->velocity();
  EXPECT_GT(car.x, 0.1f);
  EXPECT_NEAR(car.x, -carTwin.x, 1e-4f);
  EXPECT_NEAR(car.y, carTwin.y, 1e-4f);
  Vector3 pair = Body(f, "Pair")->velocity(), pairTwin = Body(f, "PairTwin")->velocity();
  EXPECT_GT(pair.z, 0.1f);
  EXPECT_NEAR(pair.z, -pairTwin.z, 1e-4f);
  EXPECT_EQ(Body(f, "Enemy")->velocity(), Vector3());   // not on the mask
  EXPECT_EQ(Body(f, "FarCar")->velocity(), Vector3());  // outside the sphere
}

TEST(FXExplosion, DrawsItsStrengthFromTheRange) {
  Fixture f;
  f.Build(Scene(R"(, {"type": "ImpulseSource"})"));
  auto* bomb = f.engine().Find("Bomb")->GetComponent<FXExplosion>();
  bomb->forceRange = Vector2(1000, 2000);
  bomb->layerMask = f.engine().GetMask({"Car"});
  f.Step();
  bomb->Explode();
  Body(f, "CarTwin")->AddExplosionForce(1000, Vector3(), 5, 1);
  f.Step();
  float ratio = Body(f, "Car")->velocity().x / -Body(f, "CarTwin")->velocity().x;
  EXPECT_GE(ratio, 1 - 1e-4f);
  EXPECT_LE(ratio, 2 + 1e-4f);
}

TEST(FXExplosion, ShakesTheCameraOnlyThroughAnImpulseSourceOnItsObject) {
  struct Case {
    const char* extra;
    int impulses;
  };
  const Case cases[] = {{"", 0}, {R"(, {"type": "ImpulseSource"})", 1}};
  for (const auto& c : cases) {
    Fixture f;
    f.Build(Scene(c.extra));
    f.engine().Find("Bomb")->GetComponent<FXExplosion>()->Explode();
    EXPECT_EQ(f.engine().GetModule<CameraModule>().ImpulseCount(), c.impulses) << c.extra;
    for (const auto& line : Log::Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  }
}

TEST(FXExplosion, ExplodesOnStartWhenSetAroundItsOffset) {
  Fixture f;
  f.Build(Scene(R"(, {"type": "ImpulseSource"})"));
  auto* bomb = f.engine().Find("Bomb")->GetComponent<FXExplosion>();
  bomb->explodeOnStart = true;
  bomb->offset = Vector3(0, 0, 100);  // the sphere now lies far from every body
  f.Step(2);
  EXPECT_EQ(f.engine().GetModule<CameraModule>().ImpulseCount(), 1);
  EXPECT_EQ(Body(f, "Car")->velocity(), Vector3());
  EXPECT_EQ(Body(f, "Pair")->velocity(), Vector3());
}

}  // namespace
}  // namespace stomp
