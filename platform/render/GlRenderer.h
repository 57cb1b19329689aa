// GlRenderer: the OpenGL 3.3 back end. Draws a DrawList into an off-screen target of the
// list's size: a shadow map from the first shadowed directional light, lit instanced meshes
// (one draw per batch), outlines, the sky, transparent meshes, camera-facing quads, the
// screen effect (grading and FXAA; skipped when there is neither), then the interface
// overlay. Present() copies the target to the window; ReadPixels reads it for screenshots.
// Needs a current GL 3.3 context for its whole life.
//
// Edges: 4x MSAA where the GL offers it, except on a software rasteriser (llvmpipe,
// SwiftShader), which draws one sample and cheaper shadows (one filtered tap; a 1024 map on
// a phone-sized frame). FXAA smooths a one-sample scene on a GPU; on a software rasteriser
// it adds about a third to the frame, so it runs there only with STOMP_FXAA=1 in the
// environment (STOMP_FXAA=0 turns it off everywhere). Read once, by Init.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderModule.h"

namespace stomp {

class GlRenderer : public RenderBackend {
 public:
  GlRenderer();
  ~GlRenderer() override;
  // False (with the reason in `error`) when the context lacks what the renderer needs.
  bool Init(std::string& error);
  void Render(const DrawList& list) override;
  // Copies the last frame to the default framebuffer of `w` x `h` pixels.
  void Present(int w, int h);
  // RGBA8 rows, bottom row first; the size of the last frame.
  bool ReadPixels(int& w, int& h, std::vector<uint8_t>& out) const;
  long long drawCalls() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace stomp
