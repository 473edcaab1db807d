#pragma once
// A runtime with one full-screen canvas on a portrait window, and helpers to
// build and press UI objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawLists.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/window/Screen.h"

namespace uitest {

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Screen::SetSize(414, 896);
        engine::EventSystem::Reset();
        runtime = std::make_unique<engine::Runtime>();
        canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        runtime.reset();
        engine::Screen::SetSize(414, 896);
        engine::DrawLists::Current().Clear();
    }

    // A child rectangle placed at `center` (canvas units) with `size`, anchored at the bottom-left.
    engine::GameObject* Box(const std::string& name, engine::GameObject* parent, glm::vec2 center,
                            glm::vec2 size) {
        engine::GameObject* o = engine::GameObject::Create(name, parent ? parent : canvasObject);
        auto& rect = engine::RectTransform::Of(*o);
        rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        rect.SetAnchoredPosition(center);
        rect.SetSizeDelta(size);
        return o;
    }
    engine::GameObject* ImageBox(const std::string& name, engine::GameObject* parent, glm::vec2 center,
                                 glm::vec2 size) {
        engine::GameObject* o = Box(name, parent, center, size);
        o->AddComponent<engine::UIImage>();
        return o;
    }
    // A full-screen image that catches every pointer.
    engine::GameObject* Blocker(engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::GameObject::Create("Blocker", parent ? parent : canvasObject);
        engine::RectTransform::Of(*o).Stretch();
        o->AddComponent<engine::UIImage>()->SetColor({0, 0, 0, 0});
        return o;
    }
    engine::Button* MakeButton(const std::string& name, glm::vec2 center, glm::vec2 size = {400, 200},
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* o = ImageBox(name, parent, center, size);
        return o->AddComponent<engine::Button>();
    }
    // The window pixel under a canvas point.
    glm::vec2 Screen(glm::vec2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }
    // The centre of an object's rectangle in window pixels.
    static glm::vec2 CenterOf(const engine::GameObject& o) {
        return o.GetComponent<engine::RectTransform>()->screenCenter();
    }
    static void Tap(glm::vec2 screenPoint) { engine::EventSystem::Tap(screenPoint); }

    std::unique_ptr<engine::Runtime> runtime;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
