// The .glb reader behind Model::Read: Debian's tinygltf parses the container and the JSON,
// and everything it hands over is checked here before it is used (indices against their
// arrays, accessors against their buffers, the node graph for cycles and depth, the limits
// of Model.h), so that a hostile file gives an error and never a read out of bounds.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <stb_image.h>

#include <fstream>  // the library's writer names file streams even without file access

// The library parses with the data code's JSON type (insertion-ordered) rather than one of its
// own: it names its type `json`, and two JSON types would put two copies of the JSON code in
// every program that reads models.
#define TINYGLTF_NO_INCLUDE_JSON
#include <nlohmann/json.hpp>
// The macro renames each `json` token that follows, so it must come after json.hpp, whose own
// declarations it would otherwise change, and it is undone as soon as tiny_gltf.h has been read.
#define json ordered_json
#include <tiny_gltf.h>
#undef json

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/core/Files.h"
#include "platform/render/Model.h"
#include "platform/render/PackedIndices.h"

namespace stomp {

namespace {

namespace tg = tinygltf;

// Thrown inside the reader with the JSON pointer of the faulty part; Read turns it into
// its error.
struct Bad {
  std::string what;
};

// Leaves the reader from any depth, so callers need no error return of their own.
// Fail(Ptr("nodes", 3), "no mesh 7") ends up in Model::Read as "/nodes/3: no mesh 7".
[[noreturn]] void Fail(const std::string& ptr, const std::string& what) { throw Bad{ptr + ": " + what}; }

std::string Ptr(const char* array, size_t i) { return std::string("/") + array + "/" + std::to_string(i); }

// JSON nesting of the file's JSON chunk, without parsing it (the parser's value copies
// recurse): strings are skipped, brackets counted.
int JsonDepth(std::string_view json) {
  // The text {"a":[1,{"b":"]"}]} gives 3: the bracket inside the string does not count. Unbalanced
  // text may take depth below zero, which does no harm because the highest value reached is what
  // is returned.
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      // The character after a backslash is stepped over, so an escaped quote does not end the
      // string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

// tinygltf calls this for an image while it parses, before Reader runs. Whatever channels the file
// has, the result is four bytes per pixel, which TextureOf checks for and copies row by row.
// Failure is reported by the text in err and a false return.
bool LoadImage(tg::Image* image, const int index, std::string* err, std::string*, int, int, const unsigned char* bytes,
               int size, void*) {
  int w = 0, h = 0, n = 0;
  const std::string where = Ptr("images", static_cast<size_t>(index));
  // This reads the picture's header without decoding it, so the limit on the sides is applied
  // before memory for the pixels is taken.
  if (!stbi_info_from_memory(bytes, size, &w, &h, &n)) {
    *err = where + ": not an image stb_image can read (PNG or JPEG)";
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    *err = where + ": " + std::to_string(w) + "x" + std::to_string(h) + " pixels, above the limit of " +
           std::to_string(kMaxImageSide) + " per side";
    return false;
  }
  unsigned char* px = stbi_load_from_memory(bytes, size, &w, &h, &n, 4);
  if (!px) {
    *err = where + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot decode the image");
    return false;
  }
  // The component count is written as 4 and not taken from n: stb_image sets n to the channels in
  // the file, even when asked to deliver four.
  image->width = w, image->height = h, image->component = 4, image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  // The pixels are copied because stb_image's buffer belongs to this function and is freed on the
  // next line.
  image->image.assign(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  return true;
}

// The sRGB transfer curve, with a straight piece near black. Input outside 0..1 is clamped first;
// a linear 0.5 becomes about 0.735.
float LinearToSrgb(double v) {
  v = std::clamp(v, 0.0, 1.0);
  return static_cast<float>(v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055);
}

// Adding 0.5 rounds to the nearest step instead of down: 0.5 gives 127.5 + 0.5 = 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Reads accessor `index` as floats, `comps` per element: normalised integers (the
// quantised attributes) become -1..1 or 0..1, plain integers their value.
class AccessorReader {
 public:
  explicit AccessorReader(const tg::Model& m) : m_(m) {}

  // `types`: the accepted TINYGLTF_TYPE_* (VEC3, or VEC3/VEC4 for colours);
  // `integersOnly`: the accessor holds indices (joints, triangle corners).
  size_t Read(int index, std::initializer_list<int> types, bool integersOnly, std::vector<float>& out,
              int& comps) const {
    // The checks follow the references outwards, accessor to view to buffer, and each index is
    // tested before it is used. On return `out` is tightly packed, component c of element i at
    // out[i * comps + c], whatever the stride in the file, and the result is the element count.
    if (index < 0 || static_cast<size_t>(index) >= m_.accessors.size())
      Fail("/accessors", "no accessor " + std::to_string(index));
    const std::string ptr = Ptr("accessors", static_cast<size_t>(index));
    const tg::Accessor& a = m_.accessors[static_cast<size_t>(index)];
    if (std::find(types.begin(), types.end(), a.type) == types.end()) Fail(ptr + "/type", "the wrong element type");
    comps = tg::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (a.sparse.isSparse) Fail(ptr + "/sparse", "sparse accessors are not read");
    const int ct = a.componentType;
    const bool integer = ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                         ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    const bool known = integer || ct == TINYGLTF_COMPONENT_TYPE_BYTE || ct == TINYGLTF_COMPONENT_TYPE_SHORT ||
                       ct == TINYGLTF_COMPONENT_TYPE_FLOAT;
    if (!known) Fail(ptr + "/componentType", "unknown component type " + std::to_string(ct));
    // A normalised accessor is refused for indices because Value would turn an 8-bit index 5 into
    // 5 / 255.
    if (integersOnly && (!integer || a.normalized)) Fail(ptr + "/componentType", "expected unsigned integers");
    if (a.count > kMaxModelIndices) Fail(ptr + "/count", "more elements than the limit");
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m_.bufferViews.size())
      Fail(ptr + "/bufferView", "no buffer view " + std::to_string(a.bufferView));
    const tg::BufferView& bv = m_.bufferViews[static_cast<size_t>(a.bufferView)];
    const std::string bvPtr = Ptr("bufferViews", static_cast<size_t>(a.bufferView));
    if (bv.buffer < 0 || static_cast<size_t>(bv.buffer) >= m_.buffers.size())
      Fail(bvPtr + "/buffer", "no buffer " + std::to_string(bv.buffer));
    const std::vector<unsigned char>& data = m_.buffers[static_cast<size_t>(bv.buffer)].data;
    const uint64_t viewEnd = static_cast<uint64_t>(bv.byteOffset) + bv.byteLength;
    if (viewEnd > data.size()) Fail(bvPtr, "reaches past the end of its buffer");
    const int compSize = tg::GetComponentSizeInBytes(static_cast<uint32_t>(ct));
    const uint64_t elem = static_cast<uint64_t>(compSize) * static_cast<uint64_t>(comps);
    // A stride of 0 stands for elements that follow one another without gaps.
    const uint64_t stride = bv.byteStride ? bv.byteStride : elem;
    if (stride < elem) Fail(bvPtr + "/byteStride", "shorter than one element");
    // The last element needs only its own bytes, not a whole stride. Three 12-byte positions at
    // stride 24 need 2 * 24 + 12 = 60 bytes, not 72. The test on count keeps count - 1 from
    // wrapping round for an empty accessor.
    if (a.count > 0 && a.byteOffset + stride * (a.count - 1) + elem > bv.byteLength)
      Fail(ptr, "reaches past the end of its buffer view");
    out.resize(a.count * static_cast<size_t>(comps));
    const unsigned char* base = data.data() + bv.byteOffset + a.byteOffset;
    for (size_t i = 0; i < a.count; ++i)
      for (int c = 0; c < comps; ++c) {
        const unsigned char* p = base + i * stride + static_cast<size_t>(c * compSize);
        float v = Value(p, ct, a.normalized);
        // Integer types cannot fail this; it stops NaN and infinity in float data from reaching
        // the bounds, the normals and the casts to integers later on.
        if (!std::isfinite(v)) Fail(ptr, "holds a value that is not a finite number");
        out[i * static_cast<size_t>(comps) + static_cast<size_t>(c)] = v;
      }
    return a.count;
  }

 private:
  // Values are copied out with memcpy because the address may not be aligned for the type. The
  // default case is the float one: Read has already refused the other unknown types.
  static float Value(const unsigned char* p, int ct, bool norm) {
    switch (ct) {
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        int8_t v;
        std::memcpy(&v, p, 1);
        // A signed byte reaches -128, and -128 / 127 lies just below -1, hence the lower bound.
        return norm ? std::max(v / 127.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return norm ? *p / 255.0f : *p;
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return norm ? std::max(v / 32767.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return norm ? v / 65535.0f : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        // A float holds whole numbers exactly up to 2^24, well above the vertex limit of 2^20, so
        // a valid index keeps its value. A larger one may be rounded but stays too large, and
        // Primitive refuses it.
        return static_cast<float>(v);
      }
      default: {
        float v;
        std::memcpy(&v, p, 4);
        return v;
      }
    }
  }
  const tg::Model& m_;
};

Vector3 Flip(Vector3 v) { return {-v.x, v.y, v.z}; }
// Mirroring x keeps the sense of a turn about x and reverses turns about y and z, so those two
// components change sign.
Quaternion Flip(Quaternion q) { return {q.x, -q.y, -q.z, q.w}; }
// diag(-1, 1, 1, 1) * m * diag(-1, 1, 1, 1): the same map in the mirrored axes.
Matrix4x4 Flip(const Matrix4x4& m) {
  // Entries with exactly one of row and column on x change sign; m[0][0] would change twice and
  // stays. A translation (5, 1, 2) in column 3 becomes (-5, 1, 2).
  Matrix4x4 r = m;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row)
      if ((c == 0) != (row == 0)) r.m[c][row] = -m.m[c][row];
  return r;
}

Matrix4x4 ToMatrix(const float* f) {
  Matrix4x4 r;
  // The first index of m is the column, matching glTF's column-by-column order: f[12] to f[14],
  // the translation, land in m[3][0] to m[3][2].
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r.m[c][row] = f[c * 4 + row];
  return r;
}

// The page's packed files (tools/pagedata.py) name this extension as required: the buffer
// holds every view's bytes in a code of their own, placed anywhere in it, and the buffer's
// extension gives the length of the plain buffer they decode into.
constexpr const char* kPacked = "STOMP_packed_views";

bool Packed(const tg::Model& m) {
  return std::find(m.extensionsRequired.begin(), m.extensionsRequired.end(), kPacked) != m.extensionsRequired.end();
}

// A whole number from 0 to `limit` in an extension's object.
uint64_t Count(const tg::Value& v, const char* key, uint64_t limit, const std::string& ptr) {
  if (!v.IsObject() || !v.Has(key)) Fail(ptr, std::string("no ") + key);
  const tg::Value& x = v.Get(key);
  // A value that is not a number becomes -1 and so fails the range test below. That test is
  // written as a negated "in range" so that NaN fails it too.
  const double d = x.IsNumber() ? x.GetNumberAsDouble() : -1;
  if (!(d >= 0 && d <= static_cast<double>(limit)) || d != std::floor(d))
    Fail(ptr + "/" + key, "expected a whole number from 0 to " + std::to_string(limit));
  return static_cast<uint64_t>(d);
}

// Replaces a packed file's buffer by the plain bytes its views describe.
void Unpack(tg::Model& m) {
  // A view has two places here. Its own byteOffset and byteLength lie in the plain buffer, as the
  // accessors expect; those in its extension lie in the packed one. Each view is decoded from the
  // second into the first, and files that do not require the extension pass through unchanged.
  if (!Packed(m)) return;
  if (m.buffers.size() != 1) Fail("/buffers", "a packed file has exactly one buffer");
  const std::string bufPtr = std::string("/buffers/0/extensions/") + kPacked;
  auto ext = m.buffers[0].extensions.find(kPacked);
  if (ext == m.buffers[0].extensions.end()) Fail(bufPtr, "missing");
  const std::vector<unsigned char>& packed = m.buffers[0].data;
  // The new buffer starts as zeros, so bytes that no view covers have a defined value.
  std::vector<unsigned char> plain(Count(ext->second, "byteLength", kMaxModelFileBytes, bufPtr));
  for (size_t i = 0; i < m.bufferViews.size(); ++i) {
    const tg::BufferView& bv = m.bufferViews[i];
    const std::string ptr = Ptr("bufferViews", i) + "/extensions/" + kPacked;
    auto e = bv.extensions.find(kPacked);
    if (e == bv.extensions.end()) Fail(ptr, "missing (every view of a packed file is packed)");
    if (bv.buffer != 0) Fail(Ptr("bufferViews", i) + "/buffer", "no buffer " + std::to_string(bv.buffer));
    if (static_cast<uint64_t>(bv.byteOffset) + bv.byteLength > plain.size())
      Fail(Ptr("bufferViews", i), "reaches past the end of the unpacked buffer");
    // The offset is read first because it bounds the length: with 1000 packed bytes and an offset
    // of 900, at most 100 remain. As the offset cannot exceed the size, the subtraction does not
    // wrap.
    const uint64_t at = Count(e->second, "byteOffset", packed.size(), ptr);
    const uint64_t length = Count(e->second, "byteLength", packed.size() - at, ptr);
    const unsigned char* src = packed.data() + at;
    unsigned char* dst = plain.data() + bv.byteOffset;
    std::string filter;
    if (e->second.Has("filter")) {
      if (!e->second.Get("filter").IsString()) Fail(ptr + "/filter", "expected a name");
      filter = e->second.Get("filter").Get<std::string>();
    }
    // Without a filter the bytes are stored as they are, so both lengths must agree; with one, the
    // packed length may differ from the view's.
    if (filter.empty()) {
      if (length != bv.byteLength)
        Fail(ptr + "/byteLength", std::to_string(length) + " bytes for a view of " + std::to_string(bv.byteLength));
      // An empty vector may give a null data pointer, which memcpy must not be handed even for
      // zero bytes.
      if (length) std::memcpy(dst, src, length);
    } else if (filter == "triangles") {
      const int width = static_cast<int>(Count(e->second, "width", 4, ptr));
      // The unpackers return a description of what went wrong, or an empty string on success; the
      // view's pointer is put in front of it here.
      const std::string fault = UnpackTriangles(src, length, width, dst, bv.byteLength);
      if (!fault.empty()) Fail(ptr, fault);
    } else if (filter == "repeats") {
      const std::string fault =
          UnpackRepeats(src, length, Count(e->second, "byteStride", 252, ptr), dst, bv.byteLength);
      if (!fault.empty()) Fail(ptr, fault);
    } else if (filter == "lanes") {
      const int width = static_cast<int>(Count(e->second, "width", 4, ptr));
      const size_t stride = Count(e->second, "byteStride", 252, ptr);
      const std::string fault = UnpackLanes(src, length, stride, width, dst, bv.byteLength);
      if (!fault.empty()) Fail(ptr, fault);
    } else {
      Fail(ptr + "/filter", "an unknown filter " + filter);
    }
  }
  // This has to wait until the last view is decoded, since `packed` refers to the very vector that
  // is replaced.
  m.buffers[0].data = std::move(plain);
}

class Reader {
 public:
  Reader(const tg::Model& m, const std::string& path, Model& out) : m_(m), acc_(m), path_(path), out_(out) {}

  // The order matters. Meshes looks up materials by file index and needs index_ and the finished
  // node list from Hierarchy, both for joint paths and to note on each node which mesh it shows.
  void Run() {
    Limits();
    Materials();
    Hierarchy();
    Meshes();
  }

 private:
  void Limits() const {
    if (m_.nodes.size() > kMaxModelNodes) Fail("/nodes", "more than " + std::to_string(kMaxModelNodes) + " nodes");
    if (m_.meshes.size() > kMaxModelMeshes) Fail("/meshes", "more than " + std::to_string(kMaxModelMeshes) + " meshes");
    // The three counts share one limit and one message, reported under /materials whichever of
    // them is too large.
    for (size_t n : {m_.materials.size(), m_.textures.size(), m_.images.size()})
      if (n > kMaxModelMaterials)
        Fail("/materials", "more than " + std::to_string(kMaxModelMaterials) + " materials, textures or images");
    // An extension the file merely uses is not looked at; one it requires must be on this list, as
    // the file could not be shown rightly without it. Quantised attributes need no further code
    // because AccessorReader converts the integer types.
    for (const std::string& e : m_.extensionsRequired)
      if (e != "KHR_mesh_quantization" && e != "KHR_texture_transform" && e != "KHR_materials_unlit" && e != kPacked)
        Fail("/extensionsRequired", "needs the extension " + e + ", which is not read");
  }

  AssetRef<Texture> TextureOf(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_.textures.size())
      Fail("/textures", "no texture " + std::to_string(index));
    const tg::Texture& t = m_.textures[static_cast<size_t>(index)];
    if (t.source < 0 || static_cast<size_t>(t.source) >= m_.images.size())
      Fail(Ptr("textures", static_cast<size_t>(index)) + "/source", "no image " + std::to_string(t.source));
    // The cache goes by texture index, not by image: two textures may share an image and differ in
    // their sampler, so each gets a Texture of its own. Materials naming the same texture share
    // one.
    auto& slot = textures_[index];
    if (slot) return slot;
    const tg::Image& img = m_.images[static_cast<size_t>(t.source)];
    if (img.component != 4 || img.image.size() != static_cast<size_t>(img.width) * img.height * 4)
      Fail(Ptr("images", static_cast<size_t>(t.source)), "holds no decoded image");
    slot = Texture::Create(img.width, img.height);
    std::vector<uint8_t>& px = slot->mutablePixels();
    const size_t row = static_cast<size_t>(img.width) * 4;
    // With a height of 4, our row 0 is copied from the file's row 3. Primitive turns the v
    // coordinate round to match.
    for (int y = 0; y < img.height; ++y)  // the file's top row first, ours bottom first
      std::memcpy(&px[static_cast<size_t>(y) * row], &img.image[static_cast<size_t>(img.height - 1 - y) * row], row);
    // A texture without a valid sampler keeps the Texture's own filter setting.
    if (t.sampler >= 0 && static_cast<size_t>(t.sampler) < m_.samplers.size())
      slot->filterPoint = m_.samplers[static_cast<size_t>(t.sampler)].magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST;
    slot->name = img.name;
    slot->Apply();
    return slot;
  }

  void Materials() {
    for (size_t i = 0; i < m_.materials.size(); ++i) {
      const tg::Material& src = m_.materials[i];
      const std::string ptr = Ptr("materials", i);
      // The factors are linear in the file. The three colour channels are converted, while alpha
      // is coverage and is only clamped.
      const auto& f = src.pbrMetallicRoughness.baseColorFactor;
      if (f.size() != 4) Fail(ptr + "/pbrMetallicRoughness/baseColorFactor", "expected four numbers");
      auto mat = Material::Create(ShaderKind::Lit, Color(LinearToSrgb(f[0]), LinearToSrgb(f[1]), LinearToSrgb(f[2]),
                                                         static_cast<float>(std::clamp(f[3], 0.0, 1.0))));
      mat->name = src.name;
      const tg::TextureInfo& tex = src.pbrMetallicRoughness.baseColorTexture;
      UvTransform uv;
      if (tex.index >= 0) {
        mat->mainTexture = TextureOf(tex.index);
        mat->shader = ShaderKind::Textured;
        if (auto it = tex.extensions.find("KHR_texture_transform"); it != tex.extensions.end())
          uv = ReadUvTransform(it->second);
      }
      bool glow = false;
      for (double e : src.emissiveFactor) glow = glow || e > 0;
      // Later choices override earlier ones: Lit, then Textured, then Unlit, then Transparent. A
      // textured material in BLEND mode ends as Transparent and keeps its mainTexture.
      if (glow || src.extensions.count("KHR_materials_unlit")) mat->shader = ShaderKind::Unlit;
      if (src.alphaMode == "BLEND") mat->shader = ShaderKind::Transparent;
      out_.materials.push_back(mat);
      // Pushed for each material, with or without a transform, so that uvTransforms_ and
      // out_.materials share their indices.
      uvTransforms_.push_back(uv);
    }
  }

  struct UvTransform {
    float offset[2] = {0, 0}, scale[2] = {1, 1}, rotation = 0;
    bool identity = true;
  };
  static UvTransform ReadUvTransform(const tg::Value& v) {
    UvTransform t;
    // A missing key leaves the default in place (offset 0, scale 1); a key of the wrong shape
    // refuses the file.
    auto pair = [&](const char* key, float* dst) {
      if (!v.Has(key)) return;
      const tg::Value& a = v.Get(key);
      if (!a.IsArray() || a.ArrayLen() != 2 || !a.Get(0).IsNumber() || !a.Get(1).IsNumber())
        Fail(std::string("/materials: KHR_texture_transform/") + key, "expected two numbers");
      dst[0] = static_cast<float>(a.Get(0).GetNumberAsDouble()),
      dst[1] = static_cast<float>(a.Get(1).GetNumberAsDouble());
    };
    pair("offset", t.offset);
    pair("scale", t.scale);
    if (v.Has("rotation") && v.Get("rotation").IsNumber())
      t.rotation = static_cast<float>(v.Get("rotation").GetNumberAsDouble());
    t.identity = false;
    return t;
  }

  // The scene's roots, the parent of every node, parents before children and no node twice.
  void Hierarchy() {
    const size_t n = m_.nodes.size();
    // Built first because glTF nodes list their children, not their parent. Refusing a second
    // parent leaves a forest plus, at most, closed loops; each node of a loop has a parent, so
    // none can be a root, and no root leads into one.
    std::vector<int> parent(n, -1);
    for (size_t i = 0; i < n; ++i)
      for (size_t k = 0; k < m_.nodes[i].children.size(); ++k) {
        const int c = m_.nodes[i].children[k];
        const std::string ptr = Ptr("nodes", i) + "/children/" + std::to_string(k);
        if (c < 0 || static_cast<size_t>(c) >= n) Fail(ptr, "no node " + std::to_string(c));
        if (parent[static_cast<size_t>(c)] != -1) Fail(ptr, "node " + std::to_string(c) + " has two parents");
        parent[static_cast<size_t>(c)] = static_cast<int>(i);
      }
    std::vector<int> roots;
    if (!m_.scenes.empty()) {
      // Without a default scene the first one is taken; a file with no scenes shows each node that
      // has no parent.
      size_t s = m_.defaultScene >= 0 ? static_cast<size_t>(m_.defaultScene) : 0;
      if (s >= m_.scenes.size()) Fail("/scene", "no scene " + std::to_string(s));
      for (int r : m_.scenes[s].nodes) {
        if (r < 0 || static_cast<size_t>(r) >= n) Fail(Ptr("scenes", s) + "/nodes", "no node " + std::to_string(r));
        if (parent[static_cast<size_t>(r)] != -1)
          Fail(Ptr("scenes", s) + "/nodes", "node " + std::to_string(r) + " is a child, not a root");
        roots.push_back(r);
      }
    } else {
      for (size_t i = 0; i < n; ++i)
        if (parent[i] == -1) roots.push_back(static_cast<int>(i));
    }
    if (roots.empty()) Fail("/nodes", "no node to show");
    // A scene may list a node twice; without this its whole subtree would be made twice.
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    // One root is the model's root object; several hang under one named after the file.
    index_.assign(n, -1);
    int base = -1;
    if (roots.size() > 1) {
      // The path "models/car.glb" gives the name "car". With no slash, find_last_of returns npos
      // and adding 1 wraps to 0, so the whole path is used.
      Model::Node root;
      std::string stem = path_.substr(path_.find_last_of('/') + 1);
      root.name = stem.substr(0, stem.rfind('.'));
      out_.nodes.push_back(root);
      base = 0;
    }
    // Depth first with an explicit stack: a cycle never reaches a root, and nesting is bounded.
    std::vector<std::pair<int, int>> stack;  // node, depth
    // Pushed in reverse so that the first root is popped first; the children below are pushed the
    // same way. Nodes therefore keep the file's order among siblings. Under an added root object
    // the depth starts at 1.
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.emplace_back(*r, base == 0 ? 1 : 0);
    while (!stack.empty()) {
      auto [i, depth] = stack.back();
      stack.pop_back();
      if (depth > kMaxModelDepth) Fail(Ptr("nodes", static_cast<size_t>(i)), "nested deeper than the limit");
      const tg::Node& src = m_.nodes[static_cast<size_t>(i)];
      Model::Node node;
      node.name = src.name.empty() ? "node" + std::to_string(i) : src.name;
      const int p = parent[static_cast<size_t>(i)];
      // A parent is popped, and given its index, before its children are even pushed, so index_ is
      // already set here. That is also what puts parents before children in out_.nodes, as
      // Model::Build needs. A file root gets base: -1 when it is the model's root, 0 under the
      // added one.
      node.parent = p >= 0 ? index_[static_cast<size_t>(p)] : base;
      Placement(src, Ptr("nodes", static_cast<size_t>(i)), node);
      index_[static_cast<size_t>(i)] = static_cast<int>(out_.nodes.size());
      out_.nodes.push_back(node);
      for (auto c = src.children.rbegin(); c != src.children.rend(); ++c) stack.emplace_back(*c, depth + 1);
    }
  }

  static void Placement(const tg::Node& src, const std::string& ptr, Model::Node& node) {
    // False means the property is absent and the node's default stays; a wrong length or a number
    // out of range refuses the file. The bound of 1e9 keeps the casts to float finite.
    auto finite = [&](const std::vector<double>& v, size_t len, const char* key) {
      if (v.empty()) return false;
      if (v.size() != len) Fail(ptr + "/" + key, "expected " + std::to_string(len) + " numbers");
      for (double d : v)
        if (!std::isfinite(d) || std::fabs(d) > 1e9) Fail(ptr + "/" + key, "a number out of range");
      return true;
    };
    // A matrix takes precedence: when there is one, translation, rotation and scale are not looked
    // at.
    if (finite(src.matrix, 16, "matrix")) {
      float f[16];
      for (int k = 0; k < 16; ++k) f[k] = static_cast<float>(src.matrix[static_cast<size_t>(k)]);
      Matrix4x4 m = Flip(ToMatrix(f));
      Vector3 cols[3];
      for (int c = 0; c < 3; ++c) cols[c] = {m.m[c][0], m.m[c][1], m.m[c][2]};
      node.position = {m.m[3][0], m.m[3][1], m.m[3][2]};
      // The columns are the images of the axes, so their lengths are the scale.
      node.scale = {cols[0].Magnitude(), cols[1].Magnitude(), cols[2].Magnitude()};
      // A negative determinant means a mirrored node, which a rotation cannot express, so the
      // mirroring goes into x. Columns (-2, 0, 0), (0, 3, 0), (0, 0, 1) give -6, hence scale (-2,
      // 3, 1), and the rotation comes from the y and z columns alone.
      if (Vector3::Dot(Vector3::Cross(cols[0], cols[1]), cols[2]) < 0) node.scale.x = -node.scale.x;
      // Guards the two divisions; a node flattened along y or z keeps the default rotation.
      if (node.scale.y > 1e-9f && node.scale.z > 1e-9f)
        node.rotation = Quaternion::LookRotation(cols[2] / node.scale.z, cols[1] / node.scale.y);
      return;
    }
    if (finite(src.translation, 3, "translation"))
      node.position = Flip(Vector3{static_cast<float>(src.translation[0]), static_cast<float>(src.translation[1]),
                                   static_cast<float>(src.translation[2])});
    if (finite(src.rotation, 4, "rotation"))
      node.rotation = Flip(Quaternion(static_cast<float>(src.rotation[0]), static_cast<float>(src.rotation[1]),
                                      static_cast<float>(src.rotation[2]), static_cast<float>(src.rotation[3])))
                          .Normalized();
    // Scale is not flipped: mirroring x on both sides leaves a diagonal matrix as it was.
    if (finite(src.scale, 3, "scale"))
      node.scale = {static_cast<float>(src.scale[0]), static_cast<float>(src.scale[1]),
                    static_cast<float>(src.scale[2])};
  }

  // A joint's path from the root object: the names of the nodes below the root down to it.
  std::string PathOf(int modelNode) const {
    // The walk stops at index 0, the root object, whose name is left out. For a root "car" with
    // "Body" below it and "Arm" below that, Arm's path is "Body/Arm" and the root's own is empty.
    std::vector<const std::string*> names;
    for (int i = modelNode; i > 0; i = out_.nodes[static_cast<size_t>(i)].parent)
      names.push_back(&out_.nodes[static_cast<size_t>(i)].name);
    std::string p;
    for (auto it = names.rbegin(); it != names.rend(); ++it) p += (p.empty() ? "" : "/") + **it;
    return p;
  }

  void Meshes() {
    // Nodes with the same mesh and skin share one Mesh. The skin is part of the key because joint
    // paths and inverse bind matrices are stored in the Mesh; -1 stands for no skin.
    std::map<std::pair<int, int>, int> made;  // (mesh, skin) -> index into out_.meshes
    for (size_t i = 0; i < m_.nodes.size(); ++i) {
      const tg::Node& src = m_.nodes[i];
      const int at = index_[i];
      if (src.mesh < 0 || at < 0) continue;  // a node outside the scene is not shown
      const std::string ptr = Ptr("nodes", i);
      if (static_cast<size_t>(src.mesh) >= m_.meshes.size()) Fail(ptr + "/mesh", "no mesh " + std::to_string(src.mesh));
      if (src.skin >= 0 && static_cast<size_t>(src.skin) >= m_.skins.size())
        Fail(ptr + "/skin", "no skin " + std::to_string(src.skin));
      auto key = std::make_pair(src.mesh, src.skin);
      auto it = made.find(key);
      if (it == made.end()) {
        // The index is taken before the push, so it is the place the new mesh is about to fill.
        it = made.emplace(key, static_cast<int>(out_.meshes.size())).first;
        // The new entry already counts in made.size(), so the first mesh made keeps its plain
        // name, and a skinned mesh made later gets "@skin" and its skin's number added.
        out_.meshes.push_back(MakeMesh(src.mesh, src.skin, made.size() > 1 && src.skin >= 0));
      }
      Model::Node& node = out_.nodes[static_cast<size_t>(at)];
      node.mesh = it->second;
      node.skinned = src.skin >= 0;
    }
  }

  AssetRef<Mesh> MakeMesh(int meshIndex, int skinIndex, bool suffix) {
    const tg::Mesh& src = m_.meshes[static_cast<size_t>(meshIndex)];
    const std::string ptr = Ptr("meshes", static_cast<size_t>(meshIndex));
    auto mesh = std::make_shared<Mesh>();
    mesh->name = src.name.empty() ? "mesh" + std::to_string(meshIndex) : src.name;
    if (suffix) mesh->name += "@skin" + std::to_string(skinIndex);
    // The path is built after any suffix is added, so the part behind "#" equals the name that
    // Model::FindMesh compares.
    mesh->assetPath = path_ + "#" + mesh->name;
    if (src.primitives.empty()) Fail(ptr + "/primitives", "a mesh without primitives");
    if (src.primitives.size() > kMaxModelMeshes) Fail(ptr + "/primitives", "more primitives than the limit");
    // Must come before the primitives: filling jointPaths is what makes mesh.skinned() true, and
    // Primitive checks joint numbers against its size.
    if (skinIndex >= 0) Skin(skinIndex, *mesh);
    for (size_t p = 0; p < src.primitives.size(); ++p)
      Primitive(src.primitives[p], ptr + "/primitives/" + std::to_string(p), *mesh);
    mesh->RecomputeBounds();
    return mesh;
  }

  void Skin(int skinIndex, Mesh& mesh) {
    const tg::Skin& s = m_.skins[static_cast<size_t>(skinIndex)];
    const std::string ptr = Ptr("skins", static_cast<size_t>(skinIndex));
    // With no joints the Mesh would count as unskinned while its node is marked skinned.
    if (s.joints.empty()) Fail(ptr + "/joints", "a skin without joints");
    if (s.joints.size() > static_cast<size_t>(kMaxSkinJoints))
      Fail(ptr + "/joints",
           std::to_string(s.joints.size()) + " joints, above the limit of " + std::to_string(kMaxSkinJoints));
    for (int j : s.joints) {
      // A joint outside the scene has no index in out_.nodes, so there would be no object for its
      // path to name.
      if (j < 0 || static_cast<size_t>(j) >= m_.nodes.size() || index_[static_cast<size_t>(j)] < 0)
        Fail(ptr + "/joints", "no node " + std::to_string(j) + " in the scene");
      mesh.jointPaths.push_back(PathOf(index_[static_cast<size_t>(j)]));
    }
    // Identity matrices are the standard's default for a skin that brings none.
    mesh.inverseBind.assign(s.joints.size(), Matrix4x4::Identity());
    if (s.inverseBindMatrices >= 0) {
      std::vector<float> f;
      int comps = 0;
      size_t count = acc_.Read(s.inverseBindMatrices, {TINYGLTF_TYPE_MAT4}, false, f, comps);
      // More matrices than joints are accepted and the surplus is ignored; fewer would make the
      // loop below read past the end of f.
      if (count < s.joints.size()) Fail(ptr + "/inverseBindMatrices", "fewer matrices than joints");
      for (size_t j = 0; j < s.joints.size(); ++j) mesh.inverseBind[j] = Flip(ToMatrix(&f[j * 16]));
    }
  }

  void Primitive(const tg::Primitive& p, const std::string& ptr, Mesh& mesh) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES) Fail(ptr + "/mode", "only triangles are drawn");
    if (!p.targets.empty()) Fail(ptr + "/targets", "morph targets are not read");
    auto attr = [&](const char* name) {
      auto it = p.attributes.find(name);
      return it == p.attributes.end() ? -1 : it->second;
    };
    if (attr("POSITION") < 0) Fail(ptr + "/attributes", "no POSITION");
    std::vector<float> pos, nrm, uv, col, joints, weights;
    int pc = 0, nc = 0, uc = 0, cc = 0, jc = 0, wc = 0;
    // POSITION sets the vertex count n that the other attributes must match, because the loop
    // below indexes their arrays by the same i.
    const size_t n = acc_.Read(attr("POSITION"), {TINYGLTF_TYPE_VEC3}, false, pos, pc);
    if (mesh.vertices.size() + n > kMaxModelVertices) Fail(ptr, "more vertices than the limit");
    // Reads an optional attribute and tells whether it is there. When it returns false, dst stays
    // empty and must not be indexed.
    auto same = [&](const char* name, std::initializer_list<int> types, bool ints, std::vector<float>& dst, int& c) {
      if (attr(name) < 0) return false;
      if (acc_.Read(attr(name), types, ints, dst, c) != n)
        Fail(ptr + "/attributes/" + name, "not as many elements as POSITION");
      return true;
    };
    const bool hasN = same("NORMAL", {TINYGLTF_TYPE_VEC3}, false, nrm, nc);
    const bool hasUv = same("TEXCOORD_0", {TINYGLTF_TYPE_VEC2}, false, uv, uc);
    const bool hasC = same("COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4}, false, col, cc);
    const bool hasJ = same("JOINTS_0", {TINYGLTF_TYPE_VEC4}, true, joints, jc);
    const bool hasW = same("WEIGHTS_0", {TINYGLTF_TYPE_VEC4}, false, weights, wc);
    if (mesh.skinned() && (!hasJ || !hasW)) Fail(ptr + "/attributes", "a skinned mesh needs JOINTS_0 and WEIGHTS_0");
    AssetRef<Material> material;
    UvTransform uvt;
    if (p.material >= 0) {
      if (static_cast<size_t>(p.material) >= out_.materials.size())
        Fail(ptr + "/material", "no material " + std::to_string(p.material));
      material = out_.materials[static_cast<size_t>(p.material)];
      uvt = uvTransforms_[static_cast<size_t>(p.material)];
    } else {
      // Made on first need and shared by all primitives of the file that name no material. It is
      // not entered in out_.materials, whose indices must stay those of the file.
      if (!defaultMaterial_) defaultMaterial_ = Material::Create(ShaderKind::Lit, Color::White());
      material = defaultMaterial_;
    }
    // A primitive counts its vertices from 0, but the Mesh holds those of all its primitives in
    // one array. After a first primitive of 100 vertices, index 5 of the second becomes 105.
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    const float cr = std::cos(uvt.rotation), sr = std::sin(uvt.rotation);
    mesh.vertices.reserve(mesh.vertices.size() + n);
    for (size_t i = 0; i < n; ++i) {
      Mesh::Vertex v;
      v.position = Flip(Vector3{pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
      // Up is a placeholder when the file has no normals; FaceNormals replaces it for vertices
      // that belong to a triangle.
      v.normal = hasN ? Flip(Vector3{nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]}).Normalized() : Vector3::Up();
      if (hasUv) {
        // The transform works in the file's coordinates, so it comes before v is turned round:
        // scale, then rotation, then offset. With scale 0.5, offset 0.5 and no rotation, (1, 0.5)
        // becomes (1, 0.75) and is stored as (1, 0.25).
        float u = uv[i * 2] * uvt.scale[0], w = uv[i * 2 + 1] * uvt.scale[1];
        if (!uvt.identity) {
          const float ru = cr * u + sr * w, rw = -sr * u + cr * w;
          u = ru + uvt.offset[0], w = rw + uvt.offset[1];
        }
        v.uv = {u, 1.0f - w};  // glTF's v runs down the image, ours up
      }
      // With three components the alpha byte keeps its default of 255; a fourth is stored without
      // the sRGB conversion.
      if (hasC)
        for (int c = 0; c < cc; ++c)
          v.color[c] = Byte(c < 3 ? srgb_(col[i * static_cast<size_t>(cc) + static_cast<size_t>(c)])
                                  : col[i * static_cast<size_t>(cc) + static_cast<size_t>(c)]);
      if (mesh.skinned()) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) {
          // Negative weights count as zero. A slot without weight may hold any joint number, as it
          // is stored as joint 0; one with weight must name a joint of the skin. The limit of 48
          // joints keeps the number within a byte.
          const float j = joints[i * 4 + static_cast<size_t>(k)],
                      w = std::max(weights[i * 4 + static_cast<size_t>(k)], 0.0f);
          if (w > 0 && j >= static_cast<float>(mesh.jointPaths.size()))
            Fail(ptr + "/attributes/JOINTS_0", "joint " + std::to_string(static_cast<long long>(j)) +
                                                   " of a skin with " + std::to_string(mesh.jointPaths.size()));
          v.joints[k] = w > 0 ? static_cast<uint8_t>(j) : 0;
          v.weights[k] = w;
          sum += w;
        }
        // Weights (2, 1, 1, 0) become (0.5, 0.25, 0.25, 0). If all are zero, the vertex follows
        // joint 0 entirely, as slot 0 was just given that joint; otherwise the blended matrix
        // would be all zeros.
        if (sum > 0)
          for (float& w : v.weights) w /= sum;
        else
          v.weights[0] = 1;
      }
      mesh.vertices.push_back(v);
    }
    Mesh::Part part;
    part.material = material;
    part.firstIndex = static_cast<uint32_t>(mesh.indices.size());
    std::vector<float> idx;
    int ic = 0;
    // Without an index accessor the vertices themselves are the corners, taken three at a time in
    // order.
    size_t count = n;
    if (p.indices >= 0) count = acc_.Read(p.indices, {TINYGLTF_TYPE_SCALAR}, true, idx, ic);
    if (count % 3 != 0) Fail(ptr + "/indices", "not a whole number of triangles");
    if (mesh.indices.size() + count > kMaxModelIndices) Fail(ptr + "/indices", "more indices than the limit");
    mesh.indices.reserve(mesh.indices.size() + count);
    for (size_t t = 0; t < count; t += 3) {
      uint32_t tri[3];
      for (size_t k = 0; k < 3; ++k) {
        // When there are no indices, t + k stays below count, which is then n, so the failure
        // below arises only with a real accessor to name.
        const double i = p.indices >= 0 ? idx[t + k] : static_cast<double>(t + k);
        if (i >= static_cast<double>(n))
          Fail(Ptr("accessors", static_cast<size_t>(p.indices)),
               "index " + std::to_string(static_cast<long long>(i)) + " of " + std::to_string(n) + " vertices");
        tri[k] = first + static_cast<uint32_t>(i);
      }
      // Mirrored axes turn the winding around.
      mesh.indices.insert(mesh.indices.end(), {tri[0], tri[2], tri[1]});
    }
    // Set before FaceNormals is called, which walks exactly this range.
    part.indexCount = static_cast<uint32_t>(mesh.indices.size()) - part.firstIndex;
    if (!hasN) FaceNormals(mesh, part);
    mesh.parts.push_back(part);
  }

