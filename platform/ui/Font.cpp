/*
 * Loads a TrueType font and turns UTF-8 text into bitmaps. Load reads the file and passes it to
 * FromBytes, which checks the table directory before stb_truetype parses it. Measure and Rasterise
 * both go through LayOut, which decodes the text and places glyphs with kerning, so a measured
 * size matches the bitmap drawn. Rasterise merges glyph coverage into a top-down buffer, then
 * flips it into white RGBA rows.
 */
#include "platform/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Files.h"

namespace stomp {

namespace {
constexpr size_t kMaxFontFileBytes = 64u << 20;  // a whole CJK face is 20 MiB
}  // namespace

// info keeps a pointer into bytes, so bytes must live as long as info and must not be changed or
// reallocated after stbtt_InitFont.
struct Font::Impl {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  // Read in one piece (byte by byte through a stream is a tenth of a second in a browser).
  std::string text;
  if (!ReadWholeFile(path, kMaxFontFileBytes, text, error)) {
    error = error == "cannot open" ? "cannot open font \"" + path + "\"" : "font \"" + path + "\" " + error;
    return nullptr;
  }
  std::vector<unsigned char> bytes(text.begin(), text.end());
  auto f = FromBytes(std::move(bytes), error);
  if (!f) error = "font \"" + path + "\": " + error;
  return f;
}

// Font files store numbers big-endian; assembling them bytewise works on any host and at any
// alignment.
static uint32_t Be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// A single font (not a collection) whose table directory and tables lie inside the file.
static bool DirectoryFits(const std::vector<unsigned char>& b) {
  if (b.size() < 12) return false;
  const uint32_t tag = Be32(b.data());
  if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */) return false;
  // The 12-byte header holds the table count in bytes 4 and 5, and 16-byte records follow. Even
  // 65535 tables need only 1048572 bytes, so the sum cannot overflow.
  const size_t tables = (size_t{b[4]} << 8) | b[5];
  if (12 + 16 * tables > b.size()) return false;
  for (size_t i = 0; i < tables; ++i) {
    const unsigned char* rec = b.data() + 12 + 16 * i;
    // Offset and length are added in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and
    // pass the check.
    if (uint64_t{Be32(rec + 8)} + Be32(rec + 12) > b.size()) return false;
  }
  return true;
}

std::unique_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, std::string& error) {
  std::unique_ptr<Font> f(new Font());
  Impl& m = *f->impl_;
  m.bytes = std::move(bytes);
  // stb_truetype trusts the tables it is given: check the header and the table directory
  // against the file's size before handing it over.
  if (!DirectoryFits(m.bytes) || !stbtt_InitFont(&m.info, m.bytes.data(), 0)) {
    error = "not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&m.info, &m.ascent, &m.descent, &m.lineGap);
  // Descent is normally negative, below the baseline, so subtracting it adds to the height: 1900 -
  // (-500) = 2400 font units.
  if (m.ascent - m.descent <= 0) {
    error = "the font has no line height";
    return nullptr;
  }
  return f;
}

std::vector<char32_t> DecodeUtf8(const std::string& s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    unsigned char c = p[i];
    // The lead byte's high bits give the length, 0 for a stray continuation byte. C3 A9 has length
    // 2: C3 leaves 3, and (3 << 6) | 0x29 gives U+00E9.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are malformed too.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80, for instance, decodes to 0, below the two-byte minimum of 0x80, and is rejected.
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips just one byte, so a valid character after a broken lead byte survives: E2 41 gives
      // U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

namespace {

// x keeps its fraction, which Rasterise passes on for subpixel placement.
struct Placed {
  int glyph;
  float x;   // pen position on the line
  int line;  // 0 for the first
};

struct Layout {
  std::vector<Placed> glyphs;
  int width = 0, height = 0;
};

}  // namespace

static Layout LayOut(const stbtt_fontinfo& info, float scale, float lineHeight, float lineSkip,
                     const std::string& utf8) {
  Layout out;
  if (utf8.empty()) return out;
  int line = 0, prev = -1;
  float pen = 0, widest = 0;
  for (char32_t cp : DecodeUtf8(utf8)) {
    if (cp == '\r') continue;
    if (cp == '\n') {
      // Clearing prev prevents kerning between the last glyph of one line and the first of the
      // next.
      ++line, pen = 0, prev = -1;
      continue;
    }
    int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    if (prev >= 0) pen += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&info, prev, g));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, g, &advance, &bearing);
    out.glyphs.push_back({g, pen, line});
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, g, scale, scale, pen - std::floor(pen), 0, &x0, &y0, &x1, &y1);
    // Takes the further of the pen's advance and the ink's right edge, so an overhanging glyph is
    // not cut: pen 10.4 with advance 5.2 reaches 15.6, but ink ending at 10 + 7 makes the width
    // 17.
    widest = std::max({widest, pen + scale * static_cast<float>(advance), std::floor(pen) + static_cast<float>(x1)});
    pen += scale * static_cast<float>(advance);
    prev = g;
  }
  out.width = static_cast<int>(std::ceil(widest));
  // A trailing newline still counts as a line: with height 24 and skip 26, "a\n" is 50 pixels
  // tall.
  out.height = static_cast<int>(std::ceil(lineHeight + lineSkip * static_cast<float>(line)));
  return out;
}

