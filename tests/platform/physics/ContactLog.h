// A component that writes the contacts its object hears into a shared journal, for the
// physics tests: "<object>:<Hook>:<other object>".
#pragma once

#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/GameObject.h"

namespace stomp::test {

class ContactLog : public Component {
 public:
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
  }
  std::vector<Collision> collisions;  // copies of what OnCollision* received

  void OnTriggerEnter(Collider* c) override { Note("TriggerEnter", c->gameObject()); }
  void OnTriggerStay(Collider* c) override { Note("TriggerStay", c->gameObject()); }
  void OnTriggerExit(Collider* c) override { Note("TriggerExit", c->gameObject()); }
  void OnCollisionEnter(const Collision& c) override { Hit("CollisionEnter", c); }
  void OnCollisionStay(const Collision& c) override { Hit("CollisionStay", c); }
  void OnCollisionExit(const Collision& c) override { Hit("CollisionExit", c); }

 private:
  void Hit(const char* hook, const Collision& c) {
    collisions.push_back(c);
    Note(hook, c.gameObject);
  }
  void Note(const char* hook, GameObject* other) {
    Journal().push_back(gameObject()->name + ":" + hook + ":" + other->name);
  }
};

// Journal lines with repeated neighbours folded: "A", "A", "B" -> "A", "A*", "B".
inline std::vector<std::string> Folded(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    if (!out.empty() && (out.back() == l || out.back() == l + "*")) {
      out.back() = l + "*";
      continue;
    }
    out.push_back(l);
  }
  return out;
}

}  // namespace stomp::test
