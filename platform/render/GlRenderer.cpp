#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlModels.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"

namespace stomp {

// [SECTION] index
//   program helpers, meshes, textures, targets, passes (shadow, scene, quads, post, overlay)

namespace {

// `defines` (lines of "#define ...") pick a variant of the source; they follow the version line.
GLuint Compile(GLenum kind, const char* src, const char* defines, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* parts[] = {gl::kGlslPrelude, defines, src};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error += log;
  }
  return s;
}

GLuint Program(const char* vs, const char* fs, std::string& error, const char* defines = "") {
  GLuint p = glCreateProgram(), v = Compile(GL_VERTEX_SHADER, vs, defines, error),
         f = Compile(GL_FRAGMENT_SHADER, fs, defines, error);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error += log;
    return 0;
  }
  return p;
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int w = 0, h = 0;
};

// version and owner record which pixels were uploaded, so TextureOf can tell when the copy is
// stale; lastUsed is the frame number that Render compares to drop idle entries.
struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
  int64_t owner = 0;
  long long lastUsed = 0;
};

// The shadow map's side in texels: a software rasteriser clears and fills every texel on
// the CPU, so on a frame of a phone's size (up to kSmallFrame pixels, where a texel covers
// about as much of the street as a pixel) it gets a quarter of the texels, and the mesh
// shader one filtered tap.
constexpr int kShadowSize = 2048, kSoftwareShadowSize = 1024;
constexpr long long kSmallFrame = 600 * 1000;
constexpr int kSamples = 4;              // anti-aliasing of the scene
constexpr float kShadowReach = 70.0f;    // metres of the camera's view that cast shadows
constexpr float kHazeDensity = 0.0035f;  // per metre: a street 200 m away is half haze
// Untextured boxes longer than kSliceAbove metres go to the GPU as slices of at most
// kSliceLength (see SliceLongBoxes); textured ones keep their texture's mapping whole.
constexpr float kSliceAbove = 24.0f, kSliceLength = 8.0f;
// Has to equal sizeof(MeshInstance) / sizeof(float), because DrawBatch uploads the instances as
// raw bytes: 16 + 4 floats, a stride of 80 bytes.
constexpr int kInstanceFloats = 20;  // mat4 + colour

}  // namespace

// A GL drawn by the CPU (Mesa's llvmpipe, SwiftShader in a browser without a GPU) pays for
// every sample: there the scene is drawn with one, at twice the frame rate.
static bool SoftwareRasteriser() {
  const auto* name = reinterpret_cast<const char*>(glGetString(gl::kRendererName));
  // A browser without the renderer's name says so with an error, which is not the frame's.
  for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
  }
  if (!name) name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return false;
  const std::string r = name;
  return r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
         r.find("SwiftShader") != std::string::npos;
}

struct GlRenderer::Impl {
  // The mesh shader without and with point lights: a scene without them (the usual case)
  // does not pay for their loop in every fragment.
  GLuint meshProg = 0, pointProg = 0, depthProg = 0, quadProg = 0, postProg = 0, skyProg = 0;
  bool software = false;
  int shadowSize = kShadowSize;
  // The scene drawn with several samples a pixel where the GL offers them, then resolved into
  // `scene` for the post pass; 0 samples: straight into `scene`.
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  int samples = 0, msW = 0, msH = 0;
  std::map<int, GpuMesh> meshes;
  GLuint instanceVbo = 0, quadVao = 0, quadVbo = 0, quadIbo = 0, emptyVao = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  // `shown` is what the frame ends in: `out` after a post pass, `scene` when there is none.
  Target scene, out;
  const Target* shown = &out;
  bool fxaa = false;  // edges smoothed in the post pass: where the scene has one sample
  std::unordered_map<const Texture*, GpuTexture> textures;
  GLuint white = 0;
  long long frame = 0, draws = 0;
  Matrix4x4 lightVP;
  bool hasShadow = false;
  GLuint activeProg = 0;  // the program DrawBatch draws with (scene or depth)
  GlModelMeshes models;
  std::vector<float> jointScratch;

