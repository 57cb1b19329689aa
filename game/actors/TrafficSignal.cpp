/*
 * Steps a light through a timed cycle and holds back cars that arrive while it is not green. Start
 * collects the lamps and shows the first state; Update advances the clock, switches lamps only
 * when the state changes, and on amber or red calls HoldCars. That step leaves the cars' speeds
 * alone: it shifts queued cars back by one frame's travel, so it has to run on each frame of the
 * hold.
 */
#include "game/actors/TrafficSignal.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/actors/CarCon.h"
#include "game/actors/Pace.h"
#include "game/actors/StreetActors.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(TrafficSignal);

namespace {
// Indexed by the value of Light, so the order must match the enum.
const char* const kLampNames[3] = {"Green", "Amber", "Red"};

std::string LightName(const TrafficSignal& s) { return kLampNames[static_cast<int>(s.light())]; }

void FindLamps(Transform* t, std::vector<Ref<GameObject>> (&lamps)[3]) {
  for (Transform* c : t->children()) {
    for (int i = 0; i < 3; ++i)
      if (c->gameObject()->name == kLampNames[i]) lamps[i].push_back(c->gameObject());
    FindLamps(c, lamps);
  }
}
}  // namespace

void TrafficSignal::Reflect(TypeBuilder<TrafficSignal>& r) {
  r.Field("green", &TrafficSignal::green);
  r.Field("amber", &TrafficSignal::amber);
  r.Field("red", &TrafficSignal::red);
  r.Field("offset", &TrafficSignal::offset);
  r.Field("halfWidth", &TrafficSignal::halfWidth);
  r.Field("stopX", &TrafficSignal::stopX);
  r.Field("gap", &TrafficSignal::gap);
  r.State("time", &TrafficSignal::time_);
  r.Property<std::string>("light", &LightName, nullptr, false);
}

TrafficSignal::Light TrafficSignal::LightAt(float seconds) const {
  const float cycle = green + amber + red;
  // A zero, negative or NaN cycle stays green and never reaches fmod.
  if (!(cycle > 0)) return Light::Green;
  // With the defaults, second 20 wraps at 12.5 to 7.5, which is not below 6 + 1.5, so the light is
  // red.
  const float t = std::fmod(std::max(seconds + offset, 0.0f), cycle);
  if (t < green) return Light::Green;
  return t < green + amber ? Light::Amber : Light::Red;
}

void TrafficSignal::Start() {
  FindLamps(transform(), lamps_);
  light_ = LightAt(0);
  Show();
}

void TrafficSignal::Update() {
  time_ += Time::deltaTime();
  const Light now = LightAt(time_);
  if (now != light_) light_ = now, Show();
  if (light_ != Light::Green) HoldCars();
}

void TrafficSignal::Show() {
  for (int i = 0; i < 3; ++i)
    for (const Ref<GameObject>& g : lamps_[i])
      if (g) g->SetActive(i == static_cast<int>(light_));
}

// The cars of the street by lane, nearest the line first: the first stops at the line, each
// one behind a standing car stops short of it; a standing car's motion of this frame is undone.
void TrafficSignal::HoldCars() {
  for (Lane& l : lanes_) l.cars.clear();
  const float z = transform()->position().z;
  for (const Ref<Things>& entry : gameObject()->engine().GetModule<StreetActors>().live()) {
    auto* car = dynamic_cast<CarCon*>(entry.get());
    if (!car || !car->isActiveAndEnabled() || car->isFly || !(car->speed() > 0)) continue;
    const Vector3 p = car->transform()->position();
    if (!(std::fabs(p.z - z) < halfWidth)) continue;
    const float dir = car->transform()->forward().x < 0 ? 1.0f : -1.0f;  // cars drive against their forward
    auto* col = car->GetComponent<Collider>();
    const float half = col ? col->bounds().extents.x : 0;
    // Positive before the line. With stopX 7.2 and half 2, an eastbound car at x = -12 has its
    // front at -10, so 2.8; a westbound one at x = 12 gets 2.8 too.
    const float toLine = (-dir * stopX - (p.x + dir * half)) * dir;
    if (toLine < -0.05f) continue;  // past the line
    // Half-metre bands of z: 1.2 doubles to 2.4 and rounds to 2.
    const std::pair<int, int> key{static_cast<int>(std::lround(p.z * 2)), static_cast<int>(dir)};
    auto lane =
        std::lower_bound(lanes_.begin(), lanes_.end(), key, [](const Lane& l, const auto& k) { return l.key < k; });
    // Inserting at the lower_bound position keeps lanes_ sorted by key, which the next search
    // depends on.
    if (lane == lanes_.end() || lane->key != key) lane = lanes_.insert(lane, Lane{key, {}});
    lane->cars.push_back({car, toLine, 2 * half, dir});
  }
  const float dt = Time::deltaTime();
  for (auto& [lane, cars] : lanes_) {
    std::sort(cars.begin(), cars.end(), [](const Waiting& a, const Waiting& b) { return a.toLine < b.toLine; });
    float stopAt = 0;  // where the next car's front stands still, metres before the line
    for (const Waiting& w : cars) {
      if (w.toLine > stopAt + 0.6f) break;  // still on its way to the queue: so is every car behind
      Pace* pace = w.car->GetComponent<Pace>();
      const float v = pace ? pace->Current() : w.car->speed();
      w.car->transform()->Translate(Vector3{-w.dir * v * dt, 0, 0}, Space::World);
      // With gap 1, a car 4 long standing 0.3 before the line puts the next stop at 5.3.
      stopAt = w.toLine + w.length + gap;
    }
  }
}

}  // namespace stomp
