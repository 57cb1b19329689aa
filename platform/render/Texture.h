// Texture: RGBA8 pixels, loaded from a PNG (level data: {"file": "art/x.png"}) or made in
// code. The GL back end uploads it on first use and again after Apply().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Asset.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Texture : public Asset {
 public:
  std::string file;  // data-relative PNG path
  bool filterPoint = false;

  static AssetRef<Texture> Create(int width, int height, Color fill = Color::White());
  // Empty result (logged) when the file cannot be read.
  static AssetRef<Texture> LoadPNG(const std::string& path);
  bool SavePNG(const std::string& path) const;

  int width() const { return width_; }
  int height() const { return height_; }
  // Pixel (0, 0) is the bottom-left one, as in GL.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  void Resize(int width, int height, Color fill = Color::Clear());
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& mutablePixels() { return pixels_; }
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }

  void OnLoaded(AssetLoad& ctx) override;
  static void Reflect(TypeBuilder<Texture>& r);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;  // rows bottom to top
  uint64_t version_ = 1;
};

}  // namespace stomp
