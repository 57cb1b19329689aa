/*
 * Start places and turns the bubble and sets its end; Update then resizes it and copies the
 * target's x and z. Follow has to arrive before the first Update, because an empty target makes
 * the bubble destroy itself.
 */
#include "game/giant/Emoji.h"

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(Emoji);

void Emoji::Reflect(TypeBuilder<Emoji>& r) {
  r.State("Add", &Emoji::Add);
  r.State("changeSize", &Emoji::changeSize);
  r.State("followTra", &Emoji::followTra);
  r.Op("Follow", &Emoji::Follow);
  r.Op("ChangeSize", &Emoji::ChangeSize);
}

void Emoji::Follow(Transform* transforms) { followTra = transforms; }

void Emoji::Start() {
  Transform* t = transform();
  t->SetPosition(t->position() + Vector3{0, kRise, 0});
  // Faces the camera as it is now; later camera moves are not tracked.
  if (Camera* cam = Camera::main()) t->SetRotation(cam->transform()->rotation());
  Destroy(gameObject(), kLifetime);
}

void Emoji::Update() {
  ChangeSize();
  if (!followTra) {
    Destroy(gameObject());
    return;
  }
  const Vector3 own = transform()->position();
  const Vector3 target = followTra->position();
  transform()->SetPosition({target.x, own.y, target.z});
}

void Emoji::ChangeSize() {
  changeSize += (Add ? 1.0f : -1.0f) * Time::deltaTime() / 3.0f;
  // Inside the band the direction is kept. The size starts at 0 with Add false, so the first step
  // falls below 0.2 and turns growth on; later each sweep takes about 0.6 s.
  if (changeSize > 0.4f || changeSize < 0.2f) Add = changeSize < 0.2f;
  transform()->SetLocalScale({changeSize, changeSize, changeSize});
}

}  // namespace stomp