  // Normals for a primitive that brings none: each vertex takes the sum of its faces'.
  static void FaceNormals(Mesh& mesh, const Mesh::Part& part) {
    // The indices are already offset by `first`, so they address mesh.vertices directly. Zeroing
    // clears the placeholder Up before the sums; a vertex that no triangle uses keeps it.
    const uint32_t* tri = mesh.indices.data() + part.firstIndex;
    for (uint32_t t = 0; t < part.indexCount; t += 3) mesh.vertices[tri[t]].normal = Vector3::Zero();
    for (uint32_t t = 0; t < part.indexCount; t += 3) {
      Mesh::Vertex &a = mesh.vertices[tri[t]], &b = mesh.vertices[tri[t + 1]], &c = mesh.vertices[tri[t + 2]];
      // The engine's winding, the file's mirrored: (b - a) x (c - a) still points out.
      const Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
      // The cross product is as long as twice the triangle's area, so large faces weigh more: legs
      // of 2 and 2 at a right angle add a vector of length 4.
      a.normal = a.normal + n, b.normal = b.normal + n, c.normal = c.normal + n;
    }
    for (uint32_t t = 0; t < part.indexCount; ++t) {
      // A shared vertex is visited once per corner, and normalising it again changes nothing of
      // note. Faces that cancel out or have no area leave a zero sum, which becomes Up.
      Vector3& n = mesh.vertices[tri[t]].normal;
      n = n.SqrMagnitude() > 0 ? n.Normalized() : Vector3::Up();
    }
  }

