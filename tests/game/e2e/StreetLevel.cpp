/*
 * Drives a level frame by frame and records what its GameManager reports. Load hooks two of the
 * manager's actions, one filling the footfall list and one counting game-over raises; the
 * StepUntil methods then advance frames until that record, or the manager's own state, shows what
 * the test waits for. The analytics and social services are static, so they are reset both before
 * a level is built and after it is gone.
 */
#include "StreetLevel.h"

#include "game/actors/Things.h"
#include "kit/ui/UIPage.h"

namespace stomp::test {

StreetLevel::StreetLevel(int scene) {
  Analytics::Reset();
  SocialSdk::Reset();
  fx_ = std::make_unique<Fixture>(STOMP_DATA_DIR);
  Load(scene);
}

void StreetLevel::Load(int scene) {
  // A new list and counter for each load: callbacks hooked to an earlier level share the old ones
  // and cannot add to this record. frame_ is not reset, so frame numbers run on across loads.
  footfalls_ = std::make_shared<std::vector<Footfall>>();
  gameOverRaises_ = std::make_shared<int>(0);
  engine().SetActiveScene(fx_->content().SceneName(scene), scene);
  fx_->LoadScene(scene);
  for (GameObject* root : engine().RootObjects())
    if (root->name == "Spawners" || root->name == "Walkers") root->SetActive(false);
  GameManager* level = gm();
  if (!level) {
    ADD_FAILURE() << "scene " << scene << " has no GameManager";
    return;
  }
  auto falls = footfalls_;
  Ref<GameManager> ref(level);
  long long* frame = &frame_;
  // frame_ is captured by address, so each footfall gets the number of the frame being stepped,
  // not of the load.
  level->zhenDong.AddFunction([falls, ref, frame] {
    if (!ref || ref->isGameOver || !ref->currentPoint) return;
    falls->push_back({*frame, ref->currentPoint->gameObject()->name, ref->currentPoint->position()});
  });
  auto raises = gameOverRaises_;
  level->GameOverAction.AddFunction([raises] { ++*raises; });
}

std::vector<Footfall> StreetLevel::CleanWalk(int scene, size_t steps) {
  StreetLevel level(scene);
  level.Hold(true);
  EXPECT_TRUE(level.StepUntilFootfalls(steps)) << "the giant does not walk";
  EXPECT_FALSE(level.gm()->isGameOver);
  return level.footfalls();
}

StreetLevel::~StreetLevel() {
  fx_.reset();
  Analytics::Reset();
  SocialSdk::Reset();
}

void StreetLevel::Hold(bool held) {
  InputEvent e;
  e.kind = held ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
  e.position = {0.5f, 0.5f};
  engine().GetModule<InputModule>().Push(e);
}

void StreetLevel::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Counted before the step, so a footfall in the very first frame is recorded as frame 1.
    ++frame_;
    fx_->Step(1);
  }
}

bool StreetLevel::StepUntilFootfalls(size_t count, int limit) {
  for (int i = 0; i < limit && footfalls_->size() < count; ++i) Step();
  return footfalls_->size() >= count;
}

bool StreetLevel::StepUntilSwingAbove(float height, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (gm() && gm()->otherPoint && gm()->otherPoint->position().y > height) return true;
    Step();
  }
  return false;
}

bool StreetLevel::StepUntilGameOver(int limit) {
  for (int i = 0; i < limit && gm() && !gm()->isGameOver; ++i) Step();
  return gm() && gm()->isGameOver;
}

bool StreetLevel::StepUntilStreetFreezes(int limit) {
  // The count runs from the last Load: once the event has been raised, this returns true without
  // stepping.
  for (int i = 0; i < limit && *gameOverRaises_ == 0; ++i) Step();
  return *gameOverRaises_ > 0;
}

GameObject* StreetLevel::PlaceStill(const std::string& templatePath, Vector3 at) {
  auto t = fx_->content().LoadTemplate(templatePath);
  GameObject* g = engine().Instantiate(*t);
  g->transform()->SetPosition(at);
  for (Things* actor : g->GetComponents<Things>()) actor->SetEnabled(false);
  return g;
}

GameObject* StreetLevel::ByPath(const std::string& path) const {
  for (GameObject* g : fx_->engine().AllObjects()) {
    std::string p = g->name;
    for (Transform* up = g->transform()->parent(); up; up = up->parent()) p = up->gameObject()->name + "/" + p;
    if (p == path) return g;
  }
  return nullptr;
}

bool StreetLevel::PageIn(const std::string& path) const {
  GameObject* g = ByPath(path);
  UIPage* page = g ? g->GetComponent<UIPage>() : nullptr;
  return page && page->State();
}

Footfall StreetLevel::CleanFootfall(int scene, size_t k) {
  StreetLevel walk(scene);
  walk.Hold(true);
  // k starts at 0, so k = 2 needs three footfalls; a shorter walk fails the test and yields a
  // default Footfall.
  EXPECT_TRUE(walk.StepUntilFootfalls(k + 1)) << "the giant does not walk";
  return walk.footfalls().size() > k ? walk.footfalls()[k] : Footfall{};
}

int StreetLevel::Progressions(ProgressionStatus s, const std::string& name) {
  int n = 0;
  for (const auto& e : Analytics::Events()) n += e.status == s && e.name == name;
  return n;
}

}  // namespace stomp::test
