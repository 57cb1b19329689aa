#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Blueprint.h"
#include "platform/scene/Reflect.h"

namespace stomp {

// [SECTION] current engine, construction

namespace {
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine() : run_(std::make_unique<RunContext>()) {
  run_->engine = this;
  previous_ = run_->MakeCurrent();
}

void Engine::Activate() { run_->MakeCurrent(); }

Engine::~Engine() {
  // The objects go inside this run (their handles and ids are its own).
  RunContext* was = run_->MakeCurrent();
  tearingDown_ = true;
  scheduler_.Clear();
  for (auto& o : objects_)
    if (o) {
      for (auto& c : o->components_)
        if (c->enableCalled_) {
          c->enableCalled_ = false;
          c->OnDisable();
        }
    }
  for (auto& o : objects_)
    if (o)
      for (auto& c : o->components_)
        if (c->awoken_ && !c->destroyed_) {
          c->destroyed_ = true;
          c->OnDestroy();
        }
  // Children before parents does not matter here: every object goes at once.
  objects_.clear();
  prototypes_.clear();  // never woken: nothing to call
  // Modules go in the reverse of their making: a module may use those made before it.
  modules_.Clear();
  services_.clear();
  RunContext::Restore(was == run_.get() ? previous_ : was);
}

Engine& Engine::Current() {
  Engine* e = RunContext::Current().engine;
  assert(e && "no Engine exists: create one before using scene objects");
  return *e;
}
Engine* Engine::CurrentOrNull() { return RunContext::Current().engine; }

Ref<Object>& Engine::ServiceRecord(const char* resourceName) {
  for (auto& [name, ref] : services_)
    if (name == resourceName) return ref;
  return services_.emplace_back(resourceName, Ref<Object>()).second;
}

// [SECTION] the frame

void Engine::Step(float realDelta) {
  RunScope scope(*run_);
  auto& t = Time::Mutable();
  inFrame_ = true;
  ++t.frameCount;
  Log::SetFrame(t.frameCount);
  t.unscaledDeltaTime = realDelta;
  t.unscaledTime += realDelta;
  float gameDelta = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
  t.deltaTime = gameDelta;
  t.time += gameDelta;

  ForEachModule([](EngineModule& m) { m.BeginFrame(); });  // 1
  RunStarts();                                             // 2
  RunFixedSteps(gameDelta);                                // 3
  RunHook<&Component::Update>(update_);                    // 4
  RunDelayed();                                            // 5
  scheduler_.ResumeDue();
  ForEachModule([&](EngineModule& m) { m.AnimationUpdate(Time::deltaTime()); });  // 6
  RunHook<&Component::LateUpdate>(lateUpdate_);                                   // 7
  ForEachModule([&](EngineModule& m) { m.LateUpdate(Time::deltaTime(), t.unscaledDeltaTime); });
  ForEachModule([](EngineModule& m) { m.Cull(); });  // 8
  ForEachModule([](EngineModule& m) { m.Draw(); });
  ProcessDestroyQueue();  // 9
  ForEachModule([](EngineModule& m) { m.EndFrame(); });
  inFrame_ = false;
  if (pendingScene_ >= 0) {
    int idx = std::exchange(pendingScene_, -1);
    LoadSceneNow(idx);
  }
}

void Engine::RunStarts() {
  // Starts may enable or create more components; those start in this pass too.
  // The batches go through a kept vector and leave the queue their capacity.
  std::vector<Ref<Component>>& batch = startBatch_;
  while (!startQueue_.empty()) {
    batch.clear();
    batch.swap(startQueue_);
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
    }
  }
  batch.clear();
}

void Engine::RunFixedSteps(float gameDelta) {
  auto& t = Time::Mutable();
  fixedAccumulator_ += gameDelta;
  double step = t.fixedDeltaTime;
  while (fixedAccumulator_ + kTimeEpsilon >= step && step > 0) {
    fixedAccumulator_ -= step;
    t.inFixedStep = true;
    RunHook<&Component::FixedUpdate>(fixedUpdate_);
    ForEachModule([&](EngineModule& m) { m.FixedStep(static_cast<float>(step)); });
    t.inFixedStep = false;
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

template <void (Component::*Hook)()>
void Engine::RunHook(HookList& list) {
  // Index loop: components enabled meanwhile are appended (and skipped until started);
  // removed ones leave a null until the walk ends.
  // The components are fetched well ahead: in activation order they lie anywhere in memory,
  // and the walk would otherwise wait on each. Far enough for many reads to be in flight at
  // once (eight ahead left a shuffled list of 100 000 at about three times the cost).
  constexpr size_t kAhead = 32;
  for (size_t i = 0; i < list.items.size(); ++i) {
    if (i + kAhead < list.items.size()) __builtin_prefetch(list.items[i + kAhead]);
    Component* c = list.items[i];
    if (c && c->started_) (c->*Hook)();
  }
  if (list.dirty) {
    list.items.erase(std::remove(list.items.begin(), list.items.end(), nullptr), list.items.end());
    list.dirty = false;
  }
}

void Engine::RunDelayed() {
  scheduler_.RunDelayed(dueDestroys_);
  for (Object* o : dueDestroys_) {
    if (auto* g = dynamic_cast<GameObject*>(o)) Destroy(g);
    if (auto* c = dynamic_cast<Component*>(o)) Destroy(c);
  }
  dueDestroys_.clear();
}

// [SECTION] timed routines, delayed calls

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (!owner->gameObject()->activeInHierarchy()) {
    Log::Warning("StartCoroutine on an inactive object '" + owner->name() + "' is ignored; activate it first");
    return 0;
  }
  return scheduler_.Start(owner, std::move(routine));
}

void Engine::StopRoutine(RoutineId id) { scheduler_.Stop(id); }
void Engine::StopRoutines(Component* owner) { scheduler_.StopAll(owner); }
bool Engine::RoutineRunning(RoutineId id) const { return scheduler_.Running(id); }

void Engine::InvokeLater(Component* owner, const std::string& method, float delay) {
  scheduler_.InvokeLater(owner, method, delay);
}
void Engine::CancelInvoke(Component* owner, const std::string* method) { scheduler_.CancelInvoke(owner, method); }
bool Engine::IsInvoking(const Component* owner, const std::string& method) const {
  return scheduler_.IsInvoking(owner, method);
}

// [SECTION] objects and lifecycle

GameObject* Engine::CreateUnderConstruction(const std::string& name, Transform* parent) {
  RunScope scope(*run_);
  auto obj = std::unique_ptr<GameObject>(new GameObject);  // every member has its initialiser
  GameObject* g = obj.get();
  g->name = name;
  g->engine_ = this;
  g->constructing_ = true;
  if (prototypeDepth_ > 0) {
    g->prototype_ = true;
    g->index_ = prototypes_.size();
    prototypes_.push_back(std::move(obj));
  } else {
    g->index_ = objects_.size();
    objects_.push_back(std::move(obj));
  }
  g->components_.reserve(4);  // one allocation for the usual few components
  auto tr = std::unique_ptr<Transform>(new Transform);
  g->transform_ = tr.get();
  g->AddComponent(std::move(tr), 0, ComponentTypeId<Transform>());
  if (parent) {
    g->transform_->parent_ = parent;
    parent->children_.push_back(g->transform_);
    g->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
  }
  return g;
}

GameObject* Engine::CreateGameObject(const std::string& name, Transform* parent) {
  GameObject* g = CreateUnderConstruction(name, parent);
  FinishConstruction(g);
  return g;
}

void Engine::FinishConstruction(GameObject* root) {
  // A kept stack: finishing a clone allocates nothing once warm (no calls out from this walk).
  std::vector<GameObject*>& stack = finishStack_;
  stack.assign(1, root);
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->constructing_ = false;
    for (Transform* c : g->transform_->children()) stack.push_back(c->gameObject());
  }
  if (root->activeInHierarchy()) AwakeAndEnable(root);
}

// Parent first, then children in order; only active objects.
void Engine::AwakeAndEnable(GameObject* obj) {
  if (!obj->activeSelf_ || obj->pendingDestroy_) return;
  Ref<GameObject> guard(obj);
  // Whether the object is still there and active after a call out. The handle and the
  // parents are looked at again only when something since the last look could have
  // changed them (changes_ counts what can: activations, new parents, destructions).
  bool looked = false;
  uint64_t seen = 0;
  auto stillOn = [&] {
    if (looked && seen == changes_) return true;
    if (!guard || !obj->activeInHierarchy()) return false;
    looked = true, seen = changes_;
    return true;
  };
  for (size_t i = 0; i < obj->components_.size(); ++i) {
    Component* c = obj->components_[i].get();
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
      if (!stillOn()) return;
    }
    if (c->enabled_ && !c->enableCalled_) CallEnable(c);
    if (!stillOn()) return;
  }
  // The children as they stood, on a kept stack shared by the nested calls (each works above
  // its own start; read by index, as deeper calls may grow it).
  std::vector<Ref<GameObject>>& kids = awakeKids_;
  const size_t begin = kids.size();
  for (Transform* t : obj->transform_->children()) kids.emplace_back(t->gameObject());
  const size_t end = kids.size();
  for (size_t i = begin; i < end; ++i)
    if (GameObject* g = kids[i].get()) AwakeAndEnable(g);
  kids.resize(begin);
}

