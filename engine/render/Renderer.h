#pragma once
// The renderer draws the scene once per frame, at the runtime's Draw stage:
// it gathers a SceneFrame from the enabled cameras, lights, render settings,
// mesh renderers and blob shadows and from DrawLists::Current(), hands it to
// the implementation, then clears the draw lists for the next frame.
//
// GlRenderer (engine/render/GlRenderer.h) draws with OpenGL; NullRenderer
// (below) draws nothing, for headless runs. By default it gathers nothing
// either: its frame keeps only the view rectangle, and while it is the only
// kind of renderer attached the canvases build no quads (ListsAreDrawn), so
// a headless frame does no drawing work while layout and hit tests stay.
// Main thread only (the attachment counts are per thread).
#include "engine/core/Event.h"
#include "engine/render/SceneFrame.h"

namespace engine {

class Runtime;

class Renderer {
  public:
    Renderer() = default;
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Renders at every Draw stage of `runtime` until Detach or destruction.
    void Attach(Runtime& runtime);
    void Detach();

    // One frame now, at the current Screen size.
    void RenderFrame();
    // The frame drawn last (tests and tools inspect it).
    const SceneFrame& lastFrame() const { return m_frame; }

    // Whether anything looks at this frame's overlay quads: false while every
    // renderer attached on this thread gathers nothing (headless null
    // renderers), true when one of them draws or gathers, and true with no
    // renderer attached at all (the lists are then read by whoever fills them).
    static bool ListsAreDrawn();

  protected:
    // Whether this renderer needs the scene and the draw lists gathered.
    virtual bool gathers() const { return true; }
    virtual void Draw(const SceneFrame& frame, const DrawLists& lists) = 0;

  private:
    SceneFrame m_frame;
    Subscription m_subscription;
    bool m_attached = false;
    bool m_attachedGathering = false;  // gathers() when attached
};

class NullRenderer final : public Renderer {
  public:
    // Nothing: a headless run (no 3D gathering, no UI quads). Scene: the same
    // gathering as a drawing renderer, for tests and tools that inspect the frame.
    enum class Gathering { Nothing, Scene };
    explicit NullRenderer(Gathering gathering = Gathering::Nothing) : m_gathering(gathering) {}

  protected:
    bool gathers() const override { return m_gathering == Gathering::Scene; }
    void Draw(const SceneFrame&, const DrawLists&) override {}

  private:
    Gathering m_gathering;
};

}  // namespace engine
