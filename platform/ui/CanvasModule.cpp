/*
 * Turns the active canvases into overlay quads for the render module. Draw lays out a canvas,
 * walks its hierarchy for graphics and appends quads for its images and texts, with the canvas's
 * sortingOrder as sort key. Texts go through a texture cache, which opens the font on the first
 * miss. Quads carry raw texture pointers; those for text are owned by the cache, so Draw drops
 * stale entries only after the quads are built.
 */
#include "platform/ui/CanvasModule.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace stomp {

namespace {

// A project may ship its own face in fonts/; otherwise text uses DejaVu Sans from the
// system's fonts-dejavu-core package (the browser build packs that same file into the page's
// data as fonts/DejaVuSans.ttf).
constexpr const char* kProjectFont = "fonts/DejaVuSans.ttf";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr long long kTextCacheFrames = 120;  // texts unused this long are dropped

// Tries the project's font before the system's. If both fail, the first error is logged, so the
// message points at the file looked for first.
std::unique_ptr<Font> OpenFont(const Engine& engine) {
  std::vector<std::string> paths;
  if (const ContentProvider* c = engine.content(); c && !c->DataFolder().empty())
    paths.push_back(c->DataFolder() + "/" + kProjectFont);
  paths.emplace_back(kSystemFont);
  std::string error, first;
  for (const std::string& p : paths) {
    if (auto f = Font::Load(p, error)) return f;
    if (first.empty()) first = error;
  }
  Log::Error("[ui] no font for text: " + first);
  return nullptr;
}

// Gives null when there are no pixels, as for a text made only of newlines, so no zero-sized
// texture is created.
std::shared_ptr<Texture> Rasterise(const Font& font, const std::string& text, int px) {
  TextBitmap b = font.Rasterise(text, px);
  if (b.width <= 0 || b.height <= 0) return nullptr;
  auto tex = Texture::Create(b.width, b.height, Color::Clear());
  tex->mutablePixels() = std::move(b.rgba);
  tex->Apply();
  return tex;
}

void ImageQuad(const Image& img, int sortKey, std::vector<OverlayQuad>& out) {
  Vector3 c[4];
  img.rectTransform()->GetWorldCorners(c);  // BL, TL, TR, BR
  OverlayQuad q;
  // The quad's corners run BL, BR, TR, TL, so the second and fourth world corners swap places. The
  // fill code below relies on this order.
  q.corners[0] = {c[0].x, c[0].y}, q.corners[1] = {c[3].x, c[3].y};
  q.corners[2] = {c[2].x, c[2].y}, q.corners[3] = {c[1].x, c[1].y};
  if (img.type == Image::Type::Filled) {
    float f = Mathf::Clamp01(img.fillAmount);
    if (f <= 0) return;
    if (img.fillMethod == Image::FillMethod::Horizontal) {
      // Both right corners slide along their edges and uv1.x shrinks by the same fraction, so the
      // sprite is cropped, not squeezed: at 0.25 a 200-pixel-wide image shows the left quarter of
      // its sprite over 50 pixels.
      q.corners[1] = q.corners[0] + (q.corners[1] - q.corners[0]) * f;
      q.corners[2] = q.corners[3] + (q.corners[2] - q.corners[3]) * f;
      q.uv1.x = f;
    } else {
      q.corners[3] = q.corners[0] + (q.corners[3] - q.corners[0]) * f;
      q.corners[2] = q.corners[1] + (q.corners[2] - q.corners[1]) * f;
      q.uv1.y = f;
    }
  }
  q.color = img.drawnColor();
  q.texture = img.sprite.get();
  q.sortKey = sortKey;
  if (q.color.a > 0) out.push_back(q);
}

}  // namespace

CanvasModule::CanvasModule(Engine& e) : EngineModule(e) {}
CanvasModule::~CanvasModule() = default;

// Enrolling a canvas again is harmless: it keeps its first place, which decides ties in
// sortingOrder.
void CanvasModule::Enrol(Canvas* c) {
  for (const Ref<Canvas>& r : canvases_)
    if (r.get() == c) return;
  canvases_.emplace_back(c);
}

void CanvasModule::Canvases(std::vector<Canvas*>& out) {
  // References to destroyed canvases must go first, because the loop below dereferences the
  // remaining ones unchecked.
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  out.clear();
  for (const Ref<Canvas>& c : canvases_)
    if (c->isActiveAndEnabled()) out.push_back(c.get());
  // Stable by sortingOrder, in place (the list is short; a library stable sort would take
  // a buffer from the heap every frame).
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j) std::swap(out[j], out[j - 1]);
}

void CanvasModule::LayoutAll() {
  Canvases(layoutCanvases_);
  for (Canvas* c : layoutCanvases_) c->UpdateLayout();
}

// An inactive object hides its whole subtree, while a disabled graphic drops only itself and its
// children are still visited.
static void CollectGraphics(Transform* t, std::vector<Graphic*>& out) {
  if (!t->gameObject()->activeSelf()) return;
  for (const auto& c : t->gameObject()->components())
    if (Graphic* g = ComponentCast<Graphic>::From(c.get()); g && g->enabled()) out.push_back(g);
  for (Transform* c : t->children()) CollectGraphics(c, out);
}