  // A model's vertex colours are few distinct values: a small table keeps the conversions
  // of the values met, by their bits.
  struct SrgbOfLinear {
    // `used` tells an empty slot from one that holds the value 0.0, whose bits are also zero.
    struct Slot {
      uint32_t bits = 0;
      bool used = false;
      float srgb = 0;
    };
    std::array<Slot, 256> slots{};
    float operator()(float linear) {
      uint32_t bits;
      std::memcpy(&bits, &linear, sizeof bits);
      // The four bytes are folded into one table index: 1.0 has the bits 0x3f800000 and goes to
      // 0x3f ^ 0x80 = 191. Two values may share a slot, so the full bits are compared; a clash
      // replaces the entry and costs only another conversion.
      Slot& s = slots[(bits ^ (bits >> 8) ^ (bits >> 16) ^ (bits >> 24)) & 0xff];
      if (!s.used || s.bits != bits) s = {bits, true, LinearToSrgb(linear)};
      return s.srgb;
    }
  };

  const tg::Model& m_;
  SrgbOfLinear srgb_;
  AccessorReader acc_;
  // Held by reference, like the file model and the result, so a Reader must not outlive the
  // arguments it was made with.
  const std::string& path_;
  Model& out_;
  std::vector<int> index_;  // file node -> out_.nodes index, -1 outside the scene
  std::map<int, AssetRef<Texture>> textures_;
  std::vector<UvTransform> uvTransforms_;
  AssetRef<Material> defaultMaterial_;
};

}  // namespace

