// The interface font: UTF-8 decoding, text measuring and rasterising, and clear errors for
// a missing or malformed font file.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ui/Font.h"

namespace stomp {
namespace font_test {
namespace {

// The interface face, from the fonts-dejavu-core package the game depends on.
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::unique_ptr<Font> Open() {
  std::string error;
  auto f = Font::Load(kFont, error);
  EXPECT_TRUE(f) << error;
  return f;
}

// Sum of the alpha channel of a bitmap's columns in [x0, x1).
long Coverage(const TextBitmap& b, int x0, int x1) {
  long sum = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = x0; x < x1; ++x) sum += b.rgba[(static_cast<size_t>(y) * b.width + x) * 4 + 3];
  return sum;
}

TEST(FontTest, DecodesUtf8AndReplacesMalformedBytes) {
  struct Case {
    const char* name;
    std::string in;
    std::u32string out;
  } cases[] = {
      {"ascii", "Go!", U"Go!"},
      {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", U"\u00E9\u20AC"},
      {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
      {"lone continuation", "a\x80z", U"a\uFFFDz"},
      {"truncated at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
      {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"past the last plane", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got = DecodeUtf8(c.in);
    EXPECT_EQ(std::u32string(got.begin(), got.end()), c.out) << c.name;
  }
}

TEST(FontTest, MeasuresLinesAndRasterisesAtThatSize) {
  auto f = Open();
  ASSERT_TRUE(f);
  int w = -1, h = -1;
  f->Measure("", 36, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_TRUE(f->Rasterise("", 36).rgba.empty());

  int w1 = 0, h1 = 0, w2 = 0, h2 = 0, wBig = 0, hBig = 0;
  f->Measure("Tap to play", 36, w1, h1);
  f->Measure("Tap to play\nLevel 1", 36, w2, h2);
  f->Measure("Tap to play", 72, wBig, hBig);
  EXPECT_GT(w1, 100);
  EXPECT_NEAR(h1, 36 * 1.16, 2);  // DejaVu's ascent to descent is about 1.16 em
  EXPECT_EQ(w2, w1);              // the widest line
  EXPECT_NEAR(h2 - h1, f->LineSkip(36), 1.0);
  EXPECT_NEAR(wBig, 2 * w1, 3);
  EXPECT_NEAR(hBig, 2 * h1, 2);

  TextBitmap b = f->Rasterise("Tap to play", 36);
  ASSERT_EQ(b.width, w1);
  ASSERT_EQ(b.height, h1);
  ASSERT_EQ(b.rgba.size(), static_cast<size_t>(w1) * h1 * 4);
  EXPECT_EQ(b.rgba[0], 255);  // white, tinted by the graphic's colour
  EXPECT_GT(Coverage(b, 0, b.width / 4), 0);
  EXPECT_GT(Coverage(b, 3 * b.width / 4, b.width), 0);
  // Rows run bottom to top: the baseline sits in the lower part, so the bottom rows (the
  // descender of 'p', 'y') hold less ink than the middle ones.
  TextBitmap one = f->Rasterise("I", 40);
  long bottom = 0, middle = 0;
  for (int x = 0; x < one.width; ++x) {
    bottom += one.rgba[static_cast<size_t>(x) * 4 + 3];
    middle += one.rgba[(static_cast<size_t>(one.height / 2) * one.width + x) * 4 + 3];
  }
  EXPECT_EQ(bottom, 0);  // 'I' has no descender: the bottom row is empty
  EXPECT_GT(middle, 0);

  TextBitmap blank = f->Rasterise("   ", 36);
  EXPECT_GT(blank.width, 0);
  EXPECT_EQ(Coverage(blank, 0, blank.width), 0);
}

TEST(FontTest, MissingOrMalformedFontIsAnError) {
  std::string error;
  EXPECT_FALSE(Font::Load("/nonexistent/font.ttf", error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
  // A folder where the font should be opens as a stream but has no bytes to read.
  const std::string folder = ::testing::TempDir();
  error.clear();
  EXPECT_FALSE(Font::Load(folder, error));
  EXPECT_NE(error.find(folder), std::string::npos) << error;

  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"empty", {}},
      {"too short", {0, 1, 0, 0}},
      {"not a font", std::vector<unsigned char>(64, 'x')},
      {"header without tables", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(Font::FromBytes(c.bytes, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
}  // namespace font_test
}  // namespace stomp
