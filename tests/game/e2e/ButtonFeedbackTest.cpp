// Every button a player can reach, pressed with a finger on the real pages: the title, its
// level picker and settings, a level's game page, its pause menu and the pause menu's
// settings, the failed page after a crush and the won page at the finish. Each press is
// answered at once: a click heard over the mix (music and ambience switched off, as a
// player can), a vibration while vibration is on, and the button shrinking while held and
// coming back to its size after.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StreetLevel.h"
#include "game/flow/HapticManager.h"
#include "game/flow/Progress.h"
#include "kit/audio/AudioManager.h"
#include "kit/ui/UIButton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/services/Haptics.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/Fixture.h"

namespace stomp::test {
namespace button_feedback_test {
namespace {

constexpr int kTitle = 0;
constexpr int kLevel1 = 1;
constexpr double kClickFloorDb = -18;

std::string PathOf(const GameObject* g) {
  std::string p = g->name;
  for (Transform* up = g->transform()->parent(); up; up = up->parent()) p = up->gameObject()->name + "/" + p;
  return p;
}

// One of the places where buttons are on screen, reached as a player reaches it. A level's
// pages come from the real street (a held finger walks into its first car) or, for the
// finish, from a street emptied of traffic.
class Screen {
 public:
  explicit Screen(int scene, bool emptyStreet = false) {
    if (emptyStreet) {
      street_ = std::make_unique<StreetLevel>(scene);
      fx_ = &street_->fx();
    } else {
      own_ = std::make_unique<Fixture>(STOMP_DATA_DIR);
      fx_ = own_.get();
      fx_->engine().SetActiveScene(fx_->content().SceneName(scene), scene);
      fx_->LoadScene(scene);
    }
    fx_->Step(2);
  }
  Fixture& fx() { return *fx_; }
  Engine& engine() { return fx_->engine(); }

  // Paths are not unique (a page's heading and its MENU button are both "Title"): a button
  // is found among the objects at its path that have one.
  GameObject* ByPath(const std::string& path, bool button = false) {
    for (GameObject* g : engine().AllObjects())
      if (PathOf(g) == path && (!button || g->GetComponent<UIButton>())) return g;
    return nullptr;
  }
  void Pointer(InputEvent::Kind kind, Vector2 pixels) {
    InputModule& input = engine().GetModule<InputModule>();
    InputEvent e;
    e.kind = kind;
    e.position = {pixels.x / input.screenWidth(), pixels.y / input.screenHeight()};
    input.Push(e);
  }
  void Tap(const std::string& path) {
    GameObject* g = ByPath(path, true);
    ASSERT_TRUE(g && g->activeInHierarchy()) << path << " is not on screen";
    Vector2 at;
    ASSERT_TRUE(TapPoint(g->GetComponent<UIButton>(), at)) << path << " cannot be touched";
    Pointer(InputEvent::Kind::PointerDown, at);
    fx_->Step(3);
    Pointer(InputEvent::Kind::PointerUp, at);
    fx_->Step(3);
  }
  bool StepUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      fx_->Step(1);
    }
    return done();
  }
  bool PageButtonsIn(const std::string& page) {
    // In, and its pop-in over: the page's buttons at their full size.
    GameObject* p = ByPath(page);
    if (!p || !p->activeInHierarchy()) return false;
    for (UIButton* b : OnScreen())
      if (PathOf(b->gameObject()).rfind(page + "/", 0) == 0 && b->transform()->localScale().x > 0.999f) return true;
    return false;
  }

  // A point where a finger lands on the button itself: its middle, or else the first free
  // spot of a grid over it (the title's tap-anywhere button lies under the others).
  bool TapPoint(UIButton* b, Vector2& out) {
    auto* rect = b ? b->GetComponent<RectTransform>() : nullptr;
    EventSystem* events = EventSystem::current();
    if (!rect || !events) return false;
    Vector3 c[4];
    rect->GetWorldCorners(c);
    for (int k = 0; k < 50; ++k) {
      const float u = k == 0 ? 0.5f : 0.05f + 0.9f * static_cast<float>((k - 1) % 7) / 6;
      const float v = k == 0 ? 0.5f : 0.05f + 0.9f * static_cast<float>((k - 1) / 7) / 6;
      Vector2 p{c[0].x + (c[2].x - c[0].x) * u, c[0].y + (c[2].y - c[0].y) * v};
      Graphic* top = events->RaycastTop(p);
      for (Transform* t = top ? top->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == b->gameObject()) {
          out = p;
          return true;
        } else if (t->gameObject()->GetComponent<UIButton>())
          break;
    }
    return false;
  }
  // The buttons a finger can reach now.
  std::vector<UIButton*> OnScreen() {
    std::vector<UIButton*> out;
    Vector2 at;
    for (GameObject* g : engine().AllObjects())
      if (auto* b = g->GetComponent<UIButton>(); b && g->activeInHierarchy() && TapPoint(b, at)) out.push_back(b);
    return out;
  }

