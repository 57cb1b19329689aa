/*
 * Draws a debugging view over the running game and turns clicks into a selection. Filter claims F1
 * and, while the view is open, pointer events; Click tests the rows left by the last Draw and
 * falls back to Pick, which casts a ray into the scene. Draw rebuilds the rows and appends quads
 * to the render module's overlay, so a click's effect shows at the next Draw. Text positions count
 * pixels down from the top edge, while rectangles and quads count up from the bottom, so the
 * drawing methods convert between the two.
 */
#include "app/Inspector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/data/Dump.h"
#include "platform/data/Schema.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/CanvasModule.h"

namespace stomp::app {

namespace {
constexpr int kSortKey = 1 << 28;  // above every canvas
const Color kPanel{0.05f, 0.06f, 0.09f, 0.78f};
const Color kText{0.92f, 0.93f, 0.95f, 1};
const Color kDim{0.6f, 0.62f, 0.66f, 1};
const Color kHead{1.0f, 0.8f, 0.35f, 1};
const Color kPick{0.25f, 0.45f, 0.85f, 0.85f};
const Color kError{0.75f, 0.1f, 0.1f, 0.92f};

// Distance along the ray to the box, or a negative number when the ray misses it.
float HitBox(const Ray& ray, const Bounds& b) {
  // The ray is clipped against the box's three pairs of planes, and [t0, t1] is the stretch inside
  // all pairs so far. From z = -5 looking along +z at a box from -1 to 1 it ends as [4, 6], giving
  // 4. Starting t0 at 0 makes a ray from inside the box return 0 and a box behind the origin a
  // miss.
  float t0 = 0, t1 = 1e30f;
  const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z},
              d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const Vector3 lo = b.min(), hi = b.max();
  const float mn[3] = {lo.x, lo.y, lo.z}, mx[3] = {hi.x, hi.y, hi.z};
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of planes never crosses them, and dividing by d[i] would be
    // useless: it can hit only if its origin already lies between them.
    if (std::fabs(d[i]) < 1e-9f) {
      if (o[i] < mn[i] || o[i] > mx[i]) return -1;
      continue;
    }
    float a = (mn[i] - o[i]) / d[i], c = (mx[i] - o[i]) / d[i];
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a), t1 = std::min(t1, c);
    if (t0 > t1) return -1;
  }
  return t0;
}

// A field's value on one line, as the dump writes it.
std::string Short(const Json& v) {
  // Strings are shown without quotes. The two tests below then replace the text for objects that
  // refer to something, by its path or its asset name.
  std::string s = v.is_string() ? v.get<std::string>() : TidyNumbers(v).dump();
  if (v.is_object() && v.contains("path")) s = "-> " + v["path"].get<std::string>();
  if (v.is_object() && v.contains("asset") && v["asset"].is_string()) s = v["asset"].get<std::string>();
  // At most 48 bytes come out: a text of 49 keeps its first 45 and gets three dots.
  if (s.size() > 48) s = s.substr(0, 45) + "...";
  return s;
}
}  // namespace

Inspector::Inspector(Engine& e) : EngineModule(e) {}

void Inspector::Install() {
  // The filter captures this inspector, so it must not be called once the inspector is gone.
  engine().GetModule<InputModule>().SetFilter([this](const InputEvent& e) { return Filter(e); });
}

// The selection is an instance id, looked up on each use, so no pointer to a destroyed object is
// kept here; 0 means nothing is selected.
GameObject* Inspector::selected() const { return selected_ ? engine().FindByInstanceID(selected_) : nullptr; }

void Inspector::SetStats(double frameMs, long long drawCalls) {
  frameMs_ = frameMs;
  drawCalls_ = drawCalls;
}

bool Inspector::Filter(const InputEvent& e) {
  using K = InputEvent::Kind;
  // Both halves of the key press are taken, so the game sees neither, but only the press toggles.
  if (e.key == KeyCode::F1 && (e.kind == K::KeyDown || e.kind == K::KeyUp)) {
    if (e.kind == K::KeyDown) open_ = !open_;
    return true;
  }
  if (!open_) return false;
  switch (e.kind) {
    case K::PointerDown: {
      auto& rm = engine().GetModule<RenderModule>();
      // Event positions are fractions of the screen, while rows and the camera ray work in pixels:
      // 0.5 on a screen 1280 wide becomes 640.
      Click(
          {e.position.x * static_cast<float>(rm.screenWidth()), e.position.y * static_cast<float>(rm.screenHeight())});
      return true;
    }
    case K::PointerMove:
      return true;
    case K::PointerUp:
      // A hold that began before the inspector opened still ends for the game.
      return !engine().GetModule<InputModule>().pointerHeld();
    // Other events, such as keys except F1, still reach the game while the inspector is open.
    default:
      return false;
  }
}

