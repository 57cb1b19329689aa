/*
 * Checks how animation curves and clips are read from JSON, evaluated and written back. Curve
 * tests go through `Read`, which parses the text and hands it to the codec with a made-up file
 * name and path. Tests of bad data expect a `DataError` whose message contains the path of the
 * faulty element.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/data/Codec.h"
#include "platform/scene/Reflect.h"
#include "support/Fixture.h"

namespace stomp {
namespace curve_test {
namespace {

AnimationCurve Read(const std::string& text) {
  AnimationCurve c;
  ReadContext ctx;
  // The file name and the "/curve" prefix serve error messages; no such file is opened.
  ctx.file = "curve.json";
  Codec<AnimationCurve>::Read(c, Json::parse(text), ctx, "/curve");
  return c;
}

TEST(AnimationCurve, HermiteUsesTheTangentsAndBareKeysAreLinear) {
  AnimationCurve flat = Read(R"({"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]})");
  EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);  // 3s^2 - 2s^3: eases in
  // The last two numbers of a key are the incoming and outgoing slope, in that order. Here both
  // inner slopes are 3 and the value at 0.25 is 0.4375; swapped, they would be 0 and give 0.15625
  // as above.
  AnimationCurve steep = Read(R"({"keys": [[0, 0, 0, 3], [1, 1, 3, 0]]})");
  EXPECT_GT(steep.Evaluate(0.25f), 0.25f);
  AnimationCurve bare = Read(R"({"keys": [[0, 0], [1, 1], [3, 0]]})");
  EXPECT_FLOAT_EQ(bare.Evaluate(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(bare.Evaluate(2.0f), 0.5f);
  // No keys evaluate to 0, and a single key holds its value at all times.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0.0f);
  EXPECT_FLOAT_EQ(Read(R"({"keys": [[2, 7]]})").Evaluate(-4), 7.0f);
}

TEST(AnimationCurve, WrapModesBeforeAndAfterTheKeys) {
  struct Case {
    const char* pre;
    const char* post;
    float t;
    float expected;
  };
  // The keys span 0 to 1. `Loop` repeats the span, so 3.5 reads at 0.5, while `PingPong` runs
  // every other pass backwards: 1.25 reads at 0.75, but 2.25 at 0.25.
  const Case cases[] = {
      {"Clamp", "Clamp", 5.0f, 1.0f},   {"Clamp", "Clamp", -5.0f, 0.0f},      {"Clamp", "Loop", 1.25f, 0.25f},
      {"Clamp", "Loop", 3.5f, 0.5f},    {"Clamp", "PingPong", 1.25f, 0.75f},  {"Clamp", "PingPong", 2.25f, 0.25f},
      {"Loop", "Clamp", -0.25f, 0.75f}, {"PingPong", "Clamp", -0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    AnimationCurve curve = Read(std::string(R"({"keys": [[0, 0], [1, 1]], "preWrapMode": ")") + c.pre +
                                R"(", "postWrapMode": ")" + c.post + "\"}");
    EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << c.pre << "/" << c.post << " at " << c.t;
  }
}

TEST(AnimationCurve, BadLevelDataNamesThePlace) {
  struct Case {
    const char* json;
    const char* where;
  };
  // In order: key times that go backwards, a key with three numbers where two or four are
  // accepted, an unknown wrap mode, and a misspelt field.
  const Case cases[] = {
      {R"({"keys": [[1, 0], [0, 1]]})", "/curve/keys/1"},
      {R"({"keys": [[0, 0, 1]]})", "/curve/keys/0"},
      {R"({"keys": [], "postWrapMode": "Bounce"})", "/curve/postWrapMode"},
      {R"({"key": []})", "/curve/key"},
  };
  for (const Case& c : cases) {
    try {
      Read(c.json);
      // Reached only when the bad text was read without an exception.
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
  }
}

TEST(AnimationCurve, WritesWhatItReads) {
  AnimationCurve c = Read(R"({"keys": [[0, 1, 0.5, 2], [2, 3]], "postWrapMode": "PingPong"})");
  WriteContext w;
  AnimationCurve back = Read(Codec<AnimationCurve>::Write(c, w).dump());
  // Compares values, not text, so the written form may differ from the input. The times lie
  // before, between and after the keys, which brings the wrap mode into play.
  for (float t : {-1.0f, 0.3f, 1.7f, 2.5f, 5.0f}) EXPECT_FLOAT_EQ(back.Evaluate(t), c.Evaluate(t));
}

TEST(AnimationClip, UnknownPropertyOrMissingEventNameIsAnError) {
  test::Fixture f(test::Fixture::FixturesDir() + "/anim");
  struct Case {
    const char* json;
    const char* where;
  };
  const Case cases[] = {
      {R"({"curves": [{"path": "", "property": "position.q", "curve": {"keys": []}}]})", "/clip/curves/0/property"},
      {R"({"events": [{"time": 1}]})", "/clip/events/0"},
      {R"({"events": [{"time": 1, "functionName": "F", "argument": [1]}]})", "/clip/events/0/argument"},
  };
  for (const Case& c : cases) {
    AnimationClip clip;
    ReadContext ctx;
    ctx.file = "clip.json";
    try {
      // Reads through the reflected fields of the type, so the error path starts at the "/clip"
      // given here.
      f.content().ReadAssetFields(clip, *TypeRegistry::Get().Find("AnimationClip"), Json::parse(c.json), ctx, "/clip");
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace curve_test
}  // namespace stomp
