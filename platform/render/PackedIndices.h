// The codes of the page's packed model files (tools/pagedata.py writes them).
//
// The triangle-list code of index lists: each
// triangle turned so that its highest index comes first (the turn kept in one byte), that index
// as the zigzag difference from the previous triangle's, the other two as their distance below
// it. Vertex-cache-ordered meshes give small numbers that compress several times better than
// the plain list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace stomp {

// The length of the code of `dstLength` bytes of indices `width` bytes wide (2 or 4), or 0
// when no code has that length (a width other than 2 or 4, or not whole triangles).
size_t PackedTrianglesLength(size_t dstLength, int width);

// Decodes `src` into `dst`; returns what is wrong with the code, or "" when it decoded.
std::string UnpackTriangles(const uint8_t* src, size_t srcLength, int width, uint8_t* dst, size_t dstLength);

// The lane code of vertex attributes: `stride` bytes an element, `width` bytes (1, 2 or 4) a
// lane; each lane's values as the zigzag difference from the element before, their bytes in
// planes (lane by lane, lowest byte first). `src` and `dst` have the same length.
std::string UnpackLanes(const uint8_t* src, size_t srcLength, size_t stride, int width, uint8_t* dst, size_t dstLength);

}  // namespace stomp
