// Frame cost of culling and drawing: 2 000 moving lit objects (instanced) plus a full
// interface canvas, on the null target (CPU only) and on the GL back end off-screen.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlWindow.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace stomp {
namespace {

// Circles about its start so that objects keep crossing the edges of the view.
struct Drifter : Component {
  Vector3 origin;
  float phase = 0;
  void Update() override {
    phase += 0.02f;
    transform()->SetPosition(origin + Vector3{std::sin(phase) * 3, 0, std::cos(phase) * 3});
    transform()->SetEulerAngles({0, phase * 57.3f, 0});
  }
};

RectTransform* Element(Engine& e, Transform* parent, Vector2 aMin, Vector2 aMax, Vector2 pos, Vector2 size) {
  auto* rt = e.CreateGameObject("E", parent)->AddComponent<RectTransform>();
  rt->anchorMin = aMin, rt->anchorMax = aMax, rt->anchoredPosition = pos, rt->sizeDelta = size;
  return rt;
}

void BuildScene(Engine& e) {
  e.GetModule<RenderModule>().SetScreenSize(540, 960);
  GameObject* cam = e.CreateGameObject("Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 12, -20});
  cam->transform()->SetEulerAngles({30, 0, 0});
  cam->AddComponent<Camera>();
  e.CreateGameObject("Sun")->AddComponent<Light>();
  cam->transform()->SetEulerAngles({30, 0, 0});
  auto red = Material::Create(ShaderKind::Lit, Color(0.8f, 0.2f, 0.2f, 1));
  auto blue = Material::Create(ShaderKind::Lit, Color(0.2f, 0.3f, 0.9f, 1));
  for (int i = 0; i < 2000; ++i) {
    GameObject* g = e.CreateGameObject("Thing");
    auto* d = g->AddComponent<Drifter>();
    d->origin = {static_cast<float>(i % 50) * 1.5f - 37, 0.5f, static_cast<float>(i / 50) * 1.5f - 10};
    d->phase = static_cast<float>(i) * 0.1f;
    auto* mr = g->AddComponent<MeshRenderer>();
    mr->mesh = i % 3 == 0 ? MeshKind::Sphere : MeshKind::Cube;
    mr->sharedMaterial = i % 2 ? red : blue;
  }
  // A full interface: a progress bar, a grid of buttons with labels, pages of panels.
  Canvas* canvas = e.CreateGameObject("Canvas")->AddComponent<Canvas>();
  RectTransform* bar = Element(e, canvas->transform(), {0, 1}, {1, 1}, {0, -60}, {-100, 40});
  bar->gameObject()->AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.2f, 1);
  RectTransform* fill = Element(e, bar->transform(), {0, 0}, {0.5f, 1}, {}, {});
  fill->gameObject()->AddComponent<Image>()->color = Color(0.2f, 0.9f, 0.2f, 1);
  auto* slider = bar->gameObject()->AddComponent<Slider>();
  slider->fillRect = fill;
  for (int i = 0; i < 60; ++i) {
    Vector2 pos{static_cast<float>(i % 6) * 170 - 425, static_cast<float>(i / 6) * 150 - 700};
    RectTransform* b = Element(e, canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {150, 120});
    b->gameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 0.6f);
    RectTransform* l = Element(e, b->transform(), {0, 0}, {1, 1}, {}, {});
    l->gameObject()->AddComponent<Text>()->text = "Button " + std::to_string(i % 10);
  }
}

void BM_CullAndDrawNullTarget(benchmark::State& state) {
  Log::SetEcho(false);
  Engine e;
  BuildScene(e);
  e.Step(1.0f / 60);
  for (auto _ : state) e.Step(1.0f / 60);
  state.counters["visible"] = static_cast<double>(e.GetModule<RenderModule>().lastDrawList().visibleRenderers);
  state.counters["batches"] = static_cast<double>(e.GetModule<RenderModule>().lastDrawList().passes[0].batches.size());
}
BENCHMARK(BM_CullAndDrawNullTarget)->Unit(benchmark::kMillisecond);

// Arg: the edge smoothing setting (STOMP_FXAA, read when the back end starts): 0 off, 1 on
// (where the scene has one sample: a software rasteriser, or a GPU without 4x MSAA).
void BM_CullAndDrawGl(benchmark::State& state) {
  Log::SetEcho(false);
  setenv("STOMP_FXAA", state.range(0) ? "1" : "0", 1);
  GlWindow window;
  std::string openError;
  bool ctx = window.Open(540, 960, true, openError);
  if (!ctx) return state.SkipWithError(openError.c_str());
  {
    Engine e;
    BuildScene(e);
    auto r = std::make_unique<GlRenderer>();
    std::string err;
    if (!r->Init(err)) return state.SkipWithError(err.c_str());
    GlRenderer* gl = r.get();
    e.GetModule<RenderModule>().SetBackend(std::move(r));
    e.Step(1.0f / 60);
    for (auto _ : state) {
      e.Step(1.0f / 60);
      int pw, ph;
      std::vector<uint8_t> px;
      gl->ReadPixels(pw, ph, px);  // waits for the frame, so the GPU work is counted
    }
    state.counters["draws"] = static_cast<double>(gl->drawCalls());
  }
  unsetenv("STOMP_FXAA");
}
BENCHMARK(BM_CullAndDrawGl)->ArgName("fxaa")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace stomp
BENCHMARK_MAIN();
