// The title, loaded in an engine of its own with the saved record read as at start-up, and
// tapped the way a finger taps it.
#pragma once

#include <string>

#include "support/Fixture.h"

namespace stomp::test {

class TitleScreen {
 public:
  TitleScreen();

  // Any object (active or not) by its path from the root, "Canvas/Levels/Play".
  GameObject* ByPath(const std::string& path);
  // A finger down and up on the middle of the object's rectangle, as the screen shows it.
  void Tap(const std::string& path);
  std::string TextAt(const std::string& path);
  std::string Caption(const std::string& toggle) { return TextAt("Canvas/PageSettings/Panel/" + toggle + "/Caption"); }
  Fixture& fx() { return fx_; }

 private:
  Fixture fx_;
};

}  // namespace stomp::test
