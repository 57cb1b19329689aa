// Particles, lines and the draw list the module builds (the null target).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Volume.h"
#include "support/Fixture.h"

namespace stomp {
namespace renderers_test {
namespace {

struct RenderersTest : ::testing::Test {
  // The object is inactive while the component is added and set up, so the system wakes with these
  // settings when SetActive(true) runs. If it were active from the start, playOnAwake would be set
  // too late. With a rate of 0, particles come from bursts or Emit unless a test raises the rate.
  ParticleSystem* Particles(bool playOnAwake = false) {
    GameObject* g = fx.engine().CreateGameObject("Particles");
    g->SetActive(false);
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = playOnAwake;
    ps->main.loop = false;
    ps->main.duration = 1;
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 0;
    g->SetActive(true);
    return ps;
  }
  test::Fixture fx;
};

TEST_F(RenderersTest, ParticleBurstsLifetimeAndStop) {
  ParticleSystem* ps = Particles();
  // Each burst is a time in seconds and a count: 10 particles at the start and 5 more at 0.2 s.
  ps->emission.bursts = {{0.0f, 10}, {0.2f, 5}};
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  fx.Step(1, 0.1f);
  EXPECT_EQ(ps->particleCount(), 10);
  // Now at 0.3 s: the second burst has fired and the first ten, which live 0.5 s, are still there,
  // so 10 + 5 = 15.
  fx.Step(2, 0.1f);
  EXPECT_EQ(ps->particleCount(), 15);
  EXPECT_TRUE(ps->isPlaying());
  // This brings the clock to 1.1 s. The last burst came at about 0.2 s and its particles were gone
  // by about 0.8 s, so nothing is left to keep the system from being stopped.
  fx.Step(8, 0.1f);  // past the duration (no loop) and every particle's lifetime
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(RenderersTest, EmissionOffEmitsNothingAndClearEmpties) {
  ParticleSystem* ps = Particles();
  ps->emission.rateOverTime = 100;
  ps->emission.enabled = false;
  ps->Play();
  fx.Step(10);
  EXPECT_EQ(ps->particleCount(), 0);
  // The system is still playing, so switching emission back on is enough to get particles without
  // another Play().
  ps->emission.enabled = true;
  fx.Step(6);
  EXPECT_GT(ps->particleCount(), 0);
  // Stop() ends emission but keeps the live particles. isPlaying turns false at once, while
  // isStopped waits until the last particle is gone, here through Clear().
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isStopped()) << "live particles finish their lives";
  ps->Clear();
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(RenderersTest, GravityAndColourOverLifetime) {
  ParticleSystem* ps = Particles();
  ps->main.startSpeed = 0;
  ps->main.gravityModifier = 1;
  ps->shape.radius = 0;  // born at the object's position
  // A long life keeps the particle alive through the test and makes the fade easy to work out:
  // after 0.5 s of 10 s, alpha has gone from 1 to 1 - 0.05 = 0.95.
  ps->main.startLifetime = 10;
  ps->colorOverLifetime = {true, Color(1, 1, 1, 1), Color(1, 1, 1, 0)};
  ps->Play();
  // The rate is 0 and there are no bursts, so this is the one particle in the system.
  ps->Emit(1);
  fx.Step(30, 1.0f / 60);
  ASSERT_EQ(ps->particleCount(), 1);
  const auto& p = ps->particles()[0];
  // The exact fall is 0.5 * 9.81 * 0.5 * 0.5 = 1.23. Adding up gravity in steps of 1/60 s can
  // differ from that by about 0.04, which the tolerance of 0.05 allows for.
  EXPECT_NEAR(p.position.y, -0.5f * 9.81f * 0.25f, 0.05f) << "half a second of gravity";
  EXPECT_NEAR(p.color.a, 0.95f, 0.01f);
}

TEST_F(RenderersTest, PlayOnAwakeStartsByItself) {
  ParticleSystem* ps = Particles(true);
  // No frame has been stepped yet: switching the object on is what starts the system.
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(RenderersTest, LineRendererPointsInLocalOrWorldSpace) {
  GameObject* g = fx.engine().CreateGameObject("Line");
  g->transform()->SetPosition({10, 0, 0});
  auto* lr = g->AddComponent<LineRenderer>();
  lr->SetPositionCount(2);
  lr->SetPosition(0, {0, 0, 0});
  lr->SetPosition(1, {1, 0, 0});
  // With two positions the valid indices are 0 and 1. Index 2 is logged and dropped; it does not
  // make the line longer.
  lr->SetPosition(2, {5, 5, 5});
  EXPECT_TRUE(std::any_of(Log::Lines().begin(), Log::Lines().end(), [](const auto& l) {
    return l.text.find("index 2 is outside 0..1") != std::string::npos;
  })) << "an index past the end is reported";
  EXPECT_EQ(lr->positionCount(), 2);
  // In world space, the default, positions are used as given and the object's place at x = 10
  // plays no part. In local space the same point becomes 10 + 1 = 11.
  EXPECT_EQ(lr->WorldPositions()[1], Vector3(1, 0, 0));
  lr->useWorldSpace = false;
  EXPECT_EQ(lr->WorldPositions()[1], Vector3(11, 0, 0));
  lr->widthMultiplier = 2;
  // The multiplier scales both widths: 0.5 * 2 = 1, which is 0.5 to each side of the line.
  lr->startWidth = lr->endWidth = 0.5f;
  Bounds b = lr->bounds();
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f) << "half the width on each side";
}

TEST_F(RenderersTest, DrawListInstancesMeshesSharingAMaterial) {
  fx.engine().CreateGameObject("Camera")->AddComponent<Camera>();
  auto grey = Material::Create(ShaderKind::Lit, Color(0.5f, 0.5f, 0.5f, 1));
  for (int i = 0; i < 5; ++i) {
    GameObject* g = fx.engine().CreateGameObject("Box");
    g->transform()->SetPosition({static_cast<float>(i) - 2, 0, 10});
    g->AddComponent<MeshRenderer>()->sharedMaterial = grey;
  }
  // It shares the boxes' mesh and material, so it would be a sixth instance in their batch if
  // culling did not remove it.
  GameObject* off = fx.engine().CreateGameObject("Behind");
  off->transform()->SetPosition({0, 0, -10});
  off->AddComponent<MeshRenderer>()->sharedMaterial = grey;
  GameObject* ball = fx.engine().CreateGameObject("Ball");
  ball->transform()->SetPosition({0, 2, 10});
  // A different mesh cannot join the boxes' batch, so the ball makes the second one. Visible in
  // all: 5 boxes + 1 ball = 6.
  ball->AddComponent<MeshRenderer>()->mesh = MeshKind::Sphere;
  fx.Step();
  const DrawList& list = fx.engine().GetModule<RenderModule>().lastDrawList();
  ASSERT_EQ(list.passes.size(), 1u);
  ASSERT_EQ(list.passes[0].batches.size(), 2u) << "one batch per mesh and material";
  EXPECT_EQ(list.passes[0].batches[0].instances.size(), 5u) << "culled boxes are left out";
  EXPECT_EQ(list.visibleRenderers, 6u);
}

// Determinant of the upper 3x3 part, which is the signed volume that the matrix gives a unit cube;
// translation has no effect. Rotation keeps it, so a box scaled by 12, 0.1 and 105 gives 126.
float Det3(const Matrix4x4& m) {
  const auto& a = m.m;
  return a[0][0] * (a[1][1] * a[2][2] - a[2][1] * a[1][2]) - a[1][0] * (a[0][1] * a[2][2] - a[2][1] * a[0][2]) +
         a[2][0] * (a[0][1] * a[1][2] - a[1][1] * a[0][2]);
}

TEST(SliceLongBoxesTest, LongBoxesBecomeSlicesThatFillThemExactly) {
  struct Case {
    Vector3 scale;
    size_t slices;  // 0: nothing to slice
  };
  // A side is cut when it is longer than 24, into the fewest equal pieces of at most 8. For 105
  // that is 105 / 8 = 13.1, so 14 pieces; for 80 it is 10. A side of 12 stays whole although it is
  // over 8, and so does one of exactly 24.
  const Case cases[] = {
      {{12, 0.1f, 105}, 14},       // a road: cut along its length only
      {{80, 0.1f, 105}, 10 * 14},  // a lawn: both long sides
      {{3, 0.2f, 24}, 0},          // at the limit: whole
      {{10, 22, 8}, 0},            // a building
  };
  const Quaternion turn = Quaternion::Euler(0, 35, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "box " << c.scale.x << " x " << c.scale.y << " x " << c.scale.z);
    // The box is turned and moved away from the origin, so slices cut along world axes would stick
    // out of it and fail the corner check.
    const MeshInstance box{Matrix4x4::TRS({3, -0.05f, 27.5f}, turn, c.scale), Color(0.3f, 0.3f, 0.3f, 1)};
    std::vector<MeshInstance> out{box};  // what is there stays
    const bool sliced = SliceLongBoxes({box}, 24, 8, out);
    EXPECT_EQ(sliced, c.slices > 0);
    ASSERT_EQ(out.size(), 1 + c.slices);
    if (!sliced) continue;
    // Takes world points back into the box's own space, where the box is the unit cube and each
    // coordinate runs from -0.5 to 0.5.
    const Matrix4x4 toBox = box.model.Inverse();
    float volume = 0;
    for (size_t i = 1; i < out.size(); ++i) {
      EXPECT_EQ(out[i].color, box.color);
      volume += std::fabs(Det3(out[i].model));
      for (int corner = 0; corner < 8; ++corner) {
        // The three bits of `corner` choose the sign on x, y and z: corner 5 is binary 101, so
        // (0.5, -0.5, 0.5).
        const Vector3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
        const Vector3 p = toBox.MultiplyPoint3x4(out[i].model.MultiplyPoint3x4(local));
        for (float v : {p.x, p.y, p.z}) EXPECT_LE(std::fabs(v), 0.5f + 1e-4f) << "slice " << i << " leaves the box";
      }
    }
    // Inside the box and as much of it as the box itself: the slices tile it.
    EXPECT_NEAR(volume, std::fabs(Det3(box.model)), 1e-3f * std::fabs(Det3(box.model)));
  }
}

TEST_F(RenderersTest, DrawListPutsOpaqueFirstThenTransparentBackToFront) {
  fx.engine().CreateGameObject("Camera")->AddComponent<Camera>();
  auto glass = Material::Create(ShaderKind::Transparent, Color(1, 1, 1, 0.5f));
  auto red = Material::Create(ShaderKind::Lit, Color(1, 0, 0, 1));
  auto blue = Material::Create(ShaderKind::Unlit, Color(0, 0, 1, 1));
  // Made in an order that is neither near-to-far nor far-to-near.
  const struct {
    const char* name;
    float z;
    AssetRef<Material> material;
  } things[] = {
      {"GlassMid", 10, glass}, {"RedFar", 30, red},     {"GlassNear", 5, glass},
      {"BlueNear", 4, blue},   {"GlassFar", 20, glass}, {"RedNear", 6, red},
  };
  // The things all lie on the camera's axis and differ just in z, so z is their distance.
  for (const auto& t : things) {
    GameObject* g = fx.engine().CreateGameObject(t.name);
    g->transform()->SetPosition({0, 0, t.z});
    g->AddComponent<MeshRenderer>()->sharedMaterial = t.material;
  }
  // Puts one number per batch into a list: minus the distance for a transparent batch, the
  // instance count for an opaque one. It reads the module's latest draw list, so a call has to
  // follow the Step() whose order is wanted.
  auto order = [&] {
    std::vector<float> zs;
    for (const MeshBatch& b : fx.engine().GetModule<RenderModule>().lastDrawList().passes.at(0).batches)
      zs.push_back(b.transparent ? -b.instances.at(0).model.MultiplyPoint3x4({0, 0, 0}).z
                                 : static_cast<float>(b.instances.size()));
    return zs;
  };
  fx.Step();
  const auto& batches = fx.engine().GetModule<RenderModule>().lastDrawList().passes.at(0).batches;
  ASSERT_EQ(batches.size(), 5u) << "two opaque batches, one per transparent mesh";
  EXPECT_FALSE(batches[0].transparent);
  EXPECT_FALSE(batches[1].transparent);
  // Opaque: one batch per material (sizes 2 and 1); transparent: negated distances, rising.
  std::vector<float> zs = order();
  EXPECT_EQ(zs[2], -20.0f);
  EXPECT_EQ(zs[3], -10.0f);
  EXPECT_EQ(zs[4], -5.0f);
  // The two opaque batches may come in either order, so their sizes are checked as a sum: 2 red +
  // 1 blue = 3.
  EXPECT_EQ(zs[0] + zs[1], 3.0f);

  // The order follows the objects as they move, frame after frame.
  fx.engine().Find("GlassNear")->transform()->SetPosition({0, 0, 25});
  fx.Step();
  // GlassNear is now the farthest at 25, so the order becomes 25, 20, 10.
  zs = order();
  EXPECT_EQ(zs[2], -25.0f);
  EXPECT_EQ(zs[3], -20.0f);
  EXPECT_EQ(zs[4], -10.0f);
}

TEST_F(RenderersTest, VolumesBlendTheirEffectByWeight) {
  fx.engine().CreateGameObject("Camera")->AddComponent<Camera>();
  auto* v = fx.engine().CreateGameObject("Volume")->AddComponent<Volume>();
  v->profile.vignetteIntensity = 0.8f;
  v->weight = 0.5f;
  fx.Step();
  const DrawList& list = fx.engine().GetModule<RenderModule>().lastDrawList();
  // The weight scales the effect: 0.8 * 0.5 = 0.4. At weight 0 nothing remains and the post
  // effects count as inactive.
  EXPECT_NEAR(list.post.vignette, 0.4f, 1e-5f);
  v->weight = 0;
  fx.Step();
  EXPECT_FALSE(fx.engine().GetModule<RenderModule>().lastDrawList().post.active());
}

}  // namespace
}  // namespace renderers_test
}  // namespace stomp