  ~Impl();
  bool Init(std::string& error);
  void MakeMesh(MeshKind k);
  void Resize(Target& t, int w, int h, bool depth);
  void ResizeMultisample(int w, int h);
  GLuint SceneFbo() const { return msFbo ? msFbo : scene.fbo; }
  GLuint TextureOf(const Texture* t);
  // Uniform locations, looked up once per program and name (names are string literals, so
  // a name is known by its address; the same text at another address costs one more look-up).
  struct UniformCache {
    GLuint program;
    std::vector<std::pair<const char*, GLint>> names;
  };
  std::vector<UniformCache> uniforms;
  // Scratch of the quad and overlay passes, kept so that a warm frame allocates nothing.
  std::vector<uint32_t> quadIndices;
  std::vector<const OverlayQuad*> overlayOrder;
  std::vector<QuadVertex> overlayRun;
  std::vector<MeshInstance> slices;
  GLint Loc(GLuint p, const char* n) {
    UniformCache* cache = nullptr;
    for (UniformCache& u : uniforms)
      if (u.program == p) cache = &u;
    if (!cache) cache = &uniforms.emplace_back(UniformCache{p, {}});
    for (const auto& [name, loc] : cache->names)
      if (name == n) return loc;
    GLint loc = glGetUniformLocation(p, n);
    cache->names.emplace_back(n, loc);
    return loc;
  }
  void Uniform(GLuint p, const char* n, const Matrix4x4& m) { glUniformMatrix4fv(Loc(p, n), 1, GL_FALSE, m.data()); }
  void DrawBatch(const MeshBatch& b);
  void DrawModelBatch(const MeshBatch& b);
  void ShadowPass(const DrawList& list);
  void SizeShadowMap(int side);
  void ScenePass(const DrawList& list, const CameraPass& pass);
  GLuint UseMeshProgram(const DrawList& list, const CameraPass& pass, const Color& haze);
  void DrawMeshes(const CameraPass& pass, GLuint program, bool transparent);
  void DrawOutlines(const CameraPass& pass, GLuint program);
  void DrawSky(const CameraPass& pass, const Color& haze);
  void DrawQuads(const std::vector<QuadVertex>& v, GLuint tex);
  void PostPass(const DrawList& list);
  void OverlayPass(const DrawList& list);
};

// [SECTION] set-up

GlRenderer::Impl::~Impl() {
  for (auto& [k, m] : meshes) glDeleteVertexArrays(1, &m.vao), glDeleteBuffers(1, &m.vbo), glDeleteBuffers(1, &m.ibo);
  for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
  for (Target* t : {&scene, &out})
    glDeleteFramebuffers(1, &t->fbo), glDeleteTextures(1, &t->color), glDeleteRenderbuffers(1, &t->depth);
  glDeleteFramebuffers(1, &shadowFbo);
  glDeleteTextures(1, &shadowTex);
  glDeleteTextures(1, &white);
  glDeleteBuffers(1, &instanceVbo), glDeleteBuffers(1, &quadVbo), glDeleteBuffers(1, &quadIbo);
  glDeleteVertexArrays(1, &quadVao), glDeleteVertexArrays(1, &emptyVao);
  for (GLuint p : {meshProg, pointProg, depthProg, quadProg, postProg, skyProg}) glDeleteProgram(p);
  glDeleteFramebuffers(1, &msFbo), glDeleteRenderbuffers(1, &msColor), glDeleteRenderbuffers(1, &msDepth);
}