void Inspector::Click(Vector2 px) {
  for (const Row& r : rows_) {
    if (px.x < r.box.x || px.x > r.box.x + r.box.width || px.y < r.box.y || px.y > r.box.y + r.box.height) continue;
    // Everything up to the marker's right edge folds, the indentation included. At depth 2 with
    // font_ 18 and the panel at x = 0, the text starts at 42 and markerX is 63.6.
    if (px.x <= r.markerX) {
      // erase returns how many ids it removed, so 0 means the row was folded and is now to be
      // unfolded.
      if (!expanded_.erase(r.id)) expanded_.insert(r.id);
    } else {
      selected_ = r.id;
    }
    return;
  }
  Pick(px);
}

// Without a main camera, or when the ray meets nothing, the method returns early and the old
// selection stays.
void Inspector::Pick(Vector2 px) {
  Camera* cam = Camera::main();
  if (!cam) return;
  Ray ray = cam->ScreenPointToRay({px.x, px.y, 0});
  // The nearest of what the physics world hits and what is drawn (objects without a
  // collider are picked by their bounds).
  GameObject* best = nullptr;
  float bestDistance = 1e30f;
  RaycastHit hit;
  if (Physics::Raycast(ray.origin, ray.direction, 10000.0f, hit, Physics::AllLayers,
                       QueryTriggerInteraction::Collide) &&
      hit.transform)
    best = hit.transform->gameObject(), bestDistance = hit.distance;
  for (GameObject* g : engine().AllObjects()) {
    if (!g->activeInHierarchy()) continue;
    auto* r = g->GetComponent<Renderer>();
    if (!r || !r->enabled()) continue;
    float t = HitBox(ray, r->bounds());
    // A model is picked where its triangles are, not anywhere in its box.
    if (auto* model = dynamic_cast<ModelRenderer*>(r); model && model->mesh && t >= 0 && t < bestDistance)
      t = model->RaycastMesh(ray);
    // Tested again because RaycastMesh may have replaced the box's distance: with the best at 10,
    // a box entered at 8 whose triangles are hit at 11 must not win.
    if (t >= 0 && t < bestDistance) best = g, bestDistance = t;
  }
  if (!best) return;
  selected_ = best->GetInstanceID();
  // Unfolds every ancestor, as DrawHierarchy only walks into unfolded objects and would otherwise
  // not reach the picked one.
  for (Transform* p = best->transform()->parent(); p; p = p->parent())
    expanded_.insert(p->gameObject()->GetInstanceID());
  // For the terminal (and tests): what was picked. The game's own log stays as it was.
  std::fprintf(stderr, "inspector: selected %s\n", best->transform()->Path().c_str());
}

// [SECTION] drawing

void Inspector::Box(std::vector<OverlayQuad>& out, Rect r, Color c) {
  OverlayQuad q;
  q.corners[0] = {r.x, r.y}, q.corners[1] = {r.x + r.width, r.y};
  q.corners[2] = {r.x + r.width, r.y + r.height}, q.corners[3] = {r.x, r.y + r.height};
  q.color = c;
  // Text uses a key one higher, which keeps letters above the boxes behind them.
  q.sortKey = kSortKey;
  out.push_back(q);
}

// Text is set glyph by glyph from one glyph per character, rasterised by the canvas at the
// first frame of every window run and kept in use every frame: the texts shown never make
// textures of their own (each texture is an object, and objects made only while the
// inspector is open would shift the ids of the game's objects in the dump).
void Inspector::KeepGlyphs() {
  // A glyph's slot is its character code minus 32, so '!' is 1 and '~' is 94; slot 0, the space,
  // stays null. font_ must be settled before this runs.
  auto& canvas = engine().GetModule<CanvasModule>();
  for (int ch = 33; ch < 127; ++ch)
    glyphs_[ch - 32] = canvas.TextTexture(std::string(1, static_cast<char>(ch)), static_cast<int>(font_));
}

void Inspector::Text(std::vector<OverlayQuad>& out, const std::string& s, float x, float topY, Color c,
                     float maxWidth) {
  // A maxWidth of 0 lets the text run to the screen's right edge.
  const float right = maxWidth > 0 ? x + maxWidth : static_cast<float>(screenW_);
  for (char ch : s) {
    const Texture* tex = ch > 32 && ch < 127 ? glyphs_[ch - 32] : nullptr;
    // Spaces, control characters and bytes outside ASCII have no glyph and only advance the pen,
    // by 5.76 pixels at font_ 18. A two-byte UTF-8 character therefore leaves two gaps.
    if (!tex) {
      x += font_ * 0.32f;
      continue;
    }
    float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    // Stops at the first glyph that would cross the limit instead of skipping it, or a narrower
    // letter further on could still be drawn.
    if (x + w > right) return;
    float y = static_cast<float>(screenH_) - topY - h;
    OverlayQuad q;
    q.corners[0] = {x, y}, q.corners[1] = {x + w, y}, q.corners[2] = {x + w, y + h}, q.corners[3] = {x, y + h};
    q.color = c;
    q.texture = tex;
    q.sortKey = kSortKey + 1;
    out.push_back(q);
    x += w;
  }
}

