// A screen-space canvas of 1080 x 1920 pixels built in code, with helpers for elements.
#pragma once

#include "platform/render/RenderModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/Fixture.h"

namespace stomp::test {

struct UiFixture {
  UiFixture() {
    fx.engine().GetModule<RenderModule>().SetScreenSize(1080, 1920);
    canvas = fx.engine().CreateGameObject("Canvas")->AddComponent<Canvas>();
  }
  RectTransform* Element(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                         Vector2 pos, Vector2 size) {
    GameObject* g = fx.engine().CreateGameObject(name, parent ? parent : canvas->transform());
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin, rt->anchorMax = anchorMax, rt->pivot = pivot;
    rt->anchoredPosition = pos, rt->sizeDelta = size;
    return rt;
  }
  // A centred square image of `size` pixels at `pos` from the canvas centre.
  Image* Box(const char* name, Vector2 pos, float size, Transform* parent = nullptr) {
    RectTransform* rt = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {size, size});
    return rt->gameObject()->AddComponent<Image>();
  }
  Fixture fx;
  Canvas* canvas = nullptr;
};

}  // namespace stomp::test
