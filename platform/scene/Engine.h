// Engine: owns the scene objects and runs the frame. One frame, in this order:
//
//   1. Input is sampled (modules' BeginFrame).
//   2. Components enabled since the last frame that have not started run Start.
//   3. Physics: game time goes into an accumulator; for each whole fixed step: fixed
//      updates, then the physics step with its contact callbacks (modules' FixedStep).
//      Time scale 0 means no steps.
//   4. Frame update of every enabled component that has one.
//   5. Delayed calls and delayed destructions that are due; then timed routines resume.
//   6. Animation update (modules' AnimationUpdate): controllers advance, poses and root
//      motion are applied, animation events are dispatched.
//   7. Late update of components, then modules' LateUpdate (virtual cameras, tweens).
//   8. Culling and visibility callbacks, then drawing (modules' Cull, Draw).
//   9. End of frame: pending destructions happen, then a requested scene load.
//
// Awake and OnEnable run inside the call that creates, loads or activates an object.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RunContext.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Module.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/Template.h"

namespace stomp {

struct ProjectSettings {
  std::vector<std::string> tags{"Untagged", "MainCamera"};         // the engine's own; a project lists its tags
  std::vector<std::string> layers = std::vector<std::string>(32);  // index = layer number
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.3333333f;
  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  // Pairs of layers that do not collide (the layer collision matrix).
  std::vector<std::pair<int, int>> ignoredLayerPairs;
  std::string resourcesFolder = "resources";
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine game code talks to: the one being stepped, else the most recently created
  // (or activated) one still alive.
  static Engine& Current();
  static Engine* CurrentOrNull();
  // Makes this engine current (its time, log, random generator and object ids), as creating
  // it did; for code that drives two engines at once.
  void Activate();
  // This engine's run state (see RunContext.h).
  RunContext& run() { return *run_; }
  const RunContext& run() const { return *run_; }

  // --- frame -------------------------------------------------------------------------
  // Runs one frame of `realDelta` seconds of real time.
  void Step(float realDelta);

  // --- objects -----------------------------------------------------------------------
  GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
  // Objects built by the loader: components are added without lifecycle calls until
  // FinishConstruction(root) runs Awake and OnEnable over the hierarchy.
  GameObject* CreateUnderConstruction(const std::string& name, Transform* parent);
  void FinishConstruction(GameObject* root);
  // Removes a hierarchy that failed to build (no lifecycle had run on it).
  void DiscardUnderConstruction(GameObject* root) { DestroyNow(root); }

  // Prototypes: the objects a compiled template keeps (Blueprint.h). While a
  // PrototypeScope lives, CreateUnderConstruction makes them: they stay under construction
  // (no lifecycle ever runs) and outside the scene and every query.
  class PrototypeScope {
   public:
    explicit PrototypeScope(Engine& e) : e_(e) { ++e_.prototypeDepth_; }
    ~PrototypeScope() { --e_.prototypeDepth_; }
    PrototypeScope(const PrototypeScope&) = delete;
    PrototypeScope& operator=(const PrototypeScope&) = delete;

   private:
    Engine& e_;
  };
  void DestroyPrototype(GameObject* root);
  // Prototype objects alive (each compiled scene and template keeps some).
  size_t prototypeCount() const { return prototypes_.size(); }

  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& live, Transform* parent = nullptr);

  // Deferred to the end of the frame; with a delay, after that many seconds of game time.
  void Destroy(GameObject* obj, float delay = 0);
  void Destroy(Component* c, float delay = 0);
  // Removes a component at once: OnDisable and OnDestroy run inside the call, its routines
  // and delayed calls end, and handles to it are empty when the call returns. Safe inside
  // the frame's walks (a removed component is skipped); not for the Transform, and not for
  // the component whose method is running (it would be deleted under itself).
  void DestroyImmediate(Component* c);
  void DontDestroyOnLoad(GameObject* obj);

  // One active object carrying the tag (the first found); null when none.
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  GameObject* Find(const std::string& name) const;  // active object by name
  GameObject* FindByInstanceID(int64_t id) const;
  template <class T>
  T* FindObjectOfType() const;
  // Every live object, in creation order of the current table (roots and children).
  std::vector<GameObject*> AllObjects() const;
  std::vector<GameObject*> RootObjects() const;

  // --- scenes ------------------------------------------------------------------------
  void SetContent(ContentProvider* content) { content_ = content; }
  ContentProvider* content() const { return content_; }
  // Loads at the end of the frame (or now, when no frame is running and `now`).
  void LoadScene(int buildIndex);
  void LoadScene(const std::string& name);
  // Replaces the current scene at once; used by the runner before the first frame.
  bool LoadSceneNow(int buildIndex);
  // Destroys every object not kept across loads, at once (OnDisable, OnDestroy).
  void UnloadScene();
  const std::string& activeSceneName() const { return sceneName_; }
  int activeSceneIndex() const { return sceneIndex_; }
  void SetActiveScene(const std::string& name, int index) { sceneName_ = name, sceneIndex_ = index; }
  std::shared_ptr<const Template> LoadResource(const std::string& name);

