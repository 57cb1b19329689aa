// Font: a TrueType font read from a file and drawn with stb_truetype. Text is laid out on
// lines split at '\n', one em `pixelSize` pixels tall, and rasterised white with the glyph
// coverage in alpha, so a colour tint is a multiply.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace stomp {

struct TextBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows bottom to top, as textures take them
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Null with the reason in `error` when the file is missing or not a TrueType font.
  static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
  // Same, from the bytes of a font file.
  static std::unique_ptr<Font> FromBytes(std::vector<unsigned char> bytes, std::string& error);

  // Width and height in pixels of `utf8` at `pixelSize`: the widest line, and one line
  // height plus a line skip per extra line. Empty text measures 0 x 0.
  void Measure(const std::string& utf8, int pixelSize, int& width, int& height) const;
  // The text drawn into a bitmap of exactly its measured size (empty for empty text).
  TextBitmap Rasterise(const std::string& utf8, int pixelSize) const;

  // Vertical metrics at `pixelSize`, in pixels.
  float Ascent(int pixelSize) const;
  float LineSkip(int pixelSize) const;

 private:
  Font();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Decodes UTF-8 into code points; malformed sequences become U+FFFD, one per bad byte.
std::vector<char32_t> DecodeUtf8(const std::string& s);

}  // namespace stomp