void Engine::ComponentAdded(Component* c) {
  // Called for objects already built: one under construction wakes when it is finished.
  GameObject* g = c->go_;
  if (!g->activeInHierarchy()) return;
  c->awoken_ = true;
  c->Awake();
  if (c->enabled_ && !c->enableCalled_ && g->activeInHierarchy()) CallEnable(c);
}

void Engine::CallEnable(Component* c) {
  c->enableCalled_ = true;
  auto add = [&](HookList& l, uint32_t h) {
    if (c->hooks_ & h) l.items.push_back(c);
  };
  add(update_, Hook::Update);
  add(lateUpdate_, Hook::LateUpdate);
  add(fixedUpdate_, Hook::FixedUpdate);
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
  }
  c->OnEnable();
}

void Engine::CallDisable(Component* c) {
  c->enableCalled_ = false;
  RemoveFromHookLists(c);
  c->OnDisable();
}

void Engine::RemoveFromHookLists(Component* c) {
  // Only the lists the component's hooks can have put it in.
  const uint32_t hooks = c->hooks_;
  if (!(hooks & (Hook::Update | Hook::LateUpdate | Hook::FixedUpdate))) return;
  for (auto [l, h] : {std::pair{&update_, Hook::Update}, std::pair{&lateUpdate_, Hook::LateUpdate},
                      std::pair{&fixedUpdate_, Hook::FixedUpdate}}) {
    if (!(hooks & h)) continue;
    for (auto& item : l->items)
      if (item == c) {
        item = nullptr;
        l->dirty = true;
      }
  }
}

