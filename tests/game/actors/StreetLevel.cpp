/*
 * Builds a small scene from inline JSON and gives tests direct handles on its controller, giant
 * and feet. The constructor keeps those pointers and steps one frame, after which a test adds
 * actors, raises footfalls by hand and steps on. The free functions read results back out, private
 * state through reflection and bubbles by scanning the scene.
 */
#include "StreetLevel.h"

#include <stdexcept>

#include "game/giant/Emoji.h"
#include "platform/data/Codec.h"
#include "platform/scene/Reflect.h"

namespace stomp::test {

namespace {
// Writes a JSON array for splicing into the object text: {0, 0, 5} becomes "[0.000000, 0.000000,
// 5.000000]".
std::string Vec(Vector3 v) {
  std::string s(1, '[');
  s += std::to_string(v.x);
  s += ", ";
  s += std::to_string(v.y);
  s += ", ";
  s += std::to_string(v.z);
  s += ']';
  return s;
}
}  // namespace

StreetLevel::StreetLevel() : f(Fixture::FixturesDir() + "/actors") {
  auto objs = f.Build(R"({"objects": [
    {"name": "Finish", "position": [0, 0, 500], "components": [{"type": "GameManager"}]},
    {"name": "Giant", "tag": "Player", "position": [0, 0, -20]},
    {"name": "LeftFoot", "tag": "LeftPoint", "position": [100, 0, 100]},
    {"name": "RightFoot", "tag": "RightPoint", "position": [100, 0, 104]}]})");
  // Build's results are taken by position, so these indices must follow the order of the JSON list
  // above.
  gm = objs[0]->GetComponent<GameManager>();
  giant = objs[1]->transform();
  left = objs[2]->transform();
  right = objs[3]->transform();
  Step();  // the controller starts: both feet are the left one until the first step
}

CarCon* StreetLevel::AddCar(Vector3 pos, Vector3 forward) {
  GameObject* g = Build(R"({"name": "Car", "layer": "Car", "position": )" + Vec(pos) + R"(,
    "components": [{"type": "Rigidbody", "mass": 800, "useGravity": false},
                   {"type": "BoxCollider", "size": [1.6, 1.2, 3.0]}, {"type": "CarCon"}]})");
  g->transform()->SetForward(forward);
  return g->GetComponent<CarCon>();
}

EnemyCon* StreetLevel::AddEnemy(Vector3 pos, Vector3 forward) {
  GameObject* g = Build(R"({"name": "Person", "layer": "Enemy", "position": )" + Vec(pos) + R"(,
    "components": [{"type": "Rigidbody", "mass": 60, "useGravity": false},
                   {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8},
                   {"type": "Animator", "controller": {"asset": "anim/enemy.json"}},
                   {"type": "EnemyCon"}]})");
  g->transform()->SetForward(forward);
  return g->GetComponent<EnemyCon>();
}

void StreetLevel::Footfall(Transform* foot) {
  // Set before the event is raised, so a listener that reads currentPoint sees the foot that has
  // just landed.
  gm->currentPoint = foot;
  gm->zhenDong.Invoke();
}

// Throws on an unregistered type or an unknown field name, so a misspelt name stops the test
// instead of comparing as an empty value.
Json FieldOf(const Component& c, const std::string& name) {
  const TypeInfo* ti = TypeRegistry::Get().Of(c);
  if (!ti) throw std::runtime_error("unregistered component type");
  WriteContext ctx;
  for (const FieldInfo* fi : ti->AllFields())
    if (fi->name == name) return WriteField(*fi, c, ctx);
  throw std::runtime_error("no field " + name);
}

float FloatOf(const Component& c, const std::string& name) { return FieldOf(c, name).get<float>(); }

// Objects already marked for destruction can still be listed, so they are skipped.
int BubbleCount(Engine& engine) {
  int n = 0;
  for (GameObject* g : engine.AllObjects())
    if (!g->pendingDestroy() && g->GetComponent<Emoji>()) ++n;
  return n;
}

}  // namespace stomp::test
