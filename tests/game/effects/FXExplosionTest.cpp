/*
 * Sets off a bomb among weightless boxes and compares the resulting velocities with those of
 * mirrored twins that the test pushes itself. The twins sit on a layer outside the bomb's mask, so
 * they receive just the known force, and no formula for the push has to be repeated here. Camera
 * shakes are counted through the camera module. Forces show up as velocity only after a step, so
 * each comparison follows one.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/effects/FXExplosion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/vcam/CameraModule.h"
#include "support/Fixture.h"

namespace stomp {
namespace fxexplosion_test {
namespace {

using test::Fixture;

// Weightless unit boxes around a bomb at the origin that finds the "Car" layer
// (8) within 5 m. Each pushed body has a twin mirrored through the bomb on the
// "Ground" layer, which the test pushes itself with a known strength.
std::string Scene(const std::string& bombExtra) {
  // Built by appending: long chains of operator+ on temporaries trip a false -Warray-bounds
  // in GCC 12.
  auto box = [](std::string& out, const char* name, const char* layer, const char* pos, const std::string& extra) {
    out += R"({"name": ")";
    out += name;
    out += R"(", "layer": ")";
    out += layer;
    out += R"(", "position": )";
    out += pos;
    out += R"(, "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}])";
    out += extra;
    out += "},\n";
  };
  // The child has a collider but no rigidbody, so it counts as part of the parent's body. That
  // gives one body two colliders within the blast.
  auto twoColliders = [](const char* layer) {
    std::string s = R"(, "children": [{"name": "Part", "layer": ")";
    s += layer;
    s += R"(", "position": [0, 0, 0.6], "components": [{"type": "BoxCollider", "size": [1, 1, 0.2]}]}])";
    return s;
  };
  // 256 is 1 << 8, the bit of layer 8. Equal ends of forceRange leave the draw one outcome, 500,
  // so the twins can be pushed with the same strength.
  std::string out = R"({"objects": [
    {"id": "bomb", "name": "Bomb", "components": [{"type": "FXExplosion", "layerMask": 256, "radius": 5,
      "forceRange": [500, 500], "upward": 1})";
  // The bomb's component array is still open here, so extra text must begin with a comma.
  out += bombExtra;
  out += "]},\n";
  box(out, "Car", "Car", "[2, 0, 0]", "");
  box(out, "CarTwin", "Ground", "[-2, 0, 0]", "");
  box(out, "Pair", "Car", "[0, 0, 3]", twoColliders("Car"));
  box(out, "PairTwin", "Ground", "[0, 0, -3]", twoColliders("Ground"));
  box(out, "Enemy", "Enemy", "[0, 2, 0]", "");
  box(out, "FarCar", "Car", "[7, 0, 0]", "");
  // The post is in range and on the mask but has no rigidbody, so the explosion also meets a
  // collider with no body to push.
  out += R"({"name": "Post", "layer": "Car", "position": [0, -2, 0], "components": [{"type": "BoxCollider"}]}]})";
  return out;
}

// The name must belong to an object in the scene, because the result of Find is used unchecked.
Rigidbody* Body(Fixture& f, const char* name) { return f.engine().Find(name)->GetComponent<Rigidbody>(); }

TEST(FXExplosion, PushesOnlyBodiesInRangeOnTheMaskOncePerColliderWithTheDrawnStrength) {
  Fixture f;
  f.Build(Scene(""));
  f.Step();
  f.engine().Find("Bomb")->GetComponent<FXExplosion>()->Explode();
  const Vector3 centre;
  // The twins are pushed before the same step that moves the bomb's targets, so both sides go
  // through identical physics.
  Body(f, "CarTwin")->AddExplosionForce(500, centre, 5, 1);
  Body(f, "PairTwin")->AddExplosionForce(1000, centre, 5, 1);  // two colliders: pushed twice
  f.Step();

  Vector3 car = Body(f, "Car")->velocity(), carTwin = Body(f, "CarTwin")->velocity();
  EXPECT_GT(car.x, 0.1f);
  // Mirroring flips the sideways part of the push and leaves the lift unchanged, hence the minus
  // on x but not on y.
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
  // Velocity grows in proportion to force, so dividing by the twin pushed with 1000 gives the
  // drawn strength in thousands: a draw of 1500 would read 1.5.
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
    // A bomb without an impulse source is a valid setup, so it must not log an error either.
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
  // The counted impulse proves that the explosion took place, so the zero velocities below come
  // from the offset and not from a bomb that never went off.
  EXPECT_EQ(f.engine().GetModule<CameraModule>().ImpulseCount(), 1);
  EXPECT_EQ(Body(f, "Car")->velocity(), Vector3());
  EXPECT_EQ(Body(f, "Pair")->velocity(), Vector3());
}

}  // namespace
}  // namespace fxexplosion_test
}  // namespace stomp
