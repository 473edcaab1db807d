// Where the match display puts the floating score of a resting bag, on the
// real game: a bag in sight gets its label just above it (the label's
// rectangle clear of the bag's point, all through its rise) and a ring on its
// place; a bag out of sight (beside, beyond, behind the view) gets its label
// inside the screen's free area with an arrow pointing the bag's way.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "match_ui/ScoreFeedback.h"
#include "support/HudFixture.h"

namespace {

using Vantor::Scene::MainScene::UI::GamePanel;
using Vantor::Scene::MainScene::UI::ScoreFeedback;

class FeedbackPlacement : public hudtest::HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        panel->ShowHUD();
        Vantor::GameManager::Instance()->StartLoadedLevel();
        game.Seconds(1.5);  // the view is on the thrower's bag
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
    }
    // A point `ahead` metres in front of the view, moved along its axes.
    glm::vec3 InView(float ahead, float right, float up) const {
        const auto& t = camera->transform();
        return t.position() + t.forward() * ahead + t.right() * right + t.up() * up;
    }
    // A point `ahead` metres in front of the view, moved by fractions of the
    // view's half width and half height there, whatever the lens.
    glm::vec3 InViewFraction(float ahead, float across, float upward) const {
        const float halfHeight = ahead * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
        const glm::vec2 screen = engine::Canvas::kReferenceResolution;
        const float halfWidth = halfHeight * screen.x / screen.y;
        return InView(ahead, across * halfWidth, upward * halfHeight);
    }
    ScoreFeedback* Newest() const {
        const auto& labels = panel->m_scoreFeedbackParent.Get()->children();
        return labels.empty() ? nullptr : labels.back()->GetComponent<ScoreFeedback>();
    }
    static bool Inside(const glm::vec4& rect) {
        const glm::vec2 screen = engine::Canvas::kReferenceResolution;
        return rect.x >= 0.0f && rect.y >= 0.0f && rect.x + rect.z <= screen.x && rect.y + rect.w <= screen.y;
    }

    engine::Camera* camera = nullptr;
};

struct InSightCase {
    const char* name;
    std::int32_t side;
    std::int32_t score;
    float across, upward;  // fractions of the half view from its centre line, 7 m ahead
};

class LabelInSight : public FeedbackPlacement, public ::testing::WithParamInterface<InSightCase> {};

TEST_P(LabelInSight, FloatsAboveTheBagWithARingOnIt) {
    const InSightCase& c = GetParam();
    const glm::vec3 bag = InViewFraction(7.0f, c.across, c.upward);
    const auto point = GamePanel::WorldToCanvas(bag);
    ASSERT_TRUE(point.has_value());
    Score(c.side, 1, c.score, bag);
    ScoreFeedback* label = Newest();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->m_restMarker.Get()->activeSelf());
    EXPECT_FALSE(label->m_arrow.Get()->gameObject().activeSelf()) << "an arrow for a bag in sight";
    for (double t = 0.0; t < 1.4; t += 0.1) {
        game.Seconds(0.1);
        const glm::vec4 pill = label->m_container.Get()->canvasRect();
        EXPECT_GT(pill.y, point->y) << "at " << t << " s the label's bottom edge is not above the bag";
        const glm::vec4 ring = engine::RectTransform::Of(*label->m_restMarker.Get()).canvasRect();
        EXPECT_TRUE(ring.x <= point->x && point->x <= ring.x + ring.z && ring.y <= point->y &&
                    point->y <= ring.y + ring.w)
            << "the ring is off the bag at " << t << " s";
        EXPECT_GT(pill.y, ring.y + ring.w) << "the label covers its own ring";
    }
}

INSTANTIATE_TEST_SUITE_P(Bags, LabelInSight,
                         ::testing::Values(InSightCase{"PlayerOnTheBoard", 0, 1, 0.0f, -0.25f},
                                           InSightCase{"OpponentLeft", 1, 1, -0.8f, -0.3f},
                                           InSightCase{"ZeroZoneRight", 0, Vantor::Cornbag::kScoreZeroZone,
                                                       0.8f, -0.15f},
                                           InSightCase{"MissOnTheGroundInView", 0, 0, 0.4f, -0.45f}),
                         [](const auto& param) { return std::string(param.param.name); });

struct OutOfSightCase {
    const char* name;
    float ahead, right, up;
};

class MissOutOfSight : public FeedbackPlacement, public ::testing::WithParamInterface<OutOfSightCase> {};

TEST_P(MissOutOfSight, ShowsInsideTheScreenPointingAtTheBag) {
    const OutOfSightCase& c = GetParam();
    const glm::vec3 bag = InView(c.ahead, c.right, c.up);
    Score(0, 2, Vantor::Cornbag::kScoreNone, bag);
    ScoreFeedback* label = Newest();
    ASSERT_NE(label, nullptr);
    game.Seconds(0.35);  // popped in to full size
    const glm::vec4 pill = label->m_container.Get()->canvasRect();
    EXPECT_TRUE(Inside(pill)) << "the miss label leaves the screen: " << pill.x << "," << pill.y;
    EXPECT_FALSE(label->m_restMarker.Get()->activeSelf()) << "a ring for a bag out of sight";
    engine::RectTransform* arrow = label->m_arrow.Get();
    ASSERT_TRUE(arrow->gameObject().activeSelf()) << "no arrow towards the bag";
    const glm::vec4 tip = arrow->canvasRect();
    const glm::vec2 fromLabel = glm::vec2(tip.x + tip.z * 0.5f, tip.y + tip.w * 0.5f) -
                                glm::vec2(pill.x + pill.z * 0.5f, pill.y + pill.w * 0.5f);
    // The bag's way from the label: its side of the view (and below, for one behind).
    const glm::vec2 expected =
        c.ahead < 0.0f ? glm::vec2(0.0f, -1.0f) : glm::normalize(glm::vec2(c.right, c.up));
    EXPECT_GT(glm::dot(glm::normalize(fromLabel), expected), 0.5f) << "the arrow points away from the bag";
}

INSTANTIATE_TEST_SUITE_P(Bags, MissOutOfSight,
                         ::testing::Values(OutOfSightCase{"FarLeft", 4.0f, -12.0f, -0.5f},
                                           OutOfSightCase{"FarRight", 4.0f, 12.0f, -0.5f},
                                           OutOfSightCase{"AboveTheView", 3.0f, 0.3f, 9.0f},
                                           OutOfSightCase{"UnderTheView", 2.0f, 0.0f, -9.0f},
                                           OutOfSightCase{"BehindTheThrower", -3.0f, 0.0f, -0.5f}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
