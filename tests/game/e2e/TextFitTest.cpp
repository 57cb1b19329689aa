// Every fixed interface text of the title and the levels, in English and in German, at a
// phone's portrait screen and a desktop's landscape one: each fits its rectangle at no less
// than half its size (longer words are drawn smaller to fit), and each rectangle lies on the
// screen. Pages are opened (made active) so that their layout is the one the player sees.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/flow/Progress.h"
#include "kit/ui/UILocalizedText.h"
#include "platform/input/Input.h"
#include "platform/render/RenderModule.h"
#include "platform/services/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/Fixture.h"

namespace stomp::test {
namespace text_fit_test {
namespace {

constexpr float kLeast = 0.5f;  // of its font size, the smallest a text may be drawn

void ActivateAll(Transform* t) {
  t->gameObject()->SetActive(true);
  for (Transform* c : t->children()) ActivateAll(c);
}

struct Screen {
  int w, h;
};

TEST(TextFit, FixedTextsFitTheirRectanglesOnTheScreenInEveryLanguage) {
  std::string error;
  auto font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error);
  ASSERT_NE(font, nullptr) << error;
  // The title, a level, the last level (its end-of-levels page) and the streets built in game.
  std::vector<int> scenes = {0, 1};
  {
    Fixture fx(STOMP_DATA_DIR);
    for (const char* name : {"Level 22", "Daily Street", "Endless Street"}) {
      const int i = fx.content().SceneIndex(name);
      ASSERT_GT(i, 0) << name;
      scenes.push_back(i);
    }
  }
  for (const char* language : {"en", "de"}) {
    for (Screen screen : {Screen{390, 844}, Screen{1280, 720}}) {
      for (int scene : scenes) {
        SCOPED_TRACE(std::string(language) + " " + std::to_string(screen.w) + "x" + std::to_string(screen.h) +
                     " scene " + std::to_string(scene));
        Fixture fx(STOMP_DATA_DIR);
        Localization::SetLanguage(language, STOMP_DATA_DIR);
        fx.engine().GetModule<RenderModule>().SetScreenSize(screen.w, screen.h);
        fx.engine().GetModule<InputModule>().SetScreenSize(screen.w, screen.h);
        fx.engine().SetActiveScene(fx.content().SceneName(scene), scene);
        fx.LoadScene(scene);
        fx.Step(2);
        for (GameObject* root : fx.engine().RootObjects())
          if (root->GetComponent<Canvas>()) ActivateAll(root->transform());
        fx.Step(1);
        int checked = 0;
        for (GameObject* root : fx.engine().RootObjects()) {
          Canvas* canvas = root->GetComponent<Canvas>();
          if (!canvas) continue;
          for (Text* t : root->GetComponentsInChildren<Text>(true)) {
            if (!t->GetComponent<UILocalizedText>() || t->text.empty()) continue;
            ++checked;
            const float k = canvas->scaleFactor();
            int w = 0, h = 0;
            font->Measure(t->text, static_cast<int>(t->fontSize * k), w, h);
            const Rect r = t->rectTransform()->rect();
            const float drawn = std::min(1.0f, r.width * k / static_cast<float>(w));
            EXPECT_GE(drawn, kLeast) << "\"" << t->text << "\" (" << t->gameObject()->name << ") is " << w
                                     << " px wide in a " << r.width * k << " px rectangle";
            Vector3 c[4];
            t->rectTransform()->GetWorldCorners(c);
            // The drawn text's own extent, centred in its rectangle.
            const float half = 0.5f * std::min(static_cast<float>(w), r.width * k);
            const float mid = 0.5f * (c[0].x + c[2].x);
            EXPECT_GE(mid - half, -1.0f) << "\"" << t->text << "\" runs off the left edge";
            EXPECT_LE(mid + half, static_cast<float>(screen.w) + 1.0f) << "\"" << t->text << "\" runs off the right";
            EXPECT_GE(std::min(c[0].y, c[2].y), -1.0f) << "\"" << t->text << "\" is below the screen";
            EXPECT_LE(std::max(c[0].y, c[2].y), static_cast<float>(screen.h) + 1.0f)
                << "\"" << t->text << "\" is above the screen";
          }
        }
        EXPECT_GT(checked, 5) << "no fixed texts found";
      }
    }
  }
  Localization::Reset();
}

}  // namespace
}  // namespace text_fit_test
}  // namespace stomp::test