void Inspector::DrawHierarchy(std::vector<OverlayQuad>& out, Rect area) {
  rows_.clear();
  float top = static_cast<float>(screenH_) - (area.y + area.height);  // from the top edge
  float y = top + 4;
  const float bottom = top + area.height - line_;
  Text(out, "Hierarchy", area.x + 6, y, kHead);
  y += line_;
  struct Item {
    const GameObject* g;
    int depth;
  };
  // A depth-first walk with its own stack. Roots and children are pushed in reverse so that they
  // pop in order: with roots A and B, and A unfolded over a1 and a2, the rows are A, a1, a2, B.
  std::vector<Item> stack;
  auto roots = engine().RootObjects();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, 0});
  int hidden = 0;
  while (!stack.empty()) {
    Item item = stack.back();
    stack.pop_back();
    // Once the panel is full, items are counted but their children are not pushed. If only A and
    // a1 of that example fit, `hidden` ends at 2, for a2 and B.
    if (y > bottom) {
      ++hidden;
      continue;
    }
    const GameObject* g = item.g;
    int64_t id = g->GetInstanceID();
    const auto& kids = g->transform()->children();
    bool open = expanded_.count(id) > 0;
    float x = area.x + 6 + static_cast<float>(item.depth) * font_;
    float rowY = static_cast<float>(screenH_) - y - line_;
    if (id == selected_) Box(out, {area.x + 2, rowY, area.width - 4, line_}, kPick);
    std::string marker = kids.empty() ? "  " : (open ? "- " : "+ ");
    Text(out, marker + g->name, x, y + 1, g->activeInHierarchy() ? kText : kDim, area.x + area.width - x - 4);
    rows_.push_back({{area.x, rowY, area.width, line_}, x + font_ * 1.2f, id});
    y += line_;
    if (open)
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({(*it)->gameObject(), item.depth + 1});
  }
  if (hidden > 0) Text(out, "... " + std::to_string(hidden) + " more", area.x + 6, y, kDim);
}

void Inspector::DrawFields(std::vector<OverlayQuad>& out, Rect area) {
  float y = static_cast<float>(screenH_) - (area.y + area.height) + 4;
  // y already includes the 4 pixel margin. Stopping a line and a half short lets a line that
  // starts exactly at `bottom` still end inside the panel.
  const float bottom = y + area.height - line_ * 1.5f;
  const float maxW = area.width - 12;
  GameObject* g = selected();
  if (!g) {
    Text(out, "Click an object in the scene or a name above", area.x + 6, y, kDim, maxW);
    return;
  }
  // Dumped anew at each draw, so the values follow the running game.
  Json d = DumpObject(*g);
  Text(out, d["path"].get<std::string>(), area.x + 6, y, kHead, maxW);
  y += line_;
  Text(out,
       "tag " + d["tag"].get<std::string>() + "  layer " + d["layer"].get<std::string>() + "  " +
           (d["activeInHierarchy"].get<bool>() ? "active" : "inactive"),
       area.x + 6, y, kDim, maxW);
  y += line_;
  Text(out, "position " + Short(d["position"]), area.x + 6, y, kText, maxW);
  y += line_;
  for (const Json& c : d["components"]) {
    if (y > bottom) break;
    std::string head = c["type"].get<std::string>() + (c["enabled"].get<bool>() ? "" : "  (disabled)");
    Text(out, head, area.x + 6, y, kHead, maxW);
    y += line_;
    for (auto it = c["fields"].begin(); it != c["fields"].end() && y <= bottom; ++it) {
      Text(out, it.key() + ": " + Short(*it), area.x + 6 + font_, y, kText, maxW - font_);
      y += line_;
    }
  }
}

