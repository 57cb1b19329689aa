/*
 * Compares EvaluateEase with known values at four progress points, then checks how it treats
 * progress outside 0 to 1 and a number that stands for no curve. The curve test walks the kSamples
 * table and first asserts its size, because the loop itself cannot notice a missing row. The last
 * test goes through Codec<Ease>, which turns a name or a stored number from level data into the
 * same enum, and throws DataError for values it does not know.
 */
#include <gtest/gtest.h>

#include "platform/data/Codec.h"
#include "platform/tween/Ease.h"

namespace stomp {
namespace ease_test {
namespace {

struct Sample {
  Ease ease;
  float at25, at50;  // the curve at t = 0.25 and 0.5 (0 at 0 and 1 at 1 for every curve)
};

// Reference values worked out from the curves' closed forms.
const Sample kSamples[] = {
    {Ease::Unset, 0.25f, 0.5f},
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InSine, 0.0761205f, 0.2928932f},
    {Ease::OutSine, 0.3826834f, 0.7071068f},
    {Ease::InOutSine, 0.1464466f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InQuart, 0.00390625f, 0.0625f},
    {Ease::OutQuart, 0.6835938f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},
    {Ease::InQuint, 0.0009766f, 0.03125f},
    {Ease::OutQuint, 0.7626953f, 0.96875f},
    {Ease::InOutQuint, 0.015625f, 0.5f},
    {Ease::InExpo, 0.0055243f, 0.03125f},
    {Ease::OutExpo, 0.8232233f, 0.96875f},
    {Ease::InOutExpo, 0.015625f, 0.5f},
    {Ease::InCirc, 0.0317542f, 0.1339746f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f},
    {Ease::InOutCirc, 0.0669873f, 0.5f},
    {Ease::InElastic, -0.0055243f, -0.015625f},
    {Ease::OutElastic, 0.9116117f, 1.015625f},
    {Ease::InOutElastic, 0.0119694f, 0.5f},
    {Ease::InBack, -0.0641366f, -0.0876975f},
    {Ease::OutBack, 0.8174097f, 1.0876975f},
    {Ease::InOutBack, -0.0996818f, 0.5f},
    {Ease::InBounce, 0.0273438f, 0.234375f},
    {Ease::OutBounce, 0.4726563f, 0.765625f},
    {Ease::InOutBounce, 0.1171875f, 0.5f},
    {Ease::Flash, 0.8535534f, 0.5f},
    {Ease::InFlash, 0.2133883f, 0.25f},
    {Ease::OutFlash, 0.8901650f, 0.75f},
    {Ease::InOutFlash, 0.125f, 0.5f},
};

TEST(Ease, EveryCurveMatchesItsReferenceAtTheSamplePoints) {
  // Ties the table to the enum's stored numbers: the codec test below accepts 35 as InOutFlash and
  // rejects 36, so 0 to 35 makes 36 rows. A new curve needs a row here and new limits there.
  ASSERT_EQ(std::size(kSamples), 36u);
  for (const Sample& s : kSamples) {
    // The loop shares its assertions between curves, so the trace adds the stored number that
    // tells which one failed.
    SCOPED_TRACE(static_cast<int>(s.ease));
    EXPECT_FLOAT_EQ(EvaluateEase(s.ease, 0.0f), 0.0f);
    // The tolerance is absolute because the table is rounded to about seven decimals and some
    // values lie close to zero, such as -0.0055243 for InElastic.
    EXPECT_NEAR(EvaluateEase(s.ease, 0.25f), s.at25, 2e-6f);
    EXPECT_NEAR(EvaluateEase(s.ease, 0.5f), s.at50, 2e-6f);
    EXPECT_EQ(EvaluateEase(s.ease, 1.0f), 1.0f);  // exactly: motions land on their end value
  }
}

TEST(Ease, ProgressOutsideTheUnitRangeIsClamped) {
  EXPECT_EQ(EvaluateEase(Ease::OutCubic, -3.0f), 0.0f);
  EXPECT_EQ(EvaluateEase(Ease::OutCubic, 7.0f), 1.0f);
  // 99 matches no enumerator, and the result is the progress itself, as with Linear.
  EXPECT_FLOAT_EQ(EvaluateEase(static_cast<Ease>(99), 0.3f), 0.3f);
}

TEST(Ease, LevelDataNamesACurveByNameOrByItsStoredNumber) {
  ReadContext ctx;
  ctx.file = "x.json";
  Ease e = Ease::Unset;
  Codec<Ease>::Read(e, Json("InOutBounce"), ctx, "/easeIn");
  EXPECT_EQ(e, Ease::InOutBounce);
  // Stored numbers count from Unset at 0, so 9 is OutCubic. Level data holds these numbers, so
  // reordering the enum would change which curve existing data selects.
  Codec<Ease>::Read(e, Json(9), ctx, "/easeIn");
  EXPECT_EQ(e, Ease::OutCubic);
  Codec<Ease>::Read(e, Json(35), ctx, "/easeIn");
  EXPECT_EQ(e, Ease::InOutFlash);
  // 36 is the first number past the last curve.
  EXPECT_THROW(Codec<Ease>::Read(e, Json(36), ctx, "/easeIn"), DataError);
  EXPECT_THROW(Codec<Ease>::Read(e, Json("Wobble"), ctx, "/easeIn"), DataError);
}

}  // namespace
}  // namespace ease_test
}  // namespace stomp
