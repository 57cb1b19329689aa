// FXUtils: gives a cloned effect its life from level data alone: a playback switch over
// objects and emitters, and five features with their own flags that run from Start and
// Update on game time: auto-destroy, auto-enable, spin, a scale curve, and a fade curve over
// a sprite, an interface image or a light of the same object.
#pragma once

#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class ParticleSystem;
class SpriteRenderer;
class Light;
class Image;

class FXUtils : public Component {
 public:
  // Playback Control
  bool enablePlaybackControl = false;  // heads the group; nothing reads it
  std::vector<Ref<GameObject>> gameObjects;
  std::vector<Ref<ParticleSystem>> particleSystems;
  bool isPlaying = true;

  // Auto Destroy
  bool enableAutoDestroy = false;
  float autoDestroyTime = 0;  // 0 or less: never
  float autoDestroyDelay = 0;
  float autoDestroyTimer = 0;

  // Auto Enable
  bool enableAutoEnable = false;
  float autoEnableTime = 0;  // 0 or less: never
  float autoEnableTimer = 0;

  // Rotation
  bool enableRotation = false;
  Vector3 rotationSpeed;  // degrees per second about the object's own axes

  // Scale Curve
  bool enableScaleCurve = false;
  AnimationCurve scaleCurve;
  float scaleCurveDuration = 0;
  bool scaleCurveLoop = true;
  bool scaleCurveRandomStartPos = false;
  float scaleCurveTimer = 0;

  // Alpha Curve
  bool enableAlphaCurve = false;
  AnimationCurve alphaCurve;
  float alphaCurveDuration = 0;
  bool alphaCurveLoop = true;
  bool alphaCurveMutiplier = true;
  float alphaCurveTimer = 0;
  Color curColor{0, 0, 0, 0};
  // One value for all three targets: the last one found at start wins.
  float alphaCurveOriginValue = 0;
  Ref<SpriteRenderer> alphaCurve_SpriteRenderer;
  Ref<Light> alphaCurve_Light;
  Ref<Image> alphaCurve_Image;

  bool IsPlaying() const { return isPlaying; }
  // Switches the objects and the emitters' emission; nothing when v is the current value.
  void IsPlaying(bool v);
  // Stops playback and destroys the effect's object autoDestroyDelay seconds later.
  void Destroy();
  // Plays every emitter once; leaves isPlaying and the emission switches alone.
  void PlayOnce();

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<FXUtils>& r);

 private:
  void StartScale();
  void StartFade();
  void UpdateTimers(float dt);
  void UpdateScale(float dt);
  void UpdateFade(float dt);
  void ApplyFade(float a);
};

}  // namespace stomp
