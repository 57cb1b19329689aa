/*
 * Expands three compact byte codes back into index and vertex buffers. Each decoder checks the
 * sizes and the exact input length before it decodes, so the inner loops read the input without
 * further length checks. Recent supplies the back references: edges and vertices for triangles,
 * element numbers for repeats. Errors come back as text and success as an empty string; a failure
 * met midway leaves dst partly written.
 */
#include "platform/render/PackedIndices.h"

#include <algorithm>
#include <cstring>

namespace stomp {

namespace {

// The low bit carries the sign: 0, 1, 2, 3 give 0, -1, 1, -2. Negative results are unsigned
// wraparound, so callers mask the sum to the width of an index or lane.
uint64_t Unzigzag(uint64_t z) { return (z >> 1) ^ (0 - (z & 1)); }

// The last N values pushed, newest first.
template <int N>
struct Recent {
  // The slots start uninitialised and operator[] checks nothing, so a place must be compared with
  // size before it is read.
  uint64_t items[N];
  int size = 0, head = 0;
  void Push(uint64_t v) {
    // head steps backwards, so place 0 is the newest value and higher places are older. Once the
    // ring is full, the slot overwritten is the oldest.
    head = (head + N - 1) % N;
    items[head] = v;
    size = std::min(size + 1, N);
  }
  uint64_t operator[](int place) const { return items[(head + place) % N]; }
};

// An edge as one value: indices are at most 32 bits wide.
uint64_t EdgeKey(uint64_t a, uint64_t b) { return a << 32 | b; }

}  // namespace

std::string UnpackTriangles(const uint8_t* src, size_t srcLength, int width, uint8_t* dst, size_t dstLength) {
  const size_t w = static_cast<size_t>(width);
  if ((w != 2 && w != 4) || dstLength % (3 * w) != 0)
    return "indices " + std::to_string(width) + " bytes wide in " + std::to_string(dstLength) +
           " bytes are not whole triangles of 2- or 4-byte indices";
  const size_t n = dstLength / w, triangles = n / 3;
  if (srcLength < triangles) return "the code ends before its triangles";
  // The lengths of the parts follow from the bytes before them.
  size_t vertexCodes = 0;
  for (size_t t = 0; t < triangles; ++t) {
    if (src[t] > 3 * kEdgeFifo) return "triangle " + std::to_string(t) + " names edge code " + std::to_string(src[t]);
    vertexCodes += src[t] ? 1 : 3;
  }
  // The subtraction cannot wrap, because srcLength is known to be at least triangles by now.
  if (srcLength - triangles < vertexCodes) return "the code ends before its vertices";
  const uint8_t* vertices = src + triangles;
  size_t explicitCount = 0;
  for (size_t i = 0; i < vertexCodes; ++i) {
    if (vertices[i] == 255)
      ++explicitCount;
    else if (vertices[i] > kVertexFifo)
      return "vertex code " + std::to_string(vertices[i]) + " names no recent vertex";
  }
  // Two triangles coded 0 and 1 with four vertex codes of 0 take 2 + 4 + 0 = 6 bytes, and decode
  // to 12 bytes of 2-byte indices.
  const size_t expected = triangles + vertexCodes + explicitCount * w;
  if (srcLength != expected)
    return std::to_string(srcLength) + " bytes of code where " + std::to_string(expected) + " were expected";
  const uint8_t* planes = vertices + vertexCodes;
  const uint64_t mask = w == 2 ? 0xFFFFu : 0xFFFFFFFFu;
  Recent<kEdgeFifo> edges;
  Recent<kVertexFifo> recent;
  uint64_t fresh = 0;  // the next index not seen yet
  size_t nextVertex = 0, nextExplicit = 0;
  std::string fault;
  auto vertex = [&]() -> uint64_t {
    const uint8_t c = vertices[nextVertex++];
    uint64_t v = fresh;
    if (c == 255) {
      uint64_t z = 0;
      // The lowest bytes of all explicit values come first, then the second bytes, hence the step
      // of explicitCount. With fresh at 10, z = 3 means -2 and gives index 8.
      for (size_t b = 0; b < w; ++b) z |= static_cast<uint64_t>(planes[b * explicitCount + nextExplicit]) << (8 * b);
      ++nextExplicit;
      v = (fresh + Unzigzag(z)) & mask;
    } else if (c > 0) {
      if (c > recent.size) fault = "vertex code " + std::to_string(c) + " names no recent vertex";
      v = c > recent.size ? 0 : recent[c - 1];
    } else if (fresh > mask) {
      fault = "a new index past the largest";
    }
    // fresh stays one past the highest index so far: index 12 moves it to 13, while a lower one
    // leaves it alone.
    fresh = std::max(fresh, v + 1);
    recent.Push(v);
    return v;
  };
  for (size_t t = 0; t < triangles && fault.empty(); ++t) {
    uint64_t tri[3];
    if (src[t] == 0) {
      for (uint64_t& v : tri) v = vertex();
    } else {
      // Code 5 gives place 1 and turn 1: the second newest edge, laid on corners 1 and 2, with the
      // remaining vertex at corner 0.
      const int place = (src[t] - 1) / 3, turn = (src[t] - 1) % 3;
      if (place >= edges.size) {
        fault = "triangle " + std::to_string(t) + " names edge " + std::to_string(place) + " of " +
                std::to_string(edges.size);
        break;
      }
      const uint64_t e = edges[place];
      // The edge is taken in reverse, since neighbours of the same winding run along it in
      // opposite directions. After triangle 0, 1, 2 the newest edge is (2, 0), so code 1 with
      // vertex code 0 yields 0, 2, 3.
      tri[turn] = e & 0xFFFFFFFFu, tri[(turn + 1) % 3] = e >> 32, tri[(turn + 2) % 3] = vertex();
    }
    for (int k = 0; k < 3; ++k) edges.Push(EdgeKey(tri[k], tri[(k + 1) % 3]));
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t v = static_cast<uint32_t>(tri[k]);
      if (w == 2) {
        const uint16_t s = static_cast<uint16_t>(v);
        std::memcpy(dst + (3 * t + k) * 2, &s, 2);
      } else {
        std::memcpy(dst + (3 * t + k) * 4, &v, 4);
      }
    }
  }
  return fault;
}