void Engine::EnabledChanged(Component* c, bool wasEnabled) {
  (void)wasEnabled;
  GameObject* g = c->go_;
  if (g->constructing_ || !g->activeInHierarchy()) return;
  if (c->enabled_ && !c->enableCalled_) {
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    CallEnable(c);
  } else if (!c->enabled_ && c->enableCalled_) {
    CallDisable(c);
  }
}

void Engine::ActivationChanged(GameObject* obj, bool wasActive) {
  ++changes_;
  if (obj->constructing_) return;
  bool now = obj->activeInHierarchy();
  if (now == wasActive) return;
  if (now) {
    AwakeAndEnable(obj);
    return;
  }
  // Going inactive: disable the subtree that was active, ending its routines.
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    for (auto& c : g->components_) {
      if (c->enableCalled_) CallDisable(c.get());
      StopRoutines(c.get());
    }
    for (Transform* t : g->transform_->children())
      if (t->gameObject()->activeSelf_) stack.push_back(t->gameObject());
  }
}

GameObject* Engine::Instantiate(const Template& t, Transform* parent) {
  if (!content_) {
    Log::Error("Instantiate: no content is loaded");
    return nullptr;
  }
  GameObject* g = content_->Instantiate(*this, t, parent);
  if (g) FinishConstruction(g);
  return g;
}

GameObject* Engine::Instantiate(const GameObject& live, Transform* parent) {
  GameObject* g = CloneUnderConstruction(live, parent);
  if (g) FinishConstruction(g);
  return g;
}

GameObject* Engine::CloneUnderConstruction(const GameObject& live, Transform* parent) {
  Blueprint view(live);
  const std::string name = live.name + "(Clone)";
  return view.Build(*this, parent, &name);
}

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  if (prefab.tmpl) return Instantiate(*prefab.tmpl, parent);
  if (GameObject* live = prefab.live.get()) return Instantiate(*live, parent);
  Log::Error("Instantiate: the template is empty");
  return nullptr;
}

