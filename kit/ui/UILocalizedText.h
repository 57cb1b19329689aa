// UILocalizedText: shows a term of the string table in the current language on the Text of
// its object, and shows it again whenever the language changes. `upper` upper-cases it by
// the language's rules. Level data puts it beside every fixed interface text; texts that code
// writes (scores, the next level) translate themselves where they are written.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class UILocalizedText : public Component {
 public:
  std::string term;
  bool upper = false;

  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<UILocalizedText>& r);

 private:
  void Show();
  unsigned shown_ = 0;  // the language generation last shown
};

}  // namespace stomp