bool GlRenderer::Impl::Init(std::string& error) {
  software = SoftwareRasteriser();
  shadowSize = software ? kSoftwareShadowSize : kShadowSize;  // until the first frame's size is known
  const char* taps = software ? "#define SHADOW_TAPS 1\n" : "#define SHADOW_TAPS 4\n";
  const std::string points = std::string(taps) + "#define POINT_LIGHTS\n";
  meshProg = Program(gl::kMeshVS, gl::kMeshFS, error, taps);
  pointProg = Program(gl::kMeshVS, gl::kMeshFS, error, points.c_str());
  depthProg = Program(gl::kMeshVS, gl::kDepthFS, error);
  quadProg = Program(gl::kQuadVS, gl::kQuadFS, error);
  postProg = Program(gl::kPostVS, gl::kPostFS, error);
  skyProg = Program(gl::kSkyVS, gl::kSkyFS, error);
  if (!meshProg || !pointProg || !depthProg || !quadProg || !postProg || !skyProg) return false;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples = maxSamples >= kSamples && !software ? kSamples : 0;
  // FXAA where the scene has one sample: on a GPU always; on a software rasteriser it costs
  // about as much as the lit scene itself, so there only when STOMP_FXAA=1 asks for it.
  const char* fx = std::getenv("STOMP_FXAA");
  const bool asked = fx && std::string(fx) == "1", refused = fx && std::string(fx) == "0";
  fxaa = samples == 0 && !refused && (asked || !software);
  glGenBuffers(1, &instanceVbo);
  GlModelMeshes::SetDefaultAttributes();
  for (MeshKind k :
       {MeshKind::Cube, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Plane, MeshKind::Quad})
    MakeMesh(k);
  glGenVertexArrays(1, &quadVao);
  glGenBuffers(1, &quadVbo);
  glGenBuffers(1, &quadIbo);
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        reinterpret_cast<void*>(offsetof(QuadVertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                        reinterpret_cast<void*>(offsetof(QuadVertex, color)));
  for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
  glBindVertexArray(0);
  glGenVertexArrays(1, &emptyVao);
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  uint32_t px = 0xFFFFFFFFu;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &px);
  glGenFramebuffers(1, &shadowFbo);
  glGenTextures(1, &shadowTex);
  SizeShadowMap(shadowSize);
  // Compared in the sampler and filtered: each tap is the lit share of four texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) error += "shadow framebuffer incomplete";
  return complete;
}

void GlRenderer::Impl::MakeMesh(MeshKind k) {
  MeshData d = MeshData::Build(k);
  GpuMesh m;
  m.count = static_cast<GLsizei>(d.indices.size());
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(MeshData::Vertex)),
               d.vertices.data(), GL_STATIC_DRAW);
  using V = MeshData::Vertex;
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, position)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, normal)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
  for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(),
               GL_STATIC_DRAW);
  // Per-instance model matrix (four columns) and colour from the shared instance buffer.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  // Slots 3 to 6 take the matrix columns at bytes 0, 16, 32 and 48, slot 7 the colour at 64. The
  // divisor of 1 moves them on once per instance instead of once per vertex.
  for (GLuint i = 0; i < 5; ++i) {
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                          reinterpret_cast<void*>(static_cast<uintptr_t>(i * 4 * sizeof(float))));
    glEnableVertexAttribArray(3 + i);
    glVertexAttribDivisor(3 + i, 1);
  }
  glBindVertexArray(0);
  meshes[static_cast<int>(k)] = m;
}

void GlRenderer::Impl::Resize(Target& t, int w, int h, bool depth) {
  // At an unchanged size the target is kept, so this is cheap to call every frame. Otherwise it is
  // rebuilt with undefined contents and left bound as the framebuffer.
  if (t.fbo && t.w == w && t.h == h) return;
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo), glDeleteTextures(1, &t.color), glDeleteRenderbuffers(1, &t.depth);
  t.w = w, t.h = h, t.depth = 0;
  glGenFramebuffers(1, &t.fbo);
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  if (depth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
}

