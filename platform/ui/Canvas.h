// Canvas: a screen-space interface root. Its rectangle covers the screen; with
// scaleWithScreenSize the scale factor fits referenceResolution to the screen, matching the
// width (0) or the height (1) or between, by matchWidthOrHeight; with fitReference it is
// instead the largest factor that fits the whole reference rectangle on the screen (so a
// portrait layout keeps every element on a landscape or square screen, with the extra room
// at the sides). Interface coordinates below it are canvas units; the canvas root's world
// space is screen pixels.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class RectTransform;

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};
  bool scaleWithScreenSize = true;
  float matchWidthOrHeight = 0;
  bool fitReference = false;      // scale by the tighter side instead of matchWidthOrHeight
  float constantScaleFactor = 1;  // used when not scaling with the screen
  int sortingOrder = 0;

  float scaleFactor() const;
  Vector2 screenSize() const;
  // Places the root rectangle over the screen and lays out the hierarchy.
  void UpdateLayout();
  // Places only the root rectangle (cheap; for one element's up-to-date corners).
  void PlaceRoot();
  RectTransform* rectTransform() const;

  void Awake() override;
  void OnEnable() override;
  static void Reflect(TypeBuilder<Canvas>& r);
};

}  // namespace stomp
