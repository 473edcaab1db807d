#include "engine/ui/Canvas.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/window/Screen.h"

namespace engine {

namespace {

// Enabled canvases in the order they were enabled, and the frame hooks that
// live while there is at least one.
struct CanvasRegistry {
    std::vector<Canvas*> canvases;
    Subscription pointerHook;
    Subscription drawHook;
};

CanvasRegistry& Registry() {
    static CanvasRegistry registry;
    return registry;
}

struct EmitState {
    OverlayList& list;
    CanvasMapping mapping;
};

void EmitTree(GameObject& object, const RectLayout& parentLayout, float parentAlpha, glm::vec4 clip,
              const EmitState& state, bool isLayerRoot) {
    const UiParts& parts = UiPartsOf(object);
    const std::optional<RectLayout> walked = CanvasWalkLayout(object, parts, parentLayout, isLayerRoot);
    if (!walked) return;
    const RectLayout& layout = *walked;

    float alpha = parentAlpha;
    for (const CanvasGroup* group : parts.groups)
        if (CanvasWalkUses(*group))
            alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
    // Fully transparent objects still walk their children: a group below may
    // ignore its parents' alpha.
    if (const auto masked = CanvasWalkMaskedClip(object, parts, layout, clip, state.mapping)) {
        clip = *masked;
        if (clip.z == 0.0f || clip.w == 0.0f) return;
    }

    QuadSink sink(state.list, layout, state.mapping, alpha, clip);
    // Indexed: a graphic's Emit may not change the list, but stay safe if it grows.
    for (std::size_t i = 0; i < parts.graphics.size(); ++i)
        if (Graphic* graphic = parts.graphics[i]; CanvasWalkUses(*graphic)) graphic->Emit(sink);
    for (std::size_t i = 0; i < object.children().size(); ++i)
        EmitTree(*object.children()[i], layout, alpha, clip, state, false);
}

}  // namespace

bool Canvas::isRootCanvas() const {
    for (const GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const GameObject* p = gameObject().parent(); p; p = p->parent())
        if (const auto* c = p->GetComponent<Canvas>()) root = c;
    return *root;
}

CanvasMapping Canvas::MappingFor(glm::vec2 reference) {
    const glm::vec2 window{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    CanvasMapping mapping;
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f)) {
        // No ratio to fit: one unit per pixel, centred.
        mapping.rect = {(window - reference) * 0.5f, reference};
        return mapping;
    }
    // LetterboxRect's fit of the reference ratio: for the default reference
    // size, the rectangle the 3D view is drawn into.
    const PixelRect r = LetterboxRect(Screen::width(), Screen::height(), reference.x, reference.y);
    mapping.rect = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                    static_cast<float>(r.height)};
    mapping.scale = glm::vec2(mapping.rect.z, mapping.rect.w) / reference;
    return mapping;
}

float Canvas::ScaleFor(glm::vec2 reference) {
    const CanvasMapping mapping = MappingFor(reference);
    return std::min(mapping.scale.x, mapping.scale.y);
}

RectLayout Canvas::RootLayout(glm::vec2 reference) {
    RectLayout layout;
    layout.size = reference;
    layout.pivot = glm::vec2(0.5f);
    layout.toCanvas = glm::mat3(1.0f);
    layout.toCanvas[2] = glm::vec3(reference * 0.5f, 1.0f);
    return layout;
}

void Canvas::OnEnable() {
    RectTransform::Of(gameObject());
    CanvasRegistry& registry = Registry();
    registry.canvases.push_back(this);
    if (registry.canvases.size() == 1) {
        Runtime& runtime = Runtime::Current();
        registry.pointerHook =
            runtime.stage(FrameStage::AfterUpdate).Subscribe([] { EventSystem::ProcessInput(); });
        registry.drawHook = runtime.stage(FrameStage::AfterLateUpdate).Subscribe([] {
            // Headless, nothing looks at the quads: no texts are rasterised, no
            // pictures built. Layout and hit tests do not depend on drawing.
            if (Renderer::ListsAreDrawn()) EmitAll(DrawLists::Current().overlay);
        });
    }
}

void Canvas::OnDisable() {
    CanvasRegistry& registry = Registry();
    std::erase(registry.canvases, this);
    if (registry.canvases.empty()) {
        registry.pointerHook.Reset();
        registry.drawHook.Reset();
        EventSystem::Reset();
    }
}

std::vector<Canvas*> Canvas::Layers() {
    std::vector<Canvas*> layers;
    for (Canvas* c : Registry().canvases)
        if (c->isLayer() && !c->isDestroying()) layers.push_back(c);
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    return layers;
}

void Canvas::EmitAll(OverlayList& list) {
    for (Canvas* canvas : Layers()) {
        GameObject& object = canvas->gameObject();
        const EmitState state{list, canvas->mapping()};
        // A nested layer keeps what its parents give it: group alpha and masks.
        float alpha = 1.0f;
        glm::vec4 clip{0.0f, 0.0f, -1.0f, 0.0f};
        if (GameObject* parent = object.parent()) {
            alpha = CanvasGroup::AlphaAt(*parent);
            clip = RectMask::ClipAt(*parent);
        }
        EmitTree(object, RectLayout{}, alpha, clip, state, true);
    }
}

}  // namespace engine
