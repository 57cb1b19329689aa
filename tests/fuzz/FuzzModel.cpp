// Fuzz target: the model file reader. An input is a .glb; when it reads, its hierarchy is
// built into an engine and every skinned vertex placed by its joints. Refusals are the
// expected outcome; anything else (a sanitizer report, a hang, an exception) is a fault.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/render/Model.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  stomp::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace stomp;
  auto model = std::make_shared<Model>();
  std::string error;
  if (!model->Read(std::string_view(reinterpret_cast<const char*>(bytes), size), "fuzz.glb", error)) return 0;
  auto engine = std::make_unique<Engine>();
  GameObject* root = model->Build(*engine, nullptr);
  if (root) {
    engine->FinishConstruction(root);
    for (auto* r : root->GetComponentsInChildren<SkinnedMeshRenderer>()) {
      const auto& palette = r->JointMatrices();
      for (const Mesh::Vertex& v : r->mesh->vertices)
        if (palette.size() == r->mesh->jointPaths.size()) (void)Mesh::SkinPoint(v, palette.data());
    }
    engine->Step(1.0f / 60.0f);
  }
  return 0;
}
