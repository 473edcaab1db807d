// Cost of a frame in the offscreen window (SDL_VIDEODRIVER=offscreen unless
// set): (a) a bare frame that only clears and swaps, (b) one frame of a small
// lit scene (ground, board, a few bags with blob shadows, sky, fog) through
// the runtime and the GL renderer, (c) one frame of the demo scene (that 3D
// scene with physics, a UI label and button, tweens and particles), and
// (d) the UI work of a full screen without drawing: laying out and emitting
// the quads of every element and hit-testing a grid of touch points. Each GL
// frame ends with glFinish, so the rasteriser really does the work of the
// frame measured. All measure the process's CPU time, so the software
// rasteriser's worker threads count. At the end the ratio (c) / (a) is printed.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "RatioReporter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/mesh/Shapes.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawLists.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RoundedRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"
#include "scenes/DemoScene.h"

namespace {

// One window, context, runtime and renderer for the whole program.
struct Stage {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::Runtime> runtime;
    bool sceneBuilt = false;
};

Stage& TheStage() {
    static Stage stage = [] {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Stage s;
        s.window = engine::Window::Open();
        if (!s.window) return s;
        s.renderer = std::make_unique<engine::GlRenderer>();
        s.runtime = std::make_unique<engine::Runtime>();
        s.renderer->Attach(*s.runtime);
        engine::Time::SetVSyncCount(0);  // swaps never wait for a display
        return s;
    }();
    return stage;
}

void AddMesh(const char* name, engine::Mesh mesh, engine::Material material, glm::vec3 position,
             glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetPosition(position);
    object->transform().SetRotation(rotation);
    object->AddComponent<engine::MeshRenderer>(std::make_shared<engine::Mesh>(std::move(mesh)), material);
}

void BuildScene() {
    using engine::ColorFromHex;
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0.0f, 1.6f, -8.2f});
    eye->transform().SetRotation(glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0)));
    eye->AddComponent<engine::Camera>()->fieldOfView = 40.0f;

    auto* settings = engine::GameObject::Create("Settings")->AddComponent<engine::RenderSettings>();
    settings->fog = true;
    settings->fogStartDistance = 15.0f;
    settings->fogEndDistance = 60.0f;
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->transform().SetRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)) *
                                 glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 1, 0)));
    sun->AddComponent<engine::Light>();

    AddMesh("Ground", engine::shapes::Plane(60, 60), {ColorFromHex(0x5DBB63, 1.0f)}, {0, 0, 10});
    const glm::quat slope = glm::angleAxis(glm::radians(-11.0f), glm::vec3(1, 0, 0));
    AddMesh("Board", engine::shapes::BoardSlab({}, 0.02f), {ColorFromHex(0xC8915A, 1.0f)}, {0, 0.19f, 0},
            slope);
    AddMesh("Leg", engine::shapes::Box({0.04f, 0.3f, 0.04f}), {ColorFromHex(0x8A5A33, 1.0f)},
            {0.27f, 0.15f, 0.58f});
    AddMesh("Leg", engine::shapes::Box({0.04f, 0.3f, 0.04f}), {ColorFromHex(0x8A5A33, 1.0f)},
            {-0.27f, 0.15f, 0.58f});
    const glm::vec3 bags[] = {
        {0.1f, 0.2f, -0.1f}, {-0.15f, 0.25f, 0.2f}, {0.6f, 0.02f, -0.9f}, {-0.5f, 0.02f, 1.1f}};
    for (int i = 0; i < 4; ++i) {
        const unsigned colour = i % 2 ? 0xEB5757 : 0x2F80ED;
        AddMesh("Bag", engine::shapes::Bag(), {ColorFromHex(colour, 1.0f)}, bags[i],
                glm::angleAxis(glm::radians(25.0f * static_cast<float>(i)), glm::vec3(0, 1, 0)));
        engine::GameObject* shadow = engine::GameObject::Create("BagShadow");
        shadow->transform().SetPosition(bags[i]);
        shadow->AddComponent<engine::BlobShadow>()->radius = 0.12f;
    }
}