void GlRenderer::Impl::ResizeMultisample(int w, int h) {
  if (samples == 0 || (msFbo && msW == w && msH == h)) return;
  if (msFbo) glDeleteFramebuffers(1, &msFbo), glDeleteRenderbuffers(1, &msColor), glDeleteRenderbuffers(1, &msDepth);
  msW = w, msH = h;
  glGenFramebuffers(1, &msFbo);
  glGenRenderbuffers(1, &msColor);
  glGenRenderbuffers(1, &msDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, msColor);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Drawn without anti-aliasing from now on rather than not at all.
    glDeleteFramebuffers(1, &msFbo), glDeleteRenderbuffers(1, &msColor), glDeleteRenderbuffers(1, &msDepth);
    msFbo = msColor = msDepth = 0;
    samples = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GLuint GlRenderer::Impl::TextureOf(const Texture* t) {
  if (!t || t->width() <= 0 || t->height() <= 0) return white;
  GpuTexture& g = textures[t];
  // Stamped before the early return, so that a texture drawn from the cached copy also counts as
  // used.
  g.lastUsed = frame;
  // A texture freed and another made at the same address is told apart by its instance id.
  if (g.id && g.version == t->version() && g.owner == t->GetInstanceID()) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
  GLint filter = t->filterPoint ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  g.version = t->version(), g.owner = t->GetInstanceID();
  return g.id;
}

// [SECTION] passes

void GlRenderer::Impl::DrawBatch(const MeshBatch& b) {
  if (b.meshAsset) return DrawModelBatch(b);
  const GpuMesh& m = meshes[static_cast<int>(b.mesh)];
  const std::vector<MeshInstance>* inst = &b.instances;
  slices.clear();
  if (b.mesh == MeshKind::Cube && !b.texture && SliceLongBoxes(b.instances, kSliceAbove, kSliceLength, slices))
    inst = &slices;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst->size() * sizeof(MeshInstance)), inst->data(),
               GL_STREAM_DRAW);
  glBindVertexArray(m.vao);
  glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(inst->size()));
  ++draws;
}

void GlRenderer::Impl::DrawModelBatch(const MeshBatch& b) {
  const Mesh& mesh = *b.meshAsset;
  if (b.part >= mesh.parts.size() || b.instances.empty()) return;
  const Mesh::Part& part = mesh.parts[b.part];
  const GlModelMeshes::Gpu& g = models.Get(mesh, instanceVbo, kInstanceFloats, frame);
  // A skinned batch draws its first instance; the entries after it are the joint matrices.
  const size_t drawn = b.joints ? 1 : b.instances.size();
  if (b.joints) {
    const size_t n = std::min<size_t>({b.joints, b.instances.size() - 1, static_cast<size_t>(kMaxSkinJoints)});
    jointScratch.resize(n * 16);
    for (size_t i = 0; i < n; ++i) std::copy_n(b.instances[1 + i].model.data(), 16, &jointScratch[i * 16]);
    glUniform1i(Loc(activeProg, "uSkinned"), 1);
    glUniformMatrix4fv(Loc(activeProg, "uJoints"), static_cast<GLsizei>(n), GL_FALSE, jointScratch.data());
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawn * sizeof(MeshInstance)), b.instances.data(),
               GL_STREAM_DRAW);
  glBindVertexArray(g.vao);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(part.firstIndex) * sizeof(uint32_t)),
                          static_cast<GLsizei>(drawn));
  if (b.joints) glUniform1i(Loc(activeProg, "uSkinned"), 0);
  ++draws;
}

// The first directional light is the sun; further directional ones have no effect, since ScenePass
// skips them when it gathers point lights.
static const LightInfo* Sun(const DrawList& list) {
  for (const LightInfo& l : list.lights)
    if (l.directional) return &l;
  return nullptr;
}

