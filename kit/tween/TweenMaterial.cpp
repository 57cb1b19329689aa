/*
 * Switches between two materials at once by following a boolean side. Each change of side goes
 * through Give, which finds the renderer when needed and picks the material. Start applies
 * startState over any side set earlier.
 */
#include "kit/tween/TweenMaterial.h"

#include "kit/tween/TweenReflect.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace stomp {

void TweenMaterial::Give(bool in) {
  if (!renderer) renderer = GetComponent<MeshRenderer>();
  if (renderer) renderer->SetMaterial(in ? valueIn : valueOut);
}

void TweenMaterial::SetState(bool s) {
  if (s == state) return;
  state = s;
  Give(s);
}

void TweenMaterial::In() {
  if (!state) SetState(true);
}

void TweenMaterial::Out() {
  if (state) SetState(false);
}

void TweenMaterial::Switch() { SetState(!state); }

// Gives the material even when the side is unchanged, unlike SetState.
void TweenMaterial::ForceSetState(bool s) {
  state = s;
  Give(s);
}

// Passes through the out side so that In sees a change; the in material is given last.
void TweenMaterial::ForceIn() {
  ForceSetState(false);
  In();
}

void TweenMaterial::ForceOut() {
  ForceSetState(true);
  Out();
}

void TweenMaterial::Start() {
  state = startState;
  Give(state);
}

STOMP_REGISTER(TweenMaterial);
void TweenMaterial::Reflect(TypeBuilder<TweenMaterial>& r) {
  r.Field("valueIn", &TweenMaterial::valueIn);
  r.Field("valueOut", &TweenMaterial::valueOut);
  r.Field("startState", &TweenMaterial::startState);
  r.State("renderer", &TweenMaterial::renderer);
  r.Field("state", &TweenMaterial::state);
  ReflectTweenOps(r);
  r.Op("Switch", &TweenMaterial::Switch);
}

}  // namespace stomp
