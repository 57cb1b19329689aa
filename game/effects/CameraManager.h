// CameraManager: the scene's camera switcher. Holds the main camera and named virtual
// cameras, keeps the selected one switched on by activating its object (the virtual-camera
// system then makes it drive the main camera) and switches by name through CurVCamName.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Camera;
class VirtualCamera;

class CameraManager : public Component {
 public:
  struct CameraInfo {
    std::string name;  // compared exactly; several entries may share one
    Ref<VirtualCamera> cam;
    static void Reflect(StructBuilder<CameraInfo>& b);
  };

  // Set when the manager wakes, never cleared.
  static thread_local Ref<CameraManager> instance;

  Ref<Camera> main;
  std::vector<CameraInfo> vcams;

  const std::string& CurVCamName() const { return curVCamName; }
  // Stores the name even when no camera has it; then switches the last camera off and the
  // first entry of that name on. Selecting the camera that is on leaves it on.
  void SetCurVCamName(const std::string& name);
  VirtualCamera* CurVCam() const { return curVCam.get(); }

  void Awake() override;
  // Every entry named curVCamName goes on, every other off; the last match is curVCam.
  void Start() override;

  static void Reflect(TypeBuilder<CameraManager>& r);

 private:
  std::string curVCamName;
  Ref<VirtualCamera> curVCam;
};

}  // namespace stomp
