// TweenMaterial: swaps its object's mesh renderer's first material between an in material
// and an out material, at once (no motion, callbacks, delays or activation). The renderer
// is fetched on first use and again while absent; without one only `state` changes.
#pragma once

#include "kit/tween/TweenComponent.h"
#include "platform/scene/Asset.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Material;
class MeshRenderer;

class TweenMaterial : public Component {
 public:
  AssetRef<Material> valueIn;
  AssetRef<Material> valueOut;
  bool startState = true;
  bool state = false;

  bool State() const { return state; }
  void SetState(bool s);
  void In();
  void Out();
  void Switch();
  void ForceSetState(bool s);
  void ForceIn();
  void ForceOut();

  void Start() override;
  static void Reflect(TypeBuilder<TweenMaterial>& r);

 private:
  void Give(bool in);
  Ref<MeshRenderer> renderer;
  Tween tween;  // kept for stored data; no operation uses it
};

}  // namespace stomp