 private:
  std::unique_ptr<StreetLevel> street_;
  std::unique_ptr<Fixture> own_;
  Fixture* fx_ = nullptr;
};

double PeakDb(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak == 0 ? -120.0 : 20.0 * std::log10(peak / 32767.0);
}

// What one press of a button did.
struct Press {
  bool clickStarted = false;
  double clickPeakDb = -120;
  int haptics = 0;
  float heldScale = 1, restScale = 1, afterScale = 1;
  bool stillOnScreen = false;
};

Press PressAndRelease(Screen& s, UIButton* b) {
  Press out;
  Vector2 at;
  if (!s.TapPoint(b, at)) return out;
  AudioModule& audio = s.engine().GetModule<AudioModule>();
  Ref<UIButton> button(b);
  out.restScale = b->transform()->localScale().x;
  const size_t soundsBefore = audio.started().size();
  const size_t hapticsBefore = Haptics::Requests().size();
  audio.CaptureOutput(true);
  s.Pointer(InputEvent::Kind::PointerDown, at);
  s.fx().Step(4);
  for (size_t i = soundsBefore; i < audio.started().size(); ++i)
    if (auto clip = audio.started()[i].clip.lock(); clip && clip->name == "UIClick") out.clickStarted = true;
  out.clickPeakDb = PeakDb(audio.capturedOutput());
  audio.CaptureOutput(false);
  out.haptics = static_cast<int>(Haptics::Requests().size() - hapticsBefore);
  if (button) out.heldScale = button->transform()->localScale().x;
  s.Pointer(InputEvent::Kind::PointerUp, at);
  s.fx().Step(20);
  out.stillOnScreen = button && button->gameObject()->activeInHierarchy();
  if (out.stillOnScreen) out.afterScale = button->transform()->localScale().x;
  return out;
}

// Music and ambience off (the player's setting), so that what is heard is the click.
void QuietMix() {
  AudioManager::Instance()->MusicVolume(0);
  AudioManager::Instance()->EnvVolume(0);
}

struct Place {
  const char* name;
  std::function<std::unique_ptr<Screen>()> reach;
  size_t atLeast;  // buttons expected on screen there
};

std::unique_ptr<Screen> Title() { return std::make_unique<Screen>(kTitle); }

std::unique_ptr<Screen> TitleSettings() {
  auto s = Title();
  s->Tap("Canvas/Levels/SettingsButton");
  s->fx().StepSeconds(1.0f);
  return s;
}

std::unique_ptr<Screen> TitlePicker() {
  auto s = Title();
  s->Tap("Canvas/Levels/LevelsButton");
  s->fx().StepSeconds(1.0f);
  return s;
}

std::unique_ptr<Screen> LevelPlaying() {
  auto s = std::make_unique<Screen>(kLevel1);
  s->fx().StepSeconds(1.0f);
  return s;
}

std::unique_ptr<Screen> LevelPaused() {
  auto s = LevelPlaying();
  s->Tap("Canvas/PauseButton");
  EXPECT_TRUE(s->StepUntil([&] { return s->PageButtonsIn("Canvas/PagePause"); }, 120));
  return s;
}

std::unique_ptr<Screen> PausedSettings() {
  auto s = LevelPaused();
  s->Tap("Canvas/PagePause/Panel/Settings");
  s->fx().StepSeconds(1.0f);
  return s;
}

std::unique_ptr<Screen> LevelFailed() {
  auto s = std::make_unique<Screen>(kLevel1);
  s->Pointer(InputEvent::Kind::PointerDown, {270, 480});  // held: the giant walks into a car
  EXPECT_TRUE(s->StepUntil([&] { return s->PageButtonsIn("Canvas/PageFailed"); }, 1200)) << "no crush";
  s->Pointer(InputEvent::Kind::PointerUp, {270, 480});
  s->fx().StepSeconds(2.0f);  // past the sting
  return s;
}

std::unique_ptr<Screen> LevelWon() {
  auto s = std::make_unique<Screen>(kLevel1, true);
  s->Pointer(InputEvent::Kind::PointerDown, {270, 480});
  EXPECT_TRUE(s->StepUntil([&] { return s->PageButtonsIn("Canvas/PageSucceeded"); }, 3000)) << "no finish";
  s->Pointer(InputEvent::Kind::PointerUp, {270, 480});
  s->fx().StepSeconds(2.0f);
  return s;
}

TEST(ButtonFeedback, EveryButtonOnEveryPageClicksVibratesAndPressesDown) {
  const Place places[] = {
      {"title", Title, 3},
      {"level picker", TitlePicker, 5},
      {"title settings", TitleSettings, 5},
      {"level", LevelPlaying, 1},
      {"paused", LevelPaused, 4},
      {"paused settings", PausedSettings, 5},
      {"failed", LevelFailed, 2},
      {"won", LevelWon, 2},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    std::vector<std::string> paths;
    {
      auto s = place.reach();
      for (UIButton* b : s->OnScreen()) paths.push_back(PathOf(b->gameObject()));
    }
    EXPECT_GE(paths.size(), place.atLeast);
    for (const std::string& path : paths) {
      SCOPED_TRACE(path);
      auto s = place.reach();  // each press on a screen of its own: a press may leave it
      QuietMix();
      GameObject* g = s->ByPath(path, true);
      ASSERT_NE(g, nullptr);
      Press p = PressAndRelease(*s, g->GetComponent<UIButton>());
      EXPECT_TRUE(p.clickStarted);
      EXPECT_GE(p.clickPeakDb, kClickFloorDb);
      EXPECT_EQ(p.haptics, 1);
      EXPECT_LT(p.heldScale, p.restScale * 0.95f) << "no press animation";
      if (p.stillOnScreen) {
        EXPECT_NEAR(p.afterScale, p.restScale, 1e-4f) << "not back to its size";
      }
    }
  }
}

TEST(ButtonFeedback, WithVibrationOffAPressStillClicksAndPressesButDoesNotVibrate) {
  auto s = Title();
  QuietMix();
  HapticManager::Instance()->SetEnabled(false);
  GameObject* g = s->ByPath("Canvas/Levels/SettingsButton");
  ASSERT_NE(g, nullptr);
  Press p = PressAndRelease(*s, g->GetComponent<UIButton>());
  HapticManager::Instance()->SetEnabled(true);
  EXPECT_TRUE(p.clickStarted);
  EXPECT_EQ(p.haptics, 0);
  EXPECT_LT(p.heldScale, p.restScale * 0.95f);
}

TEST(ButtonFeedback, AQuickTapShowsTheWholePressAndAPressNearTheEdgeStillClicks) {
  auto s = TitleSettings();
  GameObject* g = s->ByPath("Canvas/PageSettings/Panel/ToggleVibration", true);
  ASSERT_NE(g, nullptr);
  auto* b = g->GetComponent<UIButton>();
  Vector3 c[4];
  g->GetComponent<RectTransform>()->GetWorldCorners(c);
  // Just inside the right edge: outside the button once it has shrunk.
  const Vector2 edge{c[2].x - 1.5f, (c[0].y + c[2].y) / 2};
  const float rest = g->transform()->localScale().x;
  ASSERT_TRUE(Progress::Get().settings.vibration);
  s->Pointer(InputEvent::Kind::PointerDown, edge);
  s->fx().Step(1);
  float smallest = g->transform()->localScale().x;
  s->Pointer(InputEvent::Kind::PointerUp, edge);
  for (int i = 0; i < 20; ++i) {
    s->fx().Step(1);
    smallest = std::min(smallest, g->transform()->localScale().x);
  }
  EXPECT_NEAR(smallest, rest * b->pressScale, 1e-3f) << "a tap goes all the way down";
  EXPECT_NEAR(g->transform()->localScale().x, rest, 1e-4f);
  EXPECT_FALSE(Progress::Get().settings.vibration) << "the tap at the edge did not reach the switch";
  Progress::Get().settings = PlayerSettings{};
}

}  // namespace
}  // namespace button_feedback_test
}  // namespace stomp::test