GameObject* Engine::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  if (!prefab || (prefab.tmpl && !content_)) {
    Log::Error(prefab ? "Instantiate: no content is loaded" : "Instantiate: the template is empty");
    return nullptr;
  }
  GameObject* g = prefab.tmpl ? content_->Instantiate(*this, *prefab.tmpl, parent)
                              : CloneUnderConstruction(*prefab.live.get(), parent);
  if (!g) return nullptr;
  g->transform()->SetPositionAndRotation(position, rotation);
  FinishConstruction(g);
  return g;
}

void Engine::Destroy(GameObject* obj, float delay) {
  if (!obj) return;
  if (delay > 0) {
    scheduler_.DestroyLater(obj, delay);
    return;
  }
  if (obj->pendingDestroy_) return;
  obj->pendingDestroy_ = true;
  destroyQueue_.emplace_back(obj);
}

void Engine::Destroy(Component* c, float delay) {
  if (!c) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead");
    return;
  }
  if (delay > 0) {
    scheduler_.DestroyLater(c, delay);
    return;
  }
  if (c->pendingDestroy_) return;
  c->pendingDestroy_ = true;
  destroyQueue_.emplace_back(c);
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* root = obj->transform()->root()->gameObject();
  root->dontDestroyOnLoad_ = true;
}

void Engine::ProcessDestroyQueue() {
  // OnDestroy handlers may destroy more; loop until the queue is empty.
  // The outermost pass works in kept vectors (no allocation once warm); a nested one (a
  // scene unloaded from a handler) in its own.
  std::vector<Ref<Object>> nested;
  std::vector<Ref<Object>>& batch = destroyPasses_++ == 0 ? destroyBatch_ : nested;
  while (!destroyQueue_.empty()) {
    batch.clear();
    batch.swap(destroyQueue_);
    for (auto& r : batch) {
      Object* o = r.get();
      if (auto* g = dynamic_cast<GameObject*>(o))
        DestroyNow(g);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    }
  }
  batch.clear();
  --destroyPasses_;
}

void Engine::DestroyImmediate(Component* c) {
  if (!c) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead");
    return;
  }
  RunScope scope(*run_);
  DestroyComponentNow(c);
}

void Engine::DestroyComponentNow(Component* c) {
  GameObject* g = c->go_;
  if (c->enableCalled_) CallDisable(c);
  StopRoutines(c);
  scheduler_.ReleaseStopped(c);
  if (c->awoken_ && !c->destroyed_) {
    c->destroyed_ = true;
    c->OnDestroy();
  }
  RemoveFromHookLists(c);
  auto& comps = g->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == c) {
      comps.erase(it);
      break;
    }
}

void Engine::DestroyNow(GameObject* obj) {
  ++changes_;
  // Collect the hierarchy, parent first (into kept vectors unless nested).
  std::vector<GameObject*> nestedAll, nestedStack;
  const bool outer = destroyWalks_++ == 0;
  std::vector<GameObject*>& all = outer ? destroyAll_ : nestedAll;
  std::vector<GameObject*>& stack = outer ? destroyStack_ : nestedStack;
  all.clear();
  stack.assign(1, obj);
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    all.push_back(g);
    for (Transform* t : g->transform_->children()) stack.push_back(t->gameObject());
  }
  for (GameObject* g : all) {
    g->pendingDestroy_ = true;
    for (auto& c : g->components_)
      if (c->enableCalled_) CallDisable(c.get());
  }
  for (GameObject* g : all)
    for (auto& c : g->components_) {
      StopRoutines(c.get());
      if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
    }
  scheduler_.ReleaseStopped();
  for (GameObject* g : all) {
    for (auto& c : g->components_) RemoveFromHookLists(c.get());
    ForEachModule([&](EngineModule& m) { m.ObjectRemoved(g); });
  }
  Transform* t = obj->transform_;
  if (t->parent_) {
    auto& sib = t->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
    t->parent_ = nullptr;
    obj->RefreshActiveInHierarchy();
  }
  // Children last-to-first so parents outlive them while they go.
  for (auto it = all.rbegin(); it != all.rend(); ++it) RemoveFromTable(*it);
  all.clear();
  --destroyWalks_;
}