void BareFrame(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.window) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    for (auto _ : state) {
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stage.window->Present();
        glFinish();
    }
}
BENCHMARK(BareFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void SceneFrame(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.window) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    if (!stage.sceneBuilt) {
        BuildScene();
        stage.sceneBuilt = true;
    }
    for (auto _ : state) {
        stage.window->PumpEvents();
        stage.runtime->Frame(1.0 / 60.0);
        stage.window->Present();
        glFinish();
    }
}
BENCHMARK(SceneFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void DemoFrame(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.window) {
        state.SkipWithError("no offscreen GL window");
        return;
    }
    stage.runtime->RegisterScene(Vantor::Scenes::kDemoSceneIndex, "DemoScene",
                                 Vantor::Scenes::BuildDemoScene);
    stage.runtime->LoadSceneNow(Vantor::Scenes::kDemoSceneIndex);
    for (auto _ : state) {
        stage.window->PumpEvents();
        stage.runtime->Frame(1.0 / 60.0);
        stage.window->Present();
        glFinish();
    }
}
BENCHMARK(DemoFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// A busy screen: a panel, a title, a grid of 8 × 5 labelled round buttons and
// a bottom bar, about what the shop shows at once.
void BuildFullScreen() {
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::RectTransform::Of(*canvas);
    const engine::Sprite rounded = engine::RoundedRect::Make({.radius = 40.0f, .shadow = true});
    auto addImage = [&](engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
        auto* object = engine::GameObject::Create("Image", parent);
        engine::RectTransform::Of(*object).Place(anchor, pos, size);
        auto* image = object->AddComponent<engine::UIImage>();
        image->SetSprite(rounded);
        image->SetType(engine::UIImage::Type::Sliced);
        return object;
    };
    auto addText = [](engine::GameObject* parent, const std::string& text, float size) {
        auto* object = engine::GameObject::Create("Text", parent);
        engine::RectTransform::Of(*object).Stretch();
        auto* label = object->AddComponent<engine::Text>();
        label->SetFont("League Spartan Bold");
        label->SetFontSize(size);
        label->SetText(text);
        label->SetAlignment(engine::TextAnchor::MiddleCenter);
    };
    engine::GameObject* panel = addImage(canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {1122.0f, 2300.0f});
    addText(addImage(panel, {0.5f, 1.0f}, {0.0f, -60.0f}, {900.0f, 160.0f}), "SHOP", 110.0f);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 5; ++column) {
            engine::GameObject* cell = addImage(
                panel, {0.0f, 1.0f},
                {120.0f + 220.0f * static_cast<float>(column), -300.0f - 230.0f * static_cast<float>(row)},
                {200.0f, 200.0f});
            cell->AddComponent<engine::Button>();
            addText(cell, std::to_string(row * 5 + column + 1), 56.0f);
        }
    addText(addImage(canvas, {0.5f, 0.0f}, {0.0f, 100.0f}, {960.0f, 220.0f}), "COLLECT", 80.0f);
}

// The full screen built once (its text pictures rendered), then measured per
// frame: layout and quads of every element, then 50 hit tests on a grid.
void LoadFullScreen() {
    engine::Runtime& runtime = *TheStage().runtime;
    if (runtime.FindRoot("Canvas")) return;
    runtime.RegisterScene(100, "FullScreen", BuildFullScreen);
    runtime.LoadSceneNow(100);
    engine::OverlayList list;
    engine::Canvas::EmitAll(list);
}

int RaycastGrid() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    int hits = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            hits += engine::EventSystem::Raycast({w * (0.1f + 0.2f * static_cast<float>(x)),
                                                  h * (0.05f + 0.1f * static_cast<float>(y))}) != nullptr;
    return hits;
}

void UiLayoutAndRaycast(benchmark::State& state) {
    LoadFullScreen();
    engine::OverlayList list;
    int hits = 0;
    for (auto _ : state) {
        list.Clear();
        engine::Canvas::EmitAll(list);
        hits += RaycastGrid();
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["quads"] = static_cast<double>(list.vertices().size() / 4);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(UiLayoutAndRaycast)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The two halves of the above, to see where a UI frame goes.
void UiLayoutOnly(benchmark::State& state) {
    LoadFullScreen();
    engine::OverlayList list;
    for (auto _ : state) {
        list.Clear();
        engine::Canvas::EmitAll(list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
}
BENCHMARK(UiLayoutOnly)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void UiRaycastOnly(benchmark::State& state) {
    LoadFullScreen();
    int hits = 0;
    for (auto _ : state) hits += RaycastGrid();
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(UiRaycastOnly)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunWithRatios(argc, argv, "BareFrame", {"SceneFrame", "DemoFrame"});
}
