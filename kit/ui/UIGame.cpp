/*
 * Registers the interface's slots with level data, publishes the waking registry, and projects
 * world points onto its canvas. The projection asks MainCamera on each call, so a change of camera
 * takes effect at the next conversion.
 */
#include "kit/ui/UIGame.h"

#include "kit/ui/UIHudArea.h"
#include "kit/ui/UIPage.h"
#include "kit/ui/UIPopTip.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace stomp {

STOMP_REGISTER(UIGame);

thread_local Ref<UIGame> UIGame::instance;

namespace {
UIGame::CameraSource cameraSource = nullptr;
}

void UIGame::Reflect(TypeBuilder<UIGame>& r) {
  r.Field("pageMenu", &UIGame::pageMenu);
  r.Field("pageOptions", &UIGame::pageOptions);
  r.Field("pageLevels", &UIGame::pageLevels);
  r.Field("pageShop", &UIGame::pageShop);
  r.Field("pageGame", &UIGame::pageGame);
  r.Field("pagePause", &UIGame::pagePause);
  r.Field("pageFailed", &UIGame::pageFailed);
  r.Field("pageSucceeded", &UIGame::pageSucceeded);
  r.Field("pageAdFailed", &UIGame::pageAdFailed);
  r.Field("popTipNotification", &UIGame::popTipNotification);
  r.Field("popTipGeneral", &UIGame::popTipGeneral);
  r.Field("areaHud", &UIGame::areaHud);
}

void UIGame::Awake() { instance = this; }

void UIGame::SetCameraSource(CameraSource source) { cameraSource = source; }

Camera* UIGame::MainCamera() {
  // A source that returns null also falls through to the engine's camera.
  if (cameraSource)
    if (Camera* c = cameraSource()) return c;
  return Camera::main();
}

Vector2 UIGame::WorldToCanvas(Vector3 worldPos) const {
  Camera* cam = MainCamera();
  auto* rt = GetComponent<RectTransform>();
  if (!cam || !rt) {
    // The flag is mutable because this const method must remember that it has warned.
    if (!warned_) Log::Warning("UIGame '" + name() + "': WorldToCanvas needs a main camera and a RectTransform");
    warned_ = true;
    return {};
  }
  Vector3 vp = cam->WorldToViewportPoint(worldPos);
  Rect r = rt->rect();
  // Viewport coordinates start at the lower left corner; subtracting half the size moves the
  // origin to the centre. At width 1000, vp.x 0.75 gives 750 - 500 = 250.
  return {vp.x * r.width - r.width * 0.5f, vp.y * r.height - r.height * 0.5f};
}

}  // namespace stomp