bool Model::Read(std::string_view bytes, const std::string& path, std::string& error) {
  nodes.clear(), meshes.clear(), materials.clear();
  if (bytes.size() > kMaxModelFileBytes) {
    error = "larger than the limit of " + std::to_string(kMaxModelFileBytes >> 20) + " MiB";
    return false;
  }
  // The JSON text of a .glb starts at byte 20, after a 12-byte header and the 8-byte head of its
  // first chunk, whose length field is at byte 12. The depth must be checked before the loader
  // runs, as it is the parser that recurses. If the length does not fit the file, the check is
  // passed over and the file is left to the loader.
  if (bytes.size() >= 20 && std::memcmp(bytes.data(), "glTF", 4) == 0) {
    uint32_t jsonLength = 0;
    std::memcpy(&jsonLength, bytes.data() + 12, 4);
    if (jsonLength <= bytes.size() - 20 && JsonDepth(bytes.substr(20, jsonLength)) > kMaxModelDepth) {
      error = "/: JSON nested deeper than " + std::to_string(kMaxModelDepth) + " levels";
      return false;
    }
  }
  tg::TinyGLTF loader;
  loader.SetImageLoader(&LoadImage, nullptr);
  tg::Model m;
  std::string err, warn;
  // Only the version is demanded of the file here, so one without scenes or other sections still
  // loads; Reader decides what it can do without. Warnings are collected but not reported.
  bool ok = loader.LoadBinaryFromMemory(&m, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<unsigned int>(bytes.size()), "", tg::REQUIRE_VERSION);
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    // Without file access the library asks for its file callbacks when a buffer or an image
    // names a file beside the model.
    if (err.find("FS callback") != std::string::npos)
      err = "a buffer or image in another file (only the file's own chunk is read)";
    error = err.empty() ? "not a glTF binary file" : "not a readable glTF binary file: " + err;
    return false;
  }
  try {
    // Unpacking comes first: Reader checks views and accessors against the size of the plain
    // buffer.
    Unpack(m);
    Reader(m, path, *this).Run();
  } catch (const Bad& b) {
    // Reader writes straight into this model, so whatever it had made before the fault is dropped.
    nodes.clear(), meshes.clear(), materials.clear();
    error = b.what;
    return false;
  }
  return true;
}

bool Model::Load(const std::string& diskPath, const std::string& path, std::string& error) {
  std::string bytes;
  if (!ReadWholeFile(diskPath, kMaxModelFileBytes, bytes, error)) return false;
  // diskPath serves only to open the file; path is what appears in the meshes' asset paths and in
  // the name of an added root.
  return Read(bytes, path, error);
}

}  // namespace stomp
