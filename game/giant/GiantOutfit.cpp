/*
 * Dresses the giant by giving his renderers recoloured copies of their meshes. Start records the
 * original meshes in own_, warns of swaps that match no vertex, then calls Wear with the outfit
 * saved in Progress or with 0. Wear builds from own_ and not from the mesh in use, so Start must
 * run first and outfits do not pile up. The unlock queries compare the total stars with an
 * outfit's need.
 */
#include "game/giant/GiantOutfit.h"

#include <cmath>
#include <cstdlib>

#include "game/flow/Progress.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(GiantOutfit);

void GiantOutfit::Swap::Reflect(StructBuilder<Swap>& b) {
  b.Field("from", &Swap::from);
  b.Field("to", &Swap::to);
}

void GiantOutfit::Outfit::Reflect(StructBuilder<Outfit>& b) {
  b.Field("name", &Outfit::name);
  b.Field("stars", &Outfit::stars);
  b.Field("colors", &Outfit::colors);
}

void GiantOutfit::Reflect(TypeBuilder<GiantOutfit>& r) {
  r.Field("outfits", &GiantOutfit::outfits);
  r.Field("renderers", &GiantOutfit::renderers);
  r.State("worn", &GiantOutfit::worn_);
  r.Op("Wear", &GiantOutfit::Wear);
}

namespace {

// A model's colours come back from its file within a step or two of what the art chose.
constexpr int kNear = 4;

// Clamped first so the result fits a byte; 0.5 gives 127.5, which rounds to 128.
uint8_t Byte(float c) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(c) * 255.0f)); }

bool Near(const uint8_t* rgb, Color c) {
  return std::abs(rgb[0] - Byte(c.r)) <= kNear && std::abs(rgb[1] - Byte(c.g)) <= kNear &&
         std::abs(rgb[2] - Byte(c.b)) <= kNear;
}

}  // namespace

AssetRef<Mesh> GiantOutfit::Recoloured(const Mesh& mesh, const std::vector<Swap>& swaps) {
  auto m = std::make_shared<Mesh>();
  m->name = mesh.name;
  m->vertices = mesh.vertices, m->indices = mesh.indices, m->parts = mesh.parts, m->bounds = mesh.bounds;
  m->jointPaths = mesh.jointPaths, m->inverseBind = mesh.inverseBind;
  for (Mesh::Vertex& v : m->vertices)
    for (const Swap& s : swaps)
      if (Near(v.color, s.from)) {
        v.color[0] = Byte(s.to.r), v.color[1] = Byte(s.to.g), v.color[2] = Byte(s.to.b);
        // The first matching swap wins, and leaving the loop keeps a new colour from being swapped
        // again by a later entry.
        break;
      }
  return m;
}

bool GiantOutfit::Unlocked(int outfit) const {
  if (outfit < 0 || outfit >= static_cast<int>(outfits.size())) return false;
  return Progress::Get().TotalStars() >= outfits[static_cast<size_t>(outfit)].stars;
}

int GiantOutfit::NextUnlocked(int outfit) const {
  const int n = static_cast<int>(outfits.size());
  // The last step comes back to `outfit` itself, so it is returned when no other is unlocked; of
  // three, 2 goes on to 0. An empty list skips the loop and with it the modulo by zero.
  for (int step = 1; step <= n; ++step)
    if (Unlocked((outfit + step) % n)) return (outfit + step) % n;
  return 0;
}

int GiantOutfit::NextUnlockAt() const {
  int at = 0;
  // With 6 stars and needs of 0, 5, 20 and 12, `at` becomes 20, then 12.
  for (size_t i = 0; i < outfits.size(); ++i)
    if (!Unlocked(static_cast<int>(i)) && (at == 0 || outfits[i].stars < at)) at = outfits[i].stars;
  return at;
}

void GiantOutfit::Start() {
  own_.clear();
  // A null keeps its place, since Wear pairs own_ with renderers by index.
  for (const auto& r : renderers) own_.push_back(r ? r->mesh : nullptr);
  // A swap whose colour none of the meshes has would change nothing: the art moved on.
  for (const Outfit& o : outfits)
    for (const Swap& s : o.colors) {
      bool found = false;
      for (const auto& m : own_)
        for (size_t v = 0; m && !found && v < m->vertices.size(); ++v) found = Near(m->vertices[v].color, s.from);
      if (!found) Log::Warning("GiantOutfit: outfit " + o.name + " swaps a colour his meshes do not have");
    }
  const int chosen = Progress::Get().outfit;
  Wear(Unlocked(chosen) ? chosen : 0);
}

void GiantOutfit::Wear(int outfit) {
  if (outfits.empty()) return;
  if (outfit < 0 || outfit >= static_cast<int>(outfits.size())) {
    Log::Warning("GiantOutfit: there is no outfit " + std::to_string(outfit) + "; he keeps his clothes");
    return;
  }
  const Outfit& o = outfits[static_cast<size_t>(outfit)];
  for (size_t i = 0; i < renderers.size() && i < own_.size(); ++i) {
    SkinnedMeshRenderer* r = renderers[i].get();
    if (!r || !own_[i]) continue;
    r->mesh = o.colors.empty() ? own_[i] : Recoloured(*own_[i], o.colors);
  }
  worn_ = outfit;
}

}  // namespace stomp
