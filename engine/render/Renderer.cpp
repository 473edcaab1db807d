#include "engine/render/Renderer.h"

#include "engine/core/Runtime.h"
#include "engine/window/Screen.h"

namespace engine {

void Renderer::Attach(Runtime& runtime) {
    m_subscription = runtime.stage(FrameStage::Draw).Subscribe([this] { RenderFrame(); });
}

void Renderer::RenderFrame() {
    DrawLists& lists = DrawLists::Current();
    m_frame.Collect(Screen::width(), Screen::height(), lists);
    Draw(m_frame, lists);
    lists.Clear();
}

}  // namespace engine