void Inspector::DrawLog(std::vector<OverlayQuad>& out, Rect area) {
  const auto& lines = Log::Lines();
  // One line is given up for the title. The 146 pixel panel that Draw makes at line_ 23 holds 6
  // lines, leaving 5 for the log.
  int n = std::max(0, static_cast<int>(area.height / line_) - 1);
  float y = static_cast<float>(screenH_) - (area.y + area.height) + 4;
  Text(out, "Log", area.x + 6, y, kHead);
  y += line_;
  // The last n lines: 12 lines with n at 5 start at index 7. The comparison comes first because
  // the unsigned subtraction would wrap with fewer than n lines.
  size_t first = lines.size() > static_cast<size_t>(n) ? lines.size() - static_cast<size_t>(n) : 0;
  for (size_t i = first; i < lines.size(); ++i) {
    const auto& l = lines[i];
    Color c = l.level == LogLevel::Error ? Color{1, 0.5f, 0.45f, 1} : (l.level == LogLevel::Warning ? kHead : kText);
    Text(out, std::to_string(l.frame) + "  " + l.text, area.x + 6, y, c, area.width - 12);
    y += line_;
  }
}

void Inspector::DrawBanner(std::vector<OverlayQuad>& out, int w, int h) {
  // Long messages are wrapped at path and word boundaries.
  std::vector<std::string> lines;
  // An estimate that takes a glyph as 0.62 of font_ wide: 113 characters on a screen 1280 wide at
  // font_ 18. Text still clips a line that turns out wider.
  size_t perLine = static_cast<size_t>(std::max(20.0f, (static_cast<float>(w) - 16) / (font_ * 0.62f)));
  std::string rest = banner_;
  while (!rest.empty() && lines.size() < 6) {
    if (rest.size() <= perLine) {
      lines.push_back(rest);
      break;
    }
    size_t cut = rest.find_last_of(" /", perLine);
    // A break in the first half would leave a very short line, so the text is cut at the limit
    // instead: with perLine 20, a last separator at 8 is ignored. Each pass removes at least one
    // character, so the loop ends; what is left after six lines is not shown.
    if (cut == std::string::npos || cut < perLine / 2) cut = perLine;
    lines.push_back(rest.substr(0, cut + 1));
    rest = rest.substr(cut + 1);
  }
  float height = line_ * static_cast<float>(lines.size()) + 10;
  Box(out, {0, static_cast<float>(h) - height, static_cast<float>(w), height}, kError);
  float y = 5;
  for (const auto& l : lines) {
    Text(out, l, 8, y, kText, static_cast<float>(w) - 16);
    y += line_;
  }
}

void Inspector::Draw() {
  auto& rm = engine().GetModule<RenderModule>();
  if (!rm.backend()) return;
  screenW_ = std::max(1, rm.screenWidth());
  screenH_ = std::max(1, rm.screenHeight());
  if (!fontSet_) {
    // Chosen once, from the first frame's size, and kept when the window is resized. A shorter
    // side of 720 gives font_ 18 and line_ 23; one of 2160 is held at 22.
    font_ = std::round(std::clamp(static_cast<float>(std::min(screenW_, screenH_)) / 40.0f, 11.0f, 22.0f));
    line_ = std::round(font_ * 1.3f);
    fontSet_ = true;
  }
  // Comes after the font size is set, which it reads, and before the early return, so that it also
  // runs while the inspector is closed.
  KeepGlyphs();
  if (!open_ && banner_.empty()) {
    rows_.clear();
    return;
  }
  std::vector<OverlayQuad>& out = rm.overlay();
  const float w = static_cast<float>(screenW_), h = static_cast<float>(screenH_);
  if (open_) {
    // Moves the header down to make room for a banner: 57.5 pixels at line_ 23, where a banner of
    // two lines takes 56.
    float top = banner_.empty() ? 0 : line_ * 2.5f;
    float panelW = std::round(w * 0.5f);
    Rect header{0, h - top - line_ - 6, w, line_ + 6};
    Box(out, header, kPanel);
    char stats[96];
    std::snprintf(stats, sizeof stats, "Inspector (F1)   %.1f ms   %lld draw calls", frameMs_, drawCalls_);
    Text(out, stats, 6, top + 3, kText, w - 12);
    float below = header.y;
    float logH = line_ * 6 + 8;
    // Hierarchy and fields split what lies between header and log. At a height of 720 with line_
    // 23 and no banner, the header starts at 691, the log ends at 146, and each gets 272.5 pixels.
    Rect hierarchy{0, below - (below - logH) * 0.5f, panelW, (below - logH) * 0.5f};
    Rect fields{0, logH, panelW, hierarchy.y - logH};
    Rect log{0, 0, w, logH};
    Box(out, hierarchy, kPanel);
    Box(out, fields, kPanel);
    Box(out, log, kPanel);
    DrawHierarchy(out, hierarchy);
    DrawFields(out, fields);
    DrawLog(out, log);
  } else {
    rows_.clear();
  }
  if (!banner_.empty()) DrawBanner(out, screenW_, screenH_);
}

}  // namespace stomp::app
