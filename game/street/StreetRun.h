// StreetRun: the score of a street that is not a level (the street of the day, the endless
// street): the metres the giant has walked down it, shown as he walks, kept as the street's
// best when the run ends (won, lost or left: the daily best per date, the endless best) and
// written with the best on the result pages' score lines.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"
#include "platform/scene/Transform.h"

namespace stomp {

class StreetBuilder;
class Text;

class StreetRun : public Component {
 public:
  Ref<StreetBuilder> builder;
  Ref<Text> distance;    // the HUD's metres
  Ref<Text> name;        // the HUD's name of the street
  Ref<Text> failedLine;  // the score line of the failed page
  Ref<Text> wonLine;     // the score line of the succeeded page (the street of the day)

  int metres() const { return metres_; }
  bool recorded() const { return recorded_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;  // a walk left before its end (the menu, a quit) counts too
  static void Reflect(TypeBuilder<StreetRun>& r);

 private:
  void Record();
  void ShowName();
  Ref<Transform> giant_;
  float startZ_ = 0;
  int metres_ = 0;
  int best_ = 0;
  bool newBest_ = false;
  bool recorded_ = false;
  unsigned language_ = 0;
};

}  // namespace stomp