void CanvasModule::GraphicsOf(Canvas* c, std::vector<Graphic*>& out) {
  out.clear();
  if (c) CollectGraphics(c->transform(), out);
}

const Texture* CanvasModule::TextTexture(const std::string& text, int px) {
  // Clamped before the lookup, so sizes beyond 512 share one cache entry.
  px = std::clamp(px, 1, 512);
  auto it = textCache_.find(std::pair<std::string_view, int>(text, px));
  if (it == textCache_.end()) {
    // fontTried_ is set even when opening fails, so a missing font is searched for and logged
    // once, not on every new text.
    if (!fontTried_) font_ = OpenFont(engine()), fontTried_ = true;
    // A null result is cached as well, so a text without pixels is not rasterised again on each
    // call.
    it = textCache_.emplace(std::make_pair(text, px), Cached{font_ ? Rasterise(*font_, text, px) : nullptr, 0}).first;
  }
  it->second.lastUsed = Time::frameCount();
  return it->second.tex.get();
}

// Rasterises at screen pixels for sharp glyphs, then divides by the canvas scale to get back to
// canvas units: fontSize 40 at scale 0.5 gives 20 px, and a 90-pixel-wide texture covers 180
// units.
static void TextQuad(CanvasModule& cm, const Text& t, int sortKey, std::vector<OverlayQuad>& out) {
  if (t.text.empty()) return;
  Canvas* canvas = t.canvas();
  float k = canvas ? canvas->scaleFactor() : 1.0f;
  const int px = static_cast<int>(std::lround(t.fontSize * k));
  const Texture* tex = cm.TextTexture(t.text, px);
  if (!tex) return;
  RectTransform* rt = t.rectTransform();
  Rect r = rt->rect();
  float w = static_cast<float>(tex->width()) / k, h = static_cast<float>(tex->height()) / k;
  // A text wider than its rectangle (a longer language, a long name) is drawn smaller to fit
  // rather than spilling over its button.
  if (w > r.width && r.width > 0) {
    // Rounded down so the estimate does not exceed the width: 20 px text 180 units wide in a
    // 120-unit rectangle becomes 13 px. Below 1 px the larger texture stays.
    const int fit = static_cast<int>(std::floor(static_cast<float>(px) * r.width / w));
    if (const Texture* smaller = fit >= 1 ? cm.TextTexture(t.text, fit) : nullptr) {
      tex = smaller;
      w = static_cast<float>(tex->width()) / k, h = static_cast<float>(tex->height()) / k;
    }
  }
  // Reads the alignment as row * 3 + column, rows from the top: 5 is row 1, column 2, so fx = 1
  // and fy = 0.5, middle right.
  int a = static_cast<int>(t.alignment);
  float fx = (a % 3) * 0.5f, fy = 1.0f - (a / 3) * 0.5f;  // 0 left/bottom .. 1 right/top
  float x0 = r.x + (r.width - w) * fx, y0 = r.y + (r.height - h) * fy;
  Vector3 c[4];
  rt->GetWorldCorners(c);  // brings the transform up to date
  Matrix4x4 m = rt->transform()->localToWorldMatrix();
  Vector3 k0 = m.MultiplyPoint3x4({x0, y0, 0}), k1 = m.MultiplyPoint3x4({x0 + w, y0, 0});
  Vector3 k2 = m.MultiplyPoint3x4({x0 + w, y0 + h, 0}), k3 = m.MultiplyPoint3x4({x0, y0 + h, 0});
  OverlayQuad q;
  q.corners[0] = {k0.x, k0.y}, q.corners[1] = {k1.x, k1.y}, q.corners[2] = {k2.x, k2.y}, q.corners[3] = {k3.x, k3.y};
  q.color = t.drawnColor();
  q.texture = tex;
  q.sortKey = sortKey;
  if (q.color.a > 0) out.push_back(q);
}

void CanvasModule::Draw() {
  auto& rm = engine().GetModule<RenderModule>();
  std::vector<OverlayQuad>& out = rm.overlay();
  bool pixels = rm.backend() != nullptr;  // the null target needs no glyphs
  Canvases(drawCanvases_);
  for (Canvas* c : drawCanvases_) {
    // Layout runs even when no draw lists are wanted, so element positions stay current without
    // drawing.
    c->UpdateLayout();
    if (!rm.listsWanted()) continue;
    GraphicsOf(c, drawGraphics_);
    for (Graphic* g : drawGraphics_) {
      if (auto* img = dynamic_cast<Image*>(g))
        ImageQuad(*img, c->sortingOrder, out);
      else if (auto* txt = dynamic_cast<Text*>(g); txt && pixels)
        TextQuad(*this, *txt, c->sortingOrder, out);
    }
  }
  long long now = Time::frameCount();
  // Textures placed in quads during this call were stamped with this frame and so survive. One
  // last used at frame 100 stays through 220 and goes at 221.
  std::erase_if(textCache_, [&](const auto& kv) { return now - kv.second.lastUsed > kTextCacheFrames; });
}

}  // namespace stomp
