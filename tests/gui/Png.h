// A PNG read back for pixel checks (x from the left, y from the top, as the file stores it).
#pragma once

#include <stb_image.h>

#include <memory>
#include <string>

namespace stomp::test {

struct Png {
  int w = 0, h = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
  const unsigned char* At(int x, int y) const { return data.get() + (static_cast<size_t>(y) * w + x) * 4; }

  static Png Load(const std::string& file) {
    Png p;
    int n = 0;
    p.data.reset(stbi_load(file.c_str(), &p.w, &p.h, &n, 4));
    return p;
  }
};

}  // namespace stomp::test
