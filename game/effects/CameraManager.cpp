#include "game/effects/CameraManager.h"

#include <algorithm>

#include "game/flow/HapticManager.h"
#include "kit/ui/UIGame.h"
#include "kit/ui/UIHaptics.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/vcam/VirtualCamera.h"

namespace stomp {

STOMP_REGISTER(CameraManager);

thread_local Ref<CameraManager> CameraManager::instance;

void CameraManager::CameraInfo::Reflect(StructBuilder<CameraInfo>& b) {
  b.Field("name", &CameraInfo::name);
  b.Field("cam", &CameraInfo::cam);
}

void CameraManager::Reflect(TypeBuilder<CameraManager>& r) {
  r.Field("main", &CameraManager::main);
  r.Field("vcams", &CameraManager::vcams);
  r.Field("curVCamName", &CameraManager::curVCamName);
  r.State("curVCam", &CameraManager::curVCam);
  r.Op("CurVCamName", &CameraManager::SetCurVCamName);
}

// [SECTION] ports of the interface kit
// The kit sits below the game, so the game hands it the two services it needs:
// the main camera as this manager holds it (for placing widgets over the scene)
// and the haptics service (for button presses). Installed at start-up, so menus
// without a camera work too.
namespace {
Camera* ManagedMainCamera() { return CameraManager::instance ? CameraManager::instance->main.get() : nullptr; }
void TriggerHaptic(HapticType type) {
  if (HapticManager* h = HapticManager::Instance()) h->Trigger(type);
}
const bool portsInstalled [[maybe_unused]] = [] {
  UIGame::SetCameraSource(&ManagedMainCamera);
  UIHaptics::SetSink(&TriggerHaptic);
  return true;
}();
}  // namespace

// [SECTION] camera manager

void CameraManager::Awake() { instance = this; }

static void SetCameraOn(const Ref<VirtualCamera>& cam, bool on) {
  if (cam) cam->gameObject()->SetActive(on);
}

void CameraManager::Start() {
  for (const CameraInfo& info : vcams) {
    bool match = info.name == curVCamName;
    if (match) curVCam = info.cam;
    SetCameraOn(info.cam, match);
  }
}

void CameraManager::SetCurVCamName(const std::string& n) {
  curVCamName = n;
  auto found = std::find_if(vcams.begin(), vcams.end(), [&](const CameraInfo& i) { return i.name == curVCamName; });
  if (found == vcams.end()) return;
  SetCameraOn(curVCam, false);
  curVCam = found->cam;
  SetCameraOn(curVCam, true);
}

}  // namespace stomp
