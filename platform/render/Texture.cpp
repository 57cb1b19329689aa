/*
 * Keeps an image as rows of four bytes per pixel, bottom row first, and moves it between memory
 * and PNG files. Files hold the top row first, so loading and saving both flip the rows. OnLoaded
 * checks the path, decodes through LoadPNG into a temporary texture and takes over its pixels.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(Texture);

void Texture::Reflect(TypeBuilder<Texture>& r) {
  r.Field("file", &Texture::file);
  r.Field("filterPoint", &Texture::filterPoint);
}

AssetRef<Texture> Texture::Create(int width, int height, Color fill) {
  auto t = std::make_shared<Texture>();
  t->Resize(width, height, fill);
  return t;
}

// Negative sizes become 0 and leave no pixels. The size is set before filling because SetPixel
// checks against it, and Apply runs once at the end, not per pixel.
void Texture::Resize(int width, int height, Color fill) {
  width_ = std::max(0, width), height_ = std::max(0, height);
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, fill);
  Apply();
}

// Adding 0.5 rounds to the nearest byte: 0.5 gives 128, and 1 gives 255.5, cut to 255.
static uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

// Coordinates outside the image are ignored. The size_t cast makes the index arithmetic wide, so
// large images do not overflow int.
void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

AssetRef<Texture> Texture::LoadPNG(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // Size limits first: the header alone may promise gigabytes of pixels.
  std::string bytes, error;
  if (!ReadWholeFile(path, kMaxImageFileBytes, bytes, error)) {
    Log::Error("[render] cannot read image \"" + path + "\": " + error);
    return nullptr;
  }
  auto* buf = reinterpret_cast<const unsigned char*>(bytes.data());
  // The decoder takes an int length, so kMaxImageFileBytes must stay within int range.
  int len = static_cast<int>(bytes.size());
  // If the header cannot be parsed this test is passed over, and the decoding below fails and logs
  // the reason.
  if (stbi_info_from_memory(buf, len, &w, &h, &n) && (w > kMaxImageSide || h > kMaxImageSide)) {
    Log::Error("[render] image \"" + path + "\" is " + std::to_string(w) + "x" + std::to_string(h) +
               " pixels, above the limit of " + std::to_string(kMaxImageSide) + " per side");
    return nullptr;
  }
  // The final 4 asks for four channels whatever the file holds, which the row copy relies on.
  unsigned char* data = stbi_load_from_memory(buf, len, &w, &h, &n, 4);
  if (!data) {
    Log::Error("[render] cannot read image \"" + path + "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->width_ = w, t->height_ = h;
  t->pixels_.resize(static_cast<size_t>(w) * h * 4);
  // Files store the top row first; our rows go bottom to top.
  for (int y = 0; y < h; ++y)
    std::memcpy(&t->pixels_[static_cast<size_t>(y) * w * 4], data + static_cast<size_t>(h - 1 - y) * w * 4,
                static_cast<size_t>(w) * 4);
  stbi_image_free(data);
  return t;
}

bool Texture::SavePNG(const std::string& path) const {
  if (width_ <= 0 || height_ <= 0) return false;
  // For a 4x3 image this points 32 bytes in, at the third row, and the stride of -16 walks back to
  // the first.
  const uint8_t* last = pixels_.data() + static_cast<size_t>(height_ - 1) * width_ * 4;
  // Negative stride writes our bottom-up rows top row first.
  return stbi_write_png(path.c_str(), width_, height_, 4, last, -width_ * 4) != 0;
}

// With no file named, the texture keeps the pixels it has.
void Texture::OnLoaded(AssetLoad& ctx) {
  if (file.empty()) return;
  if (file.front() == '/' || file.find("..") != std::string::npos)
    ctx.Fail("/file", "a path inside the data folder, got \"" + file + "\"");
  // Resolving checks links too: the image itself must lie inside the data folder.
  std::string path = ctx.HasDataFolder() ? ctx.ResolvePath(file, "/file") : "./" + file;
  auto loaded = LoadPNG(path);
  // The lines after this use loaded unchecked and so rely on Fail not returning.
  if (!loaded) ctx.Fail("/file", "a readable PNG image, got \"" + file + "\"");
  width_ = loaded->width_, height_ = loaded->height_;
  pixels_ = std::move(loaded->pixels_);
  Apply();
}

}  // namespace stomp