// Leaves the shadow map bound.
void GlRenderer::Impl::SizeShadowMap(int side) {
  shadowSize = side;
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::Impl::ShadowPass(const DrawList& list) {
  const LightInfo* sun = Sun(list);
  hasShadow = sun && sun->shadows && !list.passes.empty();
  if (!hasShadow) return;
  const bool small = static_cast<long long>(list.width) * list.height <= kSmallFrame;
  const int side = software && small ? kSoftwareShadowSize : kShadowSize;
  if (side != shadowSize) SizeShadowMap(side);
  // An orthographic box around what the first camera sees up to kShadowReach metres, seen
  // along the light: the sphere around that part of the view fixes its size, and its centre
  // moves in whole shadow-map texels so that shadow edges stay still while the camera moves.
  const CameraPass& cam = list.passes.front();
  Matrix4x4 clipToWorld = (cam.projection * cam.view).Inverse();
  Vector3 corners[8];
  Vector3 centre{0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    Vector3 ndc{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
    Vector3 p = clipToWorld.MultiplyPoint(ndc);
    Vector3 ray = p - cam.position;
    // The far corners are pulled in to the reach (a camera may see to 300 m).
    if ((i & 4) && ray.Magnitude() > kShadowReach) p = cam.position + ray.Normalized() * kShadowReach;
    corners[i] = p;
    centre = centre + p * 0.125f;
  }
  float radius = 1.0f;
  for (const Vector3& p : corners) radius = std::max(radius, (p - centre).Magnitude());
  radius = std::ceil(radius);
  Vector3 dir = sun->direction.Normalized();
  Quaternion facing = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3{0, 0, 1} : Vector3::Up());
  const Matrix4x4 lightToWorld = Matrix4x4::TRS({0, 0, 0}, facing, Vector3::One());
  const float texel = 2.0f * radius / static_cast<float>(shadowSize);
  Vector3 c = lightToWorld.Inverse().MultiplyPoint3x4(centre);
  c.x = std::floor(c.x / texel) * texel, c.y = std::floor(c.y / texel) * texel;
  const Vector3 snapped = lightToWorld.MultiplyPoint3x4(c);
  Matrix4x4 lightView = Matrix4x4::TRS(snapped - dir * (radius + 60.0f), facing, Vector3::One()).Inverse();
  lightVP = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.5f, 2.0f * radius + 120.0f) * lightView;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, shadowSize, shadowSize);
  glEnable(GL_DEPTH_TEST);  // without the test GL writes no depth at all
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(depthProg);
  activeProg = depthProg;
  glUniform1i(Loc(depthProg, "uSkinned"), 0);
  Uniform(depthProg, "uViewProj", lightVP);
  glUniform1f(Loc(depthProg, "uOutline"), 0);
  for (const MeshBatch& b : cam.batches)
    if (b.castShadows && !b.transparent) DrawBatch(b);
  glDisable(GL_DEPTH_TEST);
}

// Linear light from sRGB-authored colours, as the mesh shader works in.
static Vector3 Linear(Color c) { return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f)}; }