void Engine::DestroyPrototype(GameObject* root) {
  if (!root || tearingDown_) return;
  // A prototype's fields may hold the last handle on another template, whose prototypes
  // then go too: one hierarchy at a time.
  doomedPrototypes_.push_back(root);
  if (destroyingPrototypes_) return;
  destroyingPrototypes_ = true;
  while (!doomedPrototypes_.empty()) {
    GameObject* g = doomedPrototypes_.back();
    doomedPrototypes_.pop_back();
    DestroyNow(g);
  }
  destroyingPrototypes_ = false;
}

void Engine::RemoveFromTable(GameObject* g) {
  if (g->prototype_) {
    size_t i = g->index_;
    std::unique_ptr<GameObject> gone = std::move(prototypes_[i]);
    prototypes_[i] = std::move(prototypes_.back());
    prototypes_.pop_back();
    if (i < prototypes_.size()) prototypes_[i]->index_ = i;
    return;  // `gone` is deleted here
  }
  objects_[g->index_].reset();
  ++holes_;
  // Close up once holes are a quarter of the table: each destroy costs O(1) on average and
  // walks over the table stay short.
  if (holes_ * 4 < objects_.size() + 64) return;
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) { return !p; });
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->index_ = i;
  holes_ = 0;
}

// [SECTION] queries

GameObject* Engine::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_)
    if (o && !o->pendingDestroy_ && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

GameObject* Engine::Find(const std::string& name) const {
  for (const auto& o : objects_)
    if (o && o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Engine::FindByInstanceID(int64_t id) const {
  for (const auto& o : objects_)
    if (o && o->GetInstanceID() == id) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_)
    if (o) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && !o->transform_->parent_) out.push_back(o.get());
  return out;
}

int Engine::LayerFromName(const std::string& name) const {
  for (size_t i = 0; i < settings.layers.size(); ++i)
    if (!name.empty() && settings.layers[i] == name) return static_cast<int>(i);
  return -1;
}

std::string Engine::LayerName(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(settings.layers.size())) return "";
  return settings.layers[static_cast<size_t>(layer)];
}

int Engine::GetMask(const std::vector<std::string>& names) const {
  int mask = 0;
  for (const auto& n : names) {
    int l = LayerFromName(n);
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

// [SECTION] scenes

void Engine::LoadScene(int buildIndex) {
  if (!content_ || buildIndex < 0 || buildIndex >= content_->SceneCount()) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  pendingScene_ = buildIndex;
  if (!inFrame_) {
    pendingScene_ = -1;
    LoadSceneNow(buildIndex);
  }
}

void Engine::LoadScene(const std::string& name) {
  int idx = content_ ? content_->SceneIndex(name) : -1;
  if (idx < 0) {
    Log::Error("LoadScene: no scene named '" + name + "'");
    return;
  }
  LoadScene(idx);
}

void Engine::UnloadScene() {
  for (const auto& o : objects_)
    if (o && !o->transform_->parent_ && !o->dontDestroyOnLoad_) Destroy(o.get());
  ProcessDestroyQueue();
  scheduler_.ForgetDelayedDestroys();
  ForEachModule([](EngineModule& m) { m.SceneUnloaded(); });
}

bool Engine::LoadSceneNow(int buildIndex) {
  if (!content_) return false;
  RunScope scope(*run_);
  UnloadScene();
  sceneIndex_ = buildIndex;
  sceneName_ = content_->SceneName(buildIndex);
  return content_->LoadScene(*this, buildIndex);
}

std::shared_ptr<const Template> Engine::LoadResource(const std::string& name) {
  if (!content_) return nullptr;
  return content_->LoadResource(name);
}

Prefab::operator bool() const { return tmpl != nullptr || static_cast<bool>(live); }

// [SECTION] shorthands

GameObject* Instantiate(const Prefab& p, Vector3 pos, Quaternion rot, Transform* parent) {
  return Engine::Current().Instantiate(p, pos, rot, parent);
}
GameObject* Instantiate(const Prefab& p, Transform* parent) { return Engine::Current().Instantiate(p, parent); }
void Destroy(GameObject* obj, float delay) { Engine::Current().Destroy(obj, delay); }
void Destroy(Component* c, float delay) { Engine::Current().Destroy(c, delay); }

}  // namespace stomp
