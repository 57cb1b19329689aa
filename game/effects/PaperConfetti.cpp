/*
 * Start builds the pieces as child quads and stores their motion in pieces_; Update then moves
 * them by hand each frame, with no physics bodies. Both draw on the same size and life, and age_
 * drives the sway and the shrinking. The object's own destruction is booked in Start, so Update
 * never has to end the effect.
 */
#include "game/effects/PaperConfetti.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(PaperConfetti);
void PaperConfetti::Reflect(TypeBuilder<PaperConfetti>& r) {
  r.Field("count", &PaperConfetti::count);
  r.Field("colors", &PaperConfetti::colors);
  r.Field("material", &PaperConfetti::material);
  r.Field("size", &PaperConfetti::size);
  r.Field("speed", &PaperConfetti::speed);
  r.Field("spread", &PaperConfetti::spread);
  r.Field("gravity", &PaperConfetti::gravity);
  r.Field("drag", &PaperConfetti::drag);
  r.Field("flutter", &PaperConfetti::flutter);
  r.Field("life", &PaperConfetti::life);
  r.State("age", &PaperConfetti::age_);
}

void PaperConfetti::Start() {
  Engine& e = gameObject()->engine();
  static const PropertyId kColor = PropertyToID("_Color");
  // Keeps a count from level data within 0 to 500; a negative one makes no pieces.
  const int n = std::clamp(count, 0, 500);
  for (int i = 0; i < n; ++i) {
    GameObject* g = e.CreateGameObject("Paper", transform());
    Transform* t = g->transform();
    t->SetLocalPosition(Vector3{Random::Range(-0.5f, 0.5f), 0, Random::Range(-0.5f, 0.5f)});
    t->SetLocalScale(Vector3{size, size * 0.6f, 1});
    t->SetLocalRotation(Quaternion::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0));
    auto* mr = g->AddComponent<MeshRenderer>();
    mr->mesh = MeshKind::Quad;
    mr->sharedMaterial = material;
    mr->castShadows = false;
    MaterialPropertyBlock b;
    // Colours are dealt in turn: with three of them, pieces 0 to 4 take 0, 1, 2, 0, 1.
    if (!colors.empty()) b.SetColor(kColor, colors[static_cast<size_t>(i) % colors.size()]);
    mr->SetPropertyBlock(b);
    // A direction in the cone about the vertical.
    const float tilt = Random::Range(0.0f, spread) * Mathf::Deg2Rad, turn = Random::Range(0.0f, 2 * Mathf::PI);
    // A unit vector: tilt 0 points straight up, and turn swings the lean around the vertical.
    const Vector3 dir{std::sin(tilt) * std::cos(turn), std::cos(tilt), std::sin(tilt) * std::sin(turn)};
    const Vector3 axis = Vector3{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 0.3f}.Normalized();
    pieces_.push_back({t, dir * (speed * Random::Range(0.45f, 1.0f)), axis, Random::Range(240.0f, 720.0f),
                       Random::Range(0.0f, 6.28f)});
  }
  Destroy(gameObject(), life);
}

void PaperConfetti::Update() {
  const float dt = Time::deltaTime();
  // With game time stopped the pieces hold still and do not age.
  if (dt <= 0) return;
  age_ += dt;
  // With life 3.5, age 3.0 gives 1 and age 3.25 gives 0.5.
  const float keep = std::clamp((life - age_) / 0.5f, 0.0f, 1.0f);  // shrinks over the last half second
  // At drag 1.6 a 0.1 s frame keeps 0.84 of the speed; the floor at 0 stops a very long frame from
  // turning the piece back.
  const float slow = std::max(0.0f, 1 - drag * dt);
  for (Piece& p : pieces_) {
    Transform* t = p.t.get();
    if (!t) continue;
    p.velocity = p.velocity * slow + Vector3{0, -gravity * dt, 0};
    const Vector3 sway{flutter * std::sin(3.1f * age_ + p.phase), 0, flutter * std::cos(2.3f * age_ + p.phase)};
    t->SetPosition(t->position() + (p.velocity + sway) * dt);
    t->SetLocalRotation(Quaternion::AngleAxis(p.rate * dt, p.axis) * t->localRotation());
    t->SetLocalScale(Vector3{size * keep, size * 0.6f * keep, 1});
  }
}

}  // namespace stomp
