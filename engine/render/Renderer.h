#pragma once
// The renderer draws the scene once per frame, at the runtime's Draw stage:
// it gathers a SceneFrame from the enabled cameras, lights, render settings,
// mesh renderers and blob shadows and from DrawLists::Current(), hands it to
// the implementation, then clears the draw lists for the next frame.
//
// GlRenderer (engine/render/GlRenderer.h) draws with OpenGL; NullRenderer
// (below) does the same gathering without drawing, for headless runs.
// Main thread only.
#include "engine/core/Event.h"
#include "engine/render/SceneFrame.h"

namespace engine {

class Runtime;

class Renderer {
  public:
    Renderer() = default;
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Renders at every Draw stage of `runtime` until Detach or destruction.
    void Attach(Runtime& runtime);
    void Detach() { m_subscription.Reset(); }

    // One frame now, at the current Screen size.
    void RenderFrame();
    // The frame drawn last (tests and tools inspect it).
    const SceneFrame& lastFrame() const { return m_frame; }

  protected:
    virtual void Draw(const SceneFrame& frame, const DrawLists& lists) = 0;

  private:
    SceneFrame m_frame;
    Subscription m_subscription;
};

class NullRenderer final : public Renderer {
  protected:
    void Draw(const SceneFrame&, const DrawLists&) override {}
};

}  // namespace engine
