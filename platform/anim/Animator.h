// Animator: plays an AnimatorController on its object. In the engine's animation slot
// (after frame updates and timed routines) each enabled animator advances by
// game delta x speed x state speed, takes transitions, applies the pose of its current state
// (cross-fading over a transition's duration), moves the object by root motion, and sends the
// animation events its playheads crossed to every component of its object that has an
// operation of that name (each event exactly once per crossing, also across a loop).
//
// Root motion: with applyRootMotion on, the root position curves of the clip move the object
// by their change, turned by the object's rotation (through its Rigidbody when it has one:
// MovePosition); with it off, the object stays where it is. At speed 0 (or below), or while
// disabled, nothing advances, no transition is taken and no event fires.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Transform;

class Animator : public Component {
 public:
  AssetRef<AnimatorController> controller;
  float speed = 1;
  bool applyRootMotion = false;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  // Switches to the state at once (no cross-fade), from its start.
  void Play(const std::string& stateName);
  // Empty when there is no controller.
  std::string currentStateName() const;
  // Time in the current state over its clip's length (1.5 = halfway through the second loop).
  float normalizedTime() const;
  bool IsInTransition() const { return next_ >= 0; }
  // Replaces the controller and restarts from its default state with default parameters.
  void SetController(AssetRef<AnimatorController> c);

  // Advances by `dt` of game time; the animation module calls it each frame.
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<Animator>& r);

 private:
  struct Binding {
    std::string path;
    Ref<Transform> target;  // empty: the path was not found
  };
  // A clip's curves bound to this animator's objects, once, when the clip first plays here:
  // per curve the index of its binding (-1: root motion, not written).
  struct ClipBinding {
    const AnimationClip* clip;
    std::vector<int> curveBinding;
  };
  struct Playhead {
    int state = -1;
    float time = 0;     // clip seconds, unwrapped (keeps growing across loops)
    bool fresh = true;  // not yet advanced: events at time 0 still due
  };
  struct PendingEvent {
    const AnimationClip* clip;
    const AnimationEvent* event;
    float at;  // playhead time of the crossing, for ordering
  };

  void EnsureStarted();
  void ResetParameters();
  int ParamIndex(const std::string& name, AnimatorParameterType type, const char* what) const;
  void SetParam(const std::string& name, AnimatorParameterType type, float v, const char* what);
  float GetParam(const std::string& name, AnimatorParameterType type, const char* what) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorTransition& t, float prevTime, float newTime) const;
  bool TryTransitions(float prevTime, float newTime);
  void BeginTransition(const AnimatorTransition& t, int to);
  void AdvancePlayhead(Playhead& p, float dt, float weight, Vector3& rootDelta, std::vector<PendingEvent>& events);
  void CollectEvents(const AnimatorState& s, const Playhead& p, float from, std::vector<PendingEvent>& out) const;
  void ApplyPose();
  void ApplyState(const Playhead& p, float weight);
  // Position and scale curves are written at once; the rotation axes of one target are
  // gathered into its Euler values (EulerOf, BlendAxis) and written once (WriteEuler).
  void WriteProperty(Transform* t, AnimatedProperty prop, float value, float weight);
  struct EulerCache;
  EulerCache& EulerOf(Transform* t);
  static void BlendAxis(EulerCache& e, int axis, float value, float weight);
  static void WriteEuler(EulerCache& e, Transform* t);
  void ApplyRootMotion(Vector3 localDelta);
  void SendEvents(const std::vector<PendingEvent>& events);
  int Resolve(const std::string& path);
  const ClipBinding& BindClip(const AnimationClip& clip);
  const AnimatorState* StateAt(int index) const;
  void WarnOnce(const std::string& key, const std::string& text);

  std::vector<float> params_;
  AnimatorController* started_ = nullptr;  // controller the state below belongs to
  Playhead current_;
  Playhead nextHead_;
  int next_ = -1;  // state faded to, -1 when not in a transition
  float fadeTime_ = 0, fadeDuration_ = 0;
  std::vector<Binding> bindings_;
  std::vector<ClipBinding> clipBindings_;
  std::vector<std::string> warned_;
  // Euler values last written per target, so unanimated axes keep their values.
  struct EulerCache {
    Ref<Transform> target;
    Vector3 euler;
    Quaternion written;
  };
  std::vector<EulerCache> eulers_;
};

}  // namespace stomp
