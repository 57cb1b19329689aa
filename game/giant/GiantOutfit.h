// GiantOutfit: the giant's clothes. Each outfit is a few colour swaps ("this vertex colour
// of his mesh becomes that one": the shirt, the trousers and their darker trims), unlocked
// by a total of stars; outfit 0 is what he wears without one (no swaps). At start he wears
// the outfit chosen on the title when the stars have unlocked it, else his own clothes.
// Wearing one gives each of `renderers` a copy of its own mesh with the colours swapped
// (the model keeps its colours; the outfit of the last copy is dropped with it).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Mesh;
class SkinnedMeshRenderer;

class GiantOutfit : public Component {
 public:
  struct Swap {
    Color from, to;  // a vertex within a few steps of 255 of `from` in each channel takes `to`
    static void Reflect(StructBuilder<Swap>& b);
  };
  struct Outfit {
    std::string name;  // shown on the title's outfit button (a term of the string table)
    int stars = 0;     // total stars that unlock it
    std::vector<Swap> colors;
    static void Reflect(StructBuilder<Outfit>& b);
  };
  std::vector<Outfit> outfits;                      // the first is his own clothes
  std::vector<Ref<SkinnedMeshRenderer>> renderers;  // the meshes that wear the outfit

  int worn() const { return worn_; }
  // Each of `renderers`' meshes as the data gave it (his own clothes).
  const std::vector<AssetRef<Mesh>>& ownMeshes() const { return own_; }
  bool Unlocked(int outfit) const;  // by the stars kept in the progress record
  // The next unlocked outfit after `outfit`, back to the first after the last.
  int NextUnlocked(int outfit) const;
  // The fewest total stars that unlock an outfit still locked; 0 when none is.
  int NextUnlockAt() const;

  void Start() override;
  void Wear(int outfit);
  static void Reflect(TypeBuilder<GiantOutfit>& r);

  // A copy of `mesh` whose vertex colours are swapped as `swaps` say.
  static AssetRef<Mesh> Recoloured(const Mesh& mesh, const std::vector<Swap>& swaps);

 private:
  int worn_ = 0;
  std::vector<AssetRef<Mesh>> own_;  // each renderer's mesh as the data gave it
};

}  // namespace stomp