// The mesh program for this pass (with point lights when it has some), its uniforms set.
GLuint GlRenderer::Impl::UseMeshProgram(const DrawList& list, const CameraPass& pass, const Color& haze) {
  int points = 0;
  for (const LightInfo& l : list.lights) points += l.directional ? 0 : 1;
  const GLuint p = points ? pointProg : meshProg;
  glUseProgram(p);
  activeProg = p;
  glUniform1i(Loc(p, "uSkinned"), 0);
  Uniform(p, "uViewProj", pass.projection * pass.view);
  Uniform(p, "uLightVP", lightVP);
  glUniform2f(Loc(p, "uViewport"), pass.viewport.width, pass.viewport.height);
  glUniform1f(Loc(p, "uOutline"), 0);
  glUniform4f(Loc(p, "uFlat"), 0, 0, 0, 0);
  const LightInfo* sun = Sun(list);
  Vector3 ld = sun ? sun->direction.Normalized() : Vector3{0, -1, 0};
  Color lc = sun ? sun->color * sun->intensity : Color::Black();
  glUniform3f(Loc(p, "uLightDir"), ld.x, ld.y, ld.z);
  glUniform3f(Loc(p, "uLightColor"), lc.r, lc.g, lc.b);
  // Hemisphere light: a cool sky above, a warm bounce from the street below.
  const float ambient = sun ? std::max(sun->ambient, 0.0f) : 1.0f;
  const Vector3 sky = Linear({0.62f, 0.66f, 0.74f, 1}) * (0.7f * ambient),
                ground = Linear({0.55f, 0.50f, 0.45f, 1}) * (0.35f * ambient);
  glUniform3f(Loc(p, "uSky"), sky.x, sky.y, sky.z);
  glUniform3f(Loc(p, "uGround"), ground.x, ground.y, ground.z);
  glUniform3f(Loc(p, "uEye"), pass.position.x, pass.position.y, pass.position.z);
  const Vector3 hazeLinear = Linear(haze);
  glUniform3f(Loc(p, "uHaze"), hazeLinear.x, hazeLinear.y, hazeLinear.z);
  glUniform1f(Loc(p, "uHazeDensity"), kHazeDensity);
  glUniform1f(Loc(p, "uRim"), 0);
  // The four point lights nearest the eye.
  std::vector<const LightInfo*> nearest;
  for (const LightInfo& l : list.lights)
    if (!l.directional) nearest.push_back(&l);
  const auto last = nearest.begin() + static_cast<long>(std::min<size_t>(nearest.size(), 4));
  std::partial_sort(nearest.begin(), last, nearest.end(), [&](const LightInfo* a, const LightInfo* b) {
    return (a->position - pass.position).SqrMagnitude() < (b->position - pass.position).SqrMagnitude();
  });
  points = 0;
  for (auto it = nearest.begin(); it != last; ++it) {
    const LightInfo& l = **it;
    static const char* const kPos[4] = {"uPointPos[0]", "uPointPos[1]", "uPointPos[2]", "uPointPos[3]"};
    static const char* const kColor[4] = {"uPointColor[0]", "uPointColor[1]", "uPointColor[2]", "uPointColor[3]"};
    int i = points++;
    glUniform4f(Loc(p, kPos[i]), l.position.x, l.position.y, l.position.z, std::max(l.range, 1e-3f));
    Color c = l.color * l.intensity;
    glUniform3f(Loc(p, kColor[i]), c.r, c.g, c.b);
  }
  glUniform1i(Loc(p, "uPointCount"), points);
  glUniform1i(Loc(p, "uHasShadow"), hasShadow ? 1 : 0);
  glUniform1i(Loc(p, "uTex"), 0);
  glUniform1i(Loc(p, "uShadow"), 1);
  return p;
}

void GlRenderer::Impl::DrawMeshes(const CameraPass& pass, GLuint p, bool transparent) {
  int lit = -1, hasTex = -1;
  float rim = -1;
  for (const MeshBatch& b : pass.batches) {
    if (b.transparent != transparent) continue;
    // Only what changes from the batch before goes to the GL.
    const int bLit = b.shader == ShaderKind::Unlit ? 0 : 1, bTex = b.texture ? 1 : 0;
    if (bLit != lit) glUniform1i(Loc(p, "uLit"), lit = bLit);
    if (bTex != hasTex) glUniform1i(Loc(p, "uHasTex"), hasTex = bTex);
    if (b.rim != rim) glUniform1f(Loc(p, "uRim"), rim = b.rim);
    glBindTexture(GL_TEXTURE_2D, TextureOf(b.texture));
    DrawBatch(b);
  }
}

void GlRenderer::Impl::DrawOutlines(const CameraPass& pass, GLuint p) {
  if (pass.outlines.empty()) return;
  // Back faces pushed out by the width in pixels: only the rim shows past the mesh.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  for (const OutlineDraw& o : pass.outlines) {
    glUniform1f(Loc(p, "uOutline"), o.width);
    glUniform4f(Loc(p, "uFlat"), o.color.r, o.color.g, o.color.b, 1);
    MeshBatch one;
    one.mesh = o.mesh, one.shader = ShaderKind::Unlit, one.castShadows = false;
    one.instances = {{o.model, o.color}};
    DrawBatch(one);
  }
  glDisable(GL_CULL_FACE);
  glUniform1f(Loc(p, "uOutline"), 0);
  glUniform4f(Loc(p, "uFlat"), 0, 0, 0, 0);
}

