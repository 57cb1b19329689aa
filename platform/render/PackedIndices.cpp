#include "platform/render/PackedIndices.h"

#include <cstring>

namespace stomp {

size_t PackedTrianglesLength(size_t dstLength, int width) {
  if (width != 2 && width != 4) return 0;
  const size_t w = static_cast<size_t>(width);
  if (dstLength == 0 || dstLength % (3 * w) != 0) return 0;
  const size_t n = dstLength / w;
  return n / 3 + n * w;
}

std::string UnpackTriangles(const uint8_t* src, size_t srcLength, int width, uint8_t* dst, size_t dstLength) {
  const size_t expected = PackedTrianglesLength(dstLength, width);
  if (expected == 0)
    return "indices " + std::to_string(width) + " bytes wide in " + std::to_string(dstLength) +
           " bytes are not whole triangles of 2- or 4-byte indices";
  if (srcLength != expected)
    return std::to_string(srcLength) + " bytes of code where " + std::to_string(expected) + " were expected";
  const size_t w = static_cast<size_t>(width), n = dstLength / w, triangles = n / 3;
  const uint64_t mask = w == 2 ? 0xFFFFu : 0xFFFFFFFFu;
  const uint8_t* turns = src;
  const uint8_t* planes = src + triangles;
  // Value k of the code: its bytes lie in planes n apart, lowest first.
  auto code = [&](size_t k) {
    uint64_t v = 0;
    for (size_t b = 0; b < w; ++b) v |= static_cast<uint64_t>(planes[b * n + k]) << (8 * b);
    return v;
  };
  uint64_t previous = 0;
  for (size_t t = 0; t < triangles; ++t) {
    const uint8_t turn = turns[t];
    if (turn > 2) return "triangle " + std::to_string(t) + " turned by " + std::to_string(turn) + " corners";
    const uint64_t z = code(3 * t);
    const uint64_t diff = (z >> 1) ^ (0 - (z & 1));  // zigzag: 0, -1, 1, -2, ...
    const uint64_t top = (previous + diff) & mask;
    previous = top;
    uint64_t corner[3];
    corner[turn] = top;
    for (size_t k = 1; k < 3; ++k) {
      const uint64_t below = code(3 * t + k);
      if (below > top)
        return "triangle " + std::to_string(t) + " has a corner " + std::to_string(below) + " below its highest " +
               std::to_string(top);
      corner[(turn + k) % 3] = top - below;
    }
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t v = static_cast<uint32_t>(corner[k]);
      if (w == 2) {
        const uint16_t s = static_cast<uint16_t>(v);
        std::memcpy(dst + (3 * t + k) * 2, &s, 2);
      } else {
        std::memcpy(dst + (3 * t + k) * 4, &v, 4);
      }
    }
  }
  return "";
}

std::string UnpackLanes(const uint8_t* src, size_t srcLength, size_t stride, int width, uint8_t* dst,
                        size_t dstLength) {
  if (width != 1 && width != 2 && width != 4) return "lanes " + std::to_string(width) + " bytes wide";
  const size_t w = static_cast<size_t>(width);
  if (stride == 0 || stride > 252 || stride % w != 0)
    return "elements of " + std::to_string(stride) + " bytes in lanes " + std::to_string(w) + " bytes wide";
  if (dstLength % stride != 0)
    return std::to_string(dstLength) + " bytes are not whole elements of " + std::to_string(stride);
  if (srcLength != dstLength)
    return std::to_string(srcLength) + " bytes of code where " + std::to_string(dstLength) + " were expected";
  const size_t n = dstLength / stride;
  const uint64_t mask = w == 4 ? 0xFFFFFFFFu : (uint64_t{1} << (8 * w)) - 1;
  for (size_t lane = 0; lane < stride / w; ++lane) {
    const uint8_t* planes = src + lane * w * n;
    uint64_t previous = 0;
    for (size_t i = 0; i < n; ++i) {
      uint64_t z = 0;
      for (size_t b = 0; b < w; ++b) z |= static_cast<uint64_t>(planes[b * n + i]) << (8 * b);
      previous = (previous + ((z >> 1) ^ (0 - (z & 1)))) & mask;
      for (size_t b = 0; b < w; ++b) dst[i * stride + lane * w + b] = static_cast<uint8_t>(previous >> (8 * b));
    }
  }
  return "";
}

}  // namespace stomp
