// PaperConfetti: a burst of coloured paper that tumbles down. When its object starts it
// throws `count` small squares of paper (quads drawn with `material`, each tinted one of
// `colors`) up and out in a cone of `spread` degrees at up to `speed` m/s; each piece falls
// slowly (`gravity`, air `drag`), flutters side to side and turns about its own axis, then
// shrinks away over the last half second of `life` seconds. The object goes with them.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class PaperConfetti : public Component {
 public:
  int count = 80;
  std::vector<Color> colors{Color::White()};
  AssetRef<Material> material;
  float size = 0.35f;    // metres across a piece
  float speed = 11;      // m/s at most, at the start
  float spread = 35;     // degrees off the vertical
  float gravity = 4;     // m/s^2 down
  float drag = 1.6f;     // share of the speed lost per second
  float flutter = 1.5f;  // m/s of side to side sway
  float life = 3.5f;     // seconds

  int pieces() const { return static_cast<int>(pieces_.size()); }
  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<PaperConfetti>& r);

 private:
  struct Piece {
    Ref<Transform> t;
    Vector3 velocity, axis;
    float rate = 0, phase = 0;
  };
  std::vector<Piece> pieces_;
  float age_ = 0;
};

}  // namespace stomp