std::string UnpackRepeats(const uint8_t* src, size_t srcLength, size_t stride, uint8_t* dst, size_t dstLength) {
  if (stride == 0 || stride > 252 || dstLength % stride != 0)
    return std::to_string(dstLength) + " bytes are not whole elements of " + std::to_string(stride);
  const size_t n = dstLength / stride;
  if (srcLength < n) return "the code ends before its elements";
  size_t written = 0;
  for (size_t i = 0; i < n; ++i) written += src[i] == 0;
  if (srcLength != n + written * stride)
    return std::to_string(srcLength) + " bytes of code where " + std::to_string(n + written * stride) +
           " were expected";
  const uint8_t* next = src + n;
  Recent<kRepeatRing> ring;  // element numbers
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = src[i];
    // This also stops the first element from repeating anything, as the ring is still empty then.
    if (c > ring.size)
      return "element " + std::to_string(i) + " repeats one " + std::to_string(c) + " back of " +
             std::to_string(ring.size);
    if (c == 0) {
      std::memcpy(dst + i * stride, next, stride);
      next += stride;
    } else {
      // The source is an earlier element, already decoded in dst. With codes 0, 0, 2 the third
      // element copies element 0.
      std::memmove(dst + i * stride, dst + ring[c - 1] * stride, stride);
    }
    // Repeats are pushed too, so codes count back over elements, not over distinct values.
    ring.Push(i);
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
    // Each lane starts again from 0. In a 1-byte lane the codes 2, 2, 1 decode to 1, 2, 1.
    uint64_t previous = 0;
    for (size_t i = 0; i < n; ++i) {
      uint64_t z = 0;
      for (size_t b = 0; b < w; ++b) z |= static_cast<uint64_t>(planes[b * n + i]) << (8 * b);
      // Masking makes differences wrap at the lane width: in a 1-byte lane, code 1 after 0 gives
      // 255.
      previous = (previous + Unzigzag(z)) & mask;
      for (size_t b = 0; b < w; ++b) dst[i * stride + lane * w + b] = static_cast<uint8_t>(previous >> (8 * b));
    }
  }
  return "";
}

}  // namespace stomp