// The sky goes behind the opaque scene at the far plane: only the pixels that nothing
// covers run its shader.
void GlRenderer::Impl::DrawSky(const CameraPass& pass, const Color& haze) {
  const Color bg = pass.background;
  glDepthMask(GL_FALSE);
  glUseProgram(skyProg);
  glUniform3f(Loc(skyProg, "uTop"), bg.r, bg.g, bg.b);
  glUniform3f(Loc(skyProg, "uHorizon"), haze.r, haze.g, haze.b);
  glUniform4f(Loc(skyProg, "uViewport"), pass.viewport.x, pass.viewport.y, pass.viewport.width, pass.viewport.height);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  ++draws;
}

void GlRenderer::Impl::ScenePass(const DrawList& list, const CameraPass& pass) {
  glBindFramebuffer(GL_FRAMEBUFFER, SceneFbo());
  glViewport(static_cast<GLint>(pass.viewport.x), static_cast<GLint>(pass.viewport.y),
             static_cast<GLsizei>(pass.viewport.width), static_cast<GLsizei>(pass.viewport.height));
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(pass.viewport.x), static_cast<GLint>(pass.viewport.y),
            static_cast<GLsizei>(pass.viewport.width), static_cast<GLsizei>(pass.viewport.height));
  glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
  glClear(pass.clearDepthOnly ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  // The haze: the background colour, paler. The sky behind the scene fades into it.
  const Color bg = pass.background;
  const Color haze{bg.r * 0.5f + 0.4f, bg.g * 0.5f + 0.4f, bg.b * 0.5f + 0.41f, 1};
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  GLuint p = UseMeshProgram(list, pass, haze);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  glActiveTexture(GL_TEXTURE0);
  DrawMeshes(pass, p, false);
  DrawOutlines(pass, p);
  if (!pass.clearDepthOnly) {
    DrawSky(pass, haze);
    glUseProgram(p);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawMeshes(pass, p, true);
  glUseProgram(quadProg);
  Uniform(quadProg, "uViewProj", pass.projection * pass.view);
  glUniform2f(Loc(quadProg, "uScreen"), 0, 0);
  for (const QuadBatch& q : pass.quads) {
    glBlendFunc(GL_SRC_ALPHA, q.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(Loc(quadProg, "uHasTex"), q.texture ? 1 : 0);
    DrawQuads(q.vertices, TextureOf(q.texture));
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

void GlRenderer::Impl::DrawQuads(const std::vector<QuadVertex>& v, GLuint tex) {
  if (v.size() < 4) return;
  // Vertices past a multiple of four are dropped: 10 vertices make 2 quads, 8 uploaded vertices
  // and 12 indices. The second quad's triangles are 4, 5, 6 and 4, 6, 7.
  size_t quads = v.size() / 4;
  std::vector<uint32_t>& idx = quadIndices;  // kept across draws
  idx.clear();
  for (uint32_t q = 0; q < quads; ++q)
    idx.insert(idx.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
  // Bound before the index upload, because GL_ELEMENT_ARRAY_BUFFER then means the buffer kept in
  // this vertex array.
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(QuadVertex)), v.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STREAM_DRAW);
  glBindTexture(GL_TEXTURE_2D, tex);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
  ++draws;
}

void GlRenderer::Impl::PostPass(const DrawList& list) {
  glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
  glViewport(0, 0, out.w, out.h);
  glUseProgram(postProg);
  const PostEffect& p = list.post;
  glUniform1i(Loc(postProg, "uFxaa"), fxaa ? 1 : 0);
  glUniform2f(Loc(postProg, "uTexel"), 1.0f / static_cast<float>(out.w), 1.0f / static_cast<float>(out.h));
  glUniform1f(Loc(postProg, "uVignette"), p.vignette);
  glUniform3f(Loc(postProg, "uVignetteColor"), p.vignetteColor.r, p.vignetteColor.g, p.vignetteColor.b);
  glUniform3f(Loc(postProg, "uFilter"), p.colorFilter.r, p.colorFilter.g, p.colorFilter.b);
  glUniform1f(Loc(postProg, "uSaturation"), p.saturation);
  glUniform1f(Loc(postProg, "uExposure"), p.exposure);
  glUniform1i(Loc(postProg, "uScene"), 0);
  glBindTexture(GL_TEXTURE_2D, scene.color);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++draws;
}

void GlRenderer::Impl::OverlayPass(const DrawList& list) {
  if (list.overlay.empty()) return;
  std::vector<const OverlayQuad*>& order = overlayOrder;
  order.clear();
  for (const OverlayQuad& q : list.overlay) order.push_back(&q);
  // Stable by key without a merge buffer: the quads' addresses follow the list's order.
  std::sort(order.begin(), order.end(),
            [](auto* a, auto* b) { return a->sortKey != b->sortKey ? a->sortKey < b->sortKey : a < b; });
  glBindFramebuffer(GL_FRAMEBUFFER, shown->fbo);
  glViewport(0, 0, shown->w, shown->h);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(quadProg);
  glUniform2f(Loc(quadProg, "uScreen"), static_cast<float>(shown->w), static_cast<float>(shown->h));
  // Runs of quads with one texture go in one draw, keeping the back-to-front order.
  std::vector<QuadVertex>& run = overlayRun;
  run.clear();
  const Texture* runTex = nullptr;
  auto flush = [&] {
    glUniform1i(Loc(quadProg, "uHasTex"), runTex ? 1 : 0);
    DrawQuads(run, TextureOf(runTex));
    run.clear();
  };
  for (const OverlayQuad* q : order) {
    if (!run.empty() && q->texture != runTex) flush();
    runTex = q->texture;
    Vector2 uv[4] = {q->uv0, {q->uv1.x, q->uv0.y}, q->uv1, {q->uv0.x, q->uv1.y}};
    for (int i = 0; i < 4; ++i) run.push_back({{q->corners[i].x, q->corners[i].y, 0}, uv[i], q->color});
  }
  if (!run.empty()) flush();
  glDisable(GL_BLEND);
}

// [SECTION] public

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because deleting Impl through the unique_ptr needs the complete type.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string& error) { return impl_->Init(error); }
long long GlRenderer::drawCalls() const { return impl_->draws; }

void GlRenderer::Render(const DrawList& list) {
  Impl& m = *impl_;
  ++m.frame;
  m.draws = 0;
  int w = std::max(1, list.width), h = std::max(1, list.height);
  m.Resize(m.scene, w, h, true);
  m.Resize(m.out, w, h, false);
  m.ResizeMultisample(w, h);
  m.ShadowPass(list);
  glBindFramebuffer(GL_FRAMEBUFFER, m.SceneFbo());
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const CameraPass& p : list.passes) m.ScenePass(list, p);
  if (m.msFbo) {
    // Resolve the samples into the texture the post pass reads.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.scene.fbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // Without grading or edge smoothing the scene is the frame as it is: no pass copies it.
  m.shown = list.post.active() || m.fxaa ? &m.out : &m.scene;
  if (m.shown == &m.out) m.PostPass(list);
  m.OverlayPass(list);
  glBindVertexArray(0);
  m.models.Collect(m.frame, 300);
  // Textures not drawn for a while belong to freed assets: let them go.
  for (auto it = m.textures.begin(); it != m.textures.end();)
    if (m.frame - it->second.lastUsed > 300)
      glDeleteTextures(1, &it->second.id), it = m.textures.erase(it);
    else
      ++it;
}

void GlRenderer::Present(int w, int h) {
  const Target& shown = *impl_->shown;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, shown.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Pixel for pixel (the usual case) is a plain copy; only a scaled one filters.
  const GLenum filter = shown.w == w && shown.h == h ? GL_NEAREST : GL_LINEAR;
  glBlitFramebuffer(0, 0, shown.w, shown.h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, filter);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::ReadPixels(int& w, int& h, std::vector<uint8_t>& out) const {
  const Target& shown = *impl_->shown;
  if (!shown.fbo) return false;
  w = shown.w, h = shown.h;
  out.resize(static_cast<size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, shown.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The screen shows no alpha; blending leaves some in the target, the picture has none.
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

}  // namespace stomp
