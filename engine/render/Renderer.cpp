#include "engine/render/Renderer.h"

#include "engine/core/Runtime.h"
#include "engine/window/Letterbox.h"
#include "engine/window/Screen.h"

namespace engine {

namespace {

// Renderers attached on this thread, and how many of them gather.
struct Attachments {
    int attached = 0;
    int gathering = 0;
};

Attachments& AttachmentsHere() {
    thread_local Attachments attachments;
    return attachments;
}

}  // namespace

Renderer::~Renderer() {
    Detach();
}

void Renderer::Attach(Runtime& runtime) {
    Detach();
    m_subscription = runtime.stage(FrameStage::Draw).Subscribe([this] { RenderFrame(); });
    m_attached = true;
    m_attachedGathering = gathers();
    Attachments& here = AttachmentsHere();
    ++here.attached;
    if (m_attachedGathering) ++here.gathering;
}

void Renderer::Detach() {
    m_subscription.Reset();
    if (!m_attached) return;
    m_attached = false;
    Attachments& here = AttachmentsHere();
    --here.attached;
    if (m_attachedGathering) --here.gathering;
}

bool Renderer::ListsAreDrawn() {
    const Attachments& here = AttachmentsHere();
    return here.attached == 0 || here.gathering > 0;
}

void Renderer::RenderFrame() {
    DrawLists& lists = DrawLists::Current();
    if (gathers()) {
        m_frame.Collect(Screen::width(), Screen::height(), lists);
    } else {
        // Nothing draws this frame: keep the camera's view rectangle (for
        // tests and tools), skip the scene; hasCamera stays false, as nothing
        // of the scene is gathered.
        m_frame.CollectView(Screen::width(), Screen::height());
        m_frame.hasCamera = false;
        m_frame.hasSun = false;
        m_frame.opaque.clear();
        m_frame.transparent.clear();
        m_frame.shadows.clear();
        m_frame.billboards.clear();
    }
    Draw(m_frame, lists);
    lists.Clear();
}

}  // namespace engine
