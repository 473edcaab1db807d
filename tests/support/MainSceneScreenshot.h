#pragma once
// The real game booted on an offscreen GL window up to its main menu, for the
// screenshot tests of the main scene's screens: a fixed seed (7), dummy
// audio, the menu settled for 1.5 s, the UI manager at hand; Shoot draws a
// frame into `image` (also written to /tmp/<name>.png) and At reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Image.h"
#include "scenes/MainSceneUIManager.h"
#include "support/GameHarness.h"
#include "support/Screenshots.h"
#include "support/TestFolders.h"

namespace testsupport {

class MainSceneScreenshot : public ::testing::Test {
  protected:
    explicit MainSceneScreenshot(int width = 414, int height = 896) : gl(width, height) {}

    void SetUp() override {
        ASSERT_TRUE(gl.open());
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Random::InitState(7);
        game.DrawWith(gl.renderer());
        game.Boot(0);
        game.Seconds(1.5);
        ui = coretest::MainSceneUINow();
        ASSERT_NE(ui, nullptr);
    }
    // Draws a frame and keeps the picture; also written to /tmp/<name>.png.
    void Shoot(const std::string& name) { image = gl.Shoot(game.runtime(), name); }
    // The colour at a point of an object's rectangle (0..1 from its bottom-left; the
    // centre by default).
    Rgb At(const engine::GameObject& object, glm::vec2 at = {0.5f, 0.5f}) const {
        return PixelOn(image, object, at);
    }

    ScratchFolder folder;
    OffscreenGl gl;
    coretest::GameHarness game{folder.path()};
    Vantor::Scene::MainScene::UI::MainSceneUIManager* ui = nullptr;
    engine::Image image;
};

}  // namespace testsupport