  ProjectSettings settings;
  int LayerFromName(const std::string& name) const;  // -1 when unknown
  std::string LayerName(int layer) const;
  int GetMask(const std::vector<std::string>& layerNames) const;

  // --- modules -----------------------------------------------------------------------
  template <class M>
  M& GetModule();
  template <class M>
  M* FindModule() const;

  // --- routines, delayed calls (Scheduler.h) ------------------------------------------
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(Component* owner);
  bool RoutineRunning(RoutineId id) const;
  void InvokeLater(Component* owner, const std::string& method, float delay);
  void CancelInvoke(Component* owner, const std::string* method);
  bool IsInvoking(const Component* owner, const std::string& method) const;

  // The object the service accessor made for `resourceName` in this engine (ServiceObject.h).
  Ref<Object>& ServiceRecord(const char* resourceName);

  // --- lifecycle plumbing (GameObject and Component call these) -----------------------
  void ComponentAdded(Component* c);
  void ActivationChanged(GameObject* obj, bool wasActiveInHierarchy);
  void EnabledChanged(Component* c, bool wasEnabled);
  bool inFrame() const { return inFrame_; }

 private:
  struct HookList {
    std::vector<Component*> items;
    bool dirty = false;
  };

  void RunStarts();
  void RunFixedSteps(float gameDelta);
  template <void (Component::*Hook)()>
  void RunHook(HookList& list);
  void RunDelayed();
  void ProcessDestroyQueue();
  void DestroyNow(GameObject* obj);
  void DestroyComponentNow(Component* c);
  void RemoveFromHookLists(Component* c);
  void CallEnable(Component* c);
  void CallDisable(Component* c);
  void AwakeAndEnable(GameObject* obj);
  template <class F>
  void ForEachModule(F&& fn) {
    modules_.ForEach(fn);
  }
  GameObject* CloneUnderConstruction(const GameObject& live, Transform* parent);

  void RemoveFromTable(GameObject* g);

  std::unique_ptr<RunContext> run_;  // first: outlives every other member
  // Creation order; a destroyed object leaves a hole, closed up once holes are many.
  std::vector<std::unique_ptr<GameObject>> objects_;
  size_t holes_ = 0;
  std::vector<std::unique_ptr<GameObject>> prototypes_;  // unordered
  std::vector<GameObject*> doomedPrototypes_;
  int prototypeDepth_ = 0;
  bool destroyingPrototypes_ = false;
  bool tearingDown_ = false;
  std::vector<GameObject*> finishStack_;
  // Counts what can end an object or change which objects are active (AwakeAndEnable).
  uint64_t changes_ = 0;
  std::vector<Ref<GameObject>> awakeKids_;
  std::vector<std::pair<std::string, Ref<Object>>> services_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Component>> startBatch_;  // the starts being run, kept across frames
  HookList update_, lateUpdate_, fixedUpdate_;
  Scheduler scheduler_;
  std::vector<Object*> dueDestroys_;  // kept across frames by RunDelayed
  std::vector<Ref<Object>> destroyQueue_;
  // Kept across frames by the destroy passes (a nested pass uses its own).
  std::vector<Ref<Object>> destroyBatch_;
  std::vector<GameObject*> destroyAll_, destroyStack_;
  int destroyPasses_ = 0, destroyWalks_ = 0;
  ModuleSet modules_;
  ContentProvider* content_ = nullptr;
  std::string sceneName_;
  int sceneIndex_ = -1;
  int pendingScene_ = -1;
  double fixedAccumulator_ = 0;
  bool inFrame_ = false;
  RunContext* previous_ = nullptr;
};

template <class M>
M& Engine::GetModule() {
  const size_t id = ModuleSet::IdOf<M>();
  if (EngineModule* m = modules_.Find(id)) return static_cast<M&>(*m);
  return static_cast<M&>(modules_.Add(id, std::make_unique<M>(*this)));
}

template <class M>
M* Engine::FindModule() const {
  return static_cast<M*>(modules_.Find(ModuleSet::IdOf<M>()));
}

template <class T>
T* Engine::FindObjectOfType() const {
  for (const auto& o : objects_)
    if (o && o->activeInHierarchy())
      if (auto* c = o->GetComponent<T>()) return c;
  return nullptr;
}

// Shorthands for game code, on the current engine.
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c, float delay = 0);

}  // namespace stomp
