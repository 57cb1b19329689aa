// UIGame: the page registry on the root of the interface canvas. Publishes itself as the
// scene's `instance`, holds the page, pop-up tip and HUD slots that level data fills, and
// converts world positions into canvas points for everything placed over the 3D scene.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Camera;
class UIPage;
class UIPopTip;
class UIHudArea;

class UIGame : public Component {
 public:
  // The registry of the loaded scene; set when it wakes, replaced by the next scene's.
  static thread_local Ref<UIGame> instance;

  Ref<UIPage> pageMenu;
  Ref<UIPage> pageOptions;
  Ref<UIPage> pageLevels;
  Ref<UIPage> pageShop;
  Ref<UIPage> pageGame;
  Ref<UIPage> pagePause;
  Ref<UIPage> pageFailed;
  Ref<UIPage> pageSucceeded;
  Ref<UIPage> pageAdFailed;
  Ref<UIPopTip> popTipNotification;
  Ref<UIPopTip> popTipGeneral;
  Ref<UIHudArea> areaHud;

  void Awake() override;

  // Canvas units from the canvas centre over `worldPos` as the main camera sees it. The
  // depth is ignored, so a point behind the camera converts without a test. (0, 0) when
  // there is no camera or no layout rectangle (logged once per registry).
  Vector2 WorldToCanvas(Vector3 worldPos) const;

  // The main camera comes from the game's camera switcher, which lives above the kit; the
  // game installs the source. Without one, the engine's main camera is used.
  using CameraSource = Camera* (*)();
  static void SetCameraSource(CameraSource source);
  static Camera* MainCamera();

  static void Reflect(TypeBuilder<UIGame>& r);

 private:
  mutable bool warned_ = false;
};

}  // namespace stomp