float Font::Ascent(int pixelSize) const {
  return stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize)) *
         static_cast<float>(impl_->ascent);
}

float Font::LineSkip(int pixelSize) const {
  return stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize)) *
         static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap);
}

void Font::Measure(const std::string& utf8, int pixelSize, int& width, int& height) const {
  const Impl& m = *impl_;
  float scale = stbtt_ScaleForMappingEmToPixels(&m.info, static_cast<float>(std::max(pixelSize, 1)));
  Layout l =
      LayOut(m.info, scale, scale * static_cast<float>(m.ascent - m.descent), LineSkip(std::max(pixelSize, 1)), utf8);
  width = l.width, height = l.height;
}

TextBitmap Font::Rasterise(const std::string& utf8, int pixelSize) const {
  const Impl& m = *impl_;
  // Raised to 1 just as in Measure, so both lay out the same text at the same size.
  pixelSize = std::max(pixelSize, 1);
  float scale = stbtt_ScaleForMappingEmToPixels(&m.info, static_cast<float>(pixelSize));
  float skip = LineSkip(pixelSize);
  Layout l = LayOut(m.info, scale, scale * static_cast<float>(m.ascent - m.descent), skip, utf8);
  TextBitmap out;
  if (l.width <= 0 || l.height <= 0) return out;
  const int w = l.width, h = l.height;
  std::vector<uint8_t> cover(static_cast<size_t>(w) * h, 0);  // rows top to bottom
  std::vector<unsigned char> glyph;
  const float ascent = Ascent(pixelSize);
  for (const Placed& p : l.glyphs) {
    float frac = p.x - std::floor(p.x);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&m.info, p.glyph, scale, scale, frac, 0, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    if (gw <= 0 || gh <= 0) continue;
    glyph.assign(static_cast<size_t>(gw) * gh, 0);
    stbtt_MakeGlyphBitmapSubpixel(&m.info, glyph.data(), gw, gh, gw, scale, scale, frac, 0, p.glyph);
    const int ox = static_cast<int>(std::floor(p.x)) + x0;
    const int oy = static_cast<int>(std::lround(ascent + skip * static_cast<float>(p.line))) + y0;
    for (int y = 0; y < gh; ++y) {
      const int ty = oy + y;
      if (ty < 0 || ty >= h) continue;
      for (int x = 0; x < gw; ++x) {
        const int tx = ox + x;
        // A glyph may reach left of its pen position, so ink at the start of a line can fall at
        // negative columns and is cropped.
        if (tx < 0 || tx >= w) continue;
        uint8_t& dst = cover[static_cast<size_t>(ty) * w + tx];
        // Where glyph boxes overlap, the stronger coverage wins; plain assignment would let a
        // later glyph's empty pixels erase its neighbour.
        dst = std::max(dst, glyph[static_cast<size_t>(y) * gw + x]);
      }
    }
  }
  out.width = w, out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // Output row 0 is the bottom one, so it reads the last coverage row.
    const uint8_t* src = cover.data() + static_cast<size_t>(h - 1 - y) * w;
    uint8_t* dst = out.rgba.data() + static_cast<size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x) dst[4 * x] = dst[4 * x + 1] = dst[4 * x + 2] = 255, dst[4 * x + 3] = src[x];
  }
  return out;
}

}  // namespace stomp
