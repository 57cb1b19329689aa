// Textures made in code, written to and read from PNG, and loaded from level data.
#include <gtest/gtest.h>

#include "platform/data/Context.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "support/Fixture.h"
#include "support/Scratch.h"

namespace stomp {
namespace texture_test {
namespace {

TEST(TextureTest, PngRoundTripKeepsPixelsAndOrientation) {
  // Width and height differ, so swapped axes would show. The marked pixels sit in opposite
  // corners: a vertical flip would move red from (0, 0) to (0, 1) and fail the check after
  // loading.
  auto t = Texture::Create(3, 2, Color::Black());
  t->SetPixel(0, 0, Color(1, 0, 0, 1));     // bottom-left
  t->SetPixel(2, 1, Color(0, 0, 1, 0.5f));  // top-right
  t->SetPixel(9, 9, Color::White());        // outside: ignored
  std::string file = stomp::test::Scratch() + "/texture_roundtrip.png";
  ASSERT_TRUE(t->SavePNG(file));
  auto back = Texture::LoadPNG(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_EQ(back->GetPixel(0, 0), Color(1, 0, 0, 1));
  // Alpha needs a tolerance because eight bits cannot hold 0.5 exactly: 127/255 is about 0.498 and
  // 128/255 about 0.502.
  EXPECT_NEAR(back->GetPixel(2, 1).a, 0.5f, 0.01f);
  EXPECT_EQ(back->GetPixel(1, 0), Color::Black());
}

TEST(TextureTest, MissingFileIsAnEmptyResultWithALogLine) {
  Log::SetEcho(false);
  // Emptied first, so the count of 1 below covers this load alone.
  Log::Clear();
  EXPECT_FALSE(Texture::LoadPNG("/nonexistent/none.png"));
  EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST(TextureTest, LevelDataPathsStayInsideTheDataFolder) {
  test::Fixture fx;
  // The last path starts with an ordinary folder but climbs twice, ending one level above its
  // start, so a look at the first characters would miss it.
  for (const char* path : {"../outside.png", "/etc/passwd", "art/../../x.png"}) {
    std::string json = std::string(R"({"name": "Box", "components": [{"type": "MeshRenderer",
        "sharedMaterial": {"mainTexture": {"file": ")") +
                       path + R"("}}}]})";
    EXPECT_THROW(fx.BuildOne(json), DataError) << path;
  }
}

}  // namespace
}  // namespace texture_test
}  // namespace stomp
