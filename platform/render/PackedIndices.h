// The codes of the page's packed model files (tools/pagedata.py writes them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace stomp {

// The triangle-list code: per triangle one byte, 0 when it shares no recent edge, else
// 1 + 3 * the edge's place among the last kEdgeFifo edges (newest first, each triangle's three
// in turn) + the corner it starts at; then one byte per vertex not on that edge (all three when
// none): 0 for the next new index, 1 + its place among the last kVertexFifo vertices coded, or
// 255 for an index written out as the zigzag difference from the next new one, in the explicit
// values at the end (`width` bytes each, in byte planes). Cache-ordered meshes take little
// more than a byte a triangle, and the order of triangles and of their corners is kept.
constexpr int kEdgeFifo = 32, kVertexFifo = 32;

// Decodes `src` into `dst` (`dstLength` bytes of indices `width` bytes wide, 2 or 4); returns
// what is wrong with the code, or "" when it decoded.
std::string UnpackTriangles(const uint8_t* src, size_t srcLength, int width, uint8_t* dst, size_t dstLength);

// The lane code of vertex attributes: `stride` bytes an element, `width` bytes (1, 2 or 4) a
// lane; each lane's values as the zigzag difference from the element before, their bytes in
// planes (lane by lane, lowest byte first). `src` and `dst` have the same length.
std::string UnpackLanes(const uint8_t* src, size_t srcLength, size_t stride, int width, uint8_t* dst, size_t dstLength);

// The repeat code of vertex attributes: `stride` bytes an element; per element one byte, 0 for
// an element written out (in order, after the bytes of the code) or 1 + its place among the
// last kRepeatRing elements (newest first) it repeats.
constexpr int kRepeatRing = 255;
std::string UnpackRepeats(const uint8_t* src, size_t srcLength, size_t stride, uint8_t* dst, size_t dstLength);

}  // namespace stomp
