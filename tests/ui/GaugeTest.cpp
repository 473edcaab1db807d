/*
 * Checks how gauge objects turn values into positions along a strip, and how the gauge keeps its
 * list of them. MakeGauge builds a strip 400 units long; Child or a template then puts markers or
 * bands on it, which register themselves with their gauge. A value becomes a ratio, and a frame
 * then moves a marker or sets a band's anchors from it. So the tests write values first, step a
 * frame and read the rectangle afterwards. Further tests cover tracked values, sibling order,
 * removal and an invalid axis.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIGauge.h"
#include "ui/UIGaugeMarker.h"
#include "ui/UIGaugeRect.h"

using Vantor::UI::UIGauge;
using Vantor::UI::UIGaugeMarker;
using Vantor::UI::UIGaugeObject;
using Vantor::UI::UIGaugeRect;

namespace {

// A marker class of its own, to tell exact-class clearing from subclass clearing.
class LevelMark : public UIGaugeMarker {};

// A gauge strip of 400 × 40 units (or 40 × 400 when vertical) on a canvas.
class GaugeFixture : public ::testing::Test {
  protected:
    // Replaces the fixture's strip and gauge with new ones but leaves any earlier strip alive, so
    // tests that call it in a loop destroy the strip themselves.
    void MakeGauge(float min, float max, UIGauge::EAxis axis = UIGauge::EAxis::Horizontal,
                   UIGauge::EDirection direction = UIGauge::EDirection::Default) {
        strip = engine::GameObject::Create("Strip", canvasObject);
        // The strip stays inactive until the gauge's fields are filled in, so that activation
        // finds the container, axis and range set. Adding the component to an active strip would
        // start it with its defaults.
        strip->SetActive(false);
        auto& rect = engine::RectTransform::Of(*strip);
        // The long side follows the axis, so the gauge measures 400 either way and both axes share
        // the same arithmetic.
        rect.SetSizeDelta(axis == UIGauge::EAxis::Horizontal ? glm::vec2(400, 40) : glm::vec2(40, 400));
        gauge = strip->AddComponent<UIGauge>();
        gauge->m_container = &rect;
        gauge->axis = axis;
        gauge->direction = direction;
        gauge->min = min;
        gauge->max = max;
        strip->SetActive(true);
    }
    // Creates an object on the strip, or under the given parent, and adds the component last, when
    // the rectangle is already set up.
    template <typename T = UIGaugeMarker>
    T* Child(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = engine::GameObject::Create(name, parent ? parent : strip);
        auto& rect = engine::RectTransform::Of(*o);
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // Two different values, neither zero, show which component a gauge object has overwritten
        // and which it left alone.
        rect.SetAnchoredPosition({7, 9});
        rect.SetSizeDelta({10, 10});
        return o->AddComponent<T>();
    }
    // Returns a factory that the gauge calls with the parent for the new marker. The name is
    // captured by value because the factory outlives this call.
    static UIGauge::ObjectTemplate MarkerTemplate(std::string name) {
        return [name](engine::GameObject* parent) -> UIGaugeObject* {
            engine::GameObject* o = engine::GameObject::Create(name, parent);
            engine::RectTransform::Of(*o).SetSizeDelta({10, 10});
            return o->AddComponent<UIGaugeMarker>();
        };
    }
    static glm::vec2 Pos(const UIGaugeObject* o) { return o->rect()->anchoredPosition(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Frame(1.0 / 60.0);
    }

    engine::Runtime runtime;
    // Members are initialised in the order they are declared, so the runtime above already exists
    // when this creates the canvas. It must stay below the runtime.
    engine::GameObject* canvasObject = [] {
        engine::GameObject* o = engine::GameObject::Create("Canvas");
        o->AddComponent<engine::Canvas>();
        return o;
    }();
    engine::GameObject* strip = nullptr;
    UIGauge* gauge = nullptr;
};

TEST_F(GaugeFixture, MarkerSitsAtItsValueAlongTheAxis) {
    struct Case {
        float min, max;
        UIGauge::EAxis axis;
        UIGauge::EDirection direction;
        float value;
        float position, ratio;
    };
    using A = UIGauge::EAxis;
    using D = UIGauge::EDirection;
    // On a strip of 400, value 25 gives ratio 0.25 and position 100; inverted it gives 1 − 0.25 =
    // 0.75 and 300. Value 150 gives ratio 1.5 but stops at 400, and inverted −0.5, which stops at
    // 0. The ratio is divided by max alone and not by max − min.
    const std::vector<Case> cases = {
        {0, 100, A::Horizontal, D::Default, 25, 100, 0.25f},
        {0, 100, A::Horizontal, D::Invert, 25, 300, 0.75f},
        {0, 100, A::Horizontal, D::Default, 150, 400, 1.5f},  // clamped, ratio not
        {0, 100, A::Horizontal, D::Default, -10, 0, -0.1f},
        {0, 100, A::Horizontal, D::Invert, 150, 0, -0.5f},
        {10, 100, A::Horizontal, D::Default, 60, 200, 0.5f},  // (60 − 10) ÷ 100
        {0, 100, A::vertical, D::Default, 25, 100, 0.25f},
        {0, 100, A::vertical, D::Invert, 40, 240, 0.6f},
    };
    for (const auto& c : cases) {
        // The casts are needed because scoped enums have no stream output.
        SCOPED_TRACE(testing::Message() << "min " << c.min << " max " << c.max << " axis " << int(c.axis)
                                        << " dir " << int(c.direction) << " value " << c.value);
        MakeGauge(c.min, c.max, c.axis, c.direction);
        auto* marker = Child("Mark");
        marker->SetDistance(c.value);
        Step();
        // Index into the vectors: 0 is x and 1 is y, so 1 − along is the other axis.
        const int along = c.axis == A::Horizontal ? 0 : 1;
        EXPECT_FLOAT_EQ(Pos(marker)[along], c.position);
        EXPECT_FLOAT_EQ(marker->ratio(), c.ratio);
        // The other component is untouched, and both anchors sit at the strip's start along the axis.
        EXPECT_FLOAT_EQ(Pos(marker)[1 - along], along == 0 ? 9.0f : 7.0f);
        EXPECT_FLOAT_EQ(marker->rect()->anchorMin()[along], 0.0f);
        EXPECT_FLOAT_EQ(marker->rect()->anchorMax()[along], 0.0f);
        EXPECT_FLOAT_EQ(marker->rect()->anchorMax()[1 - along], 0.5f);
        EXPECT_FLOAT_EQ(gauge->size(), 400.0f);
        engine::Runtime::Current().Destroy(strip);
        // A frame completes the destruction before the next case builds its own strip.
        Step();
    }
}

TEST_F(GaugeFixture, RangeRectSpansItsTwoValuesAndItsUpperEndIgnoresTheGaugeMin) {
    struct Case {
        UIGauge::EDirection direction;
        float low, high;
        float anchorLow, anchorHigh, minRatio, ratio;
    };
    using D = UIGauge::EDirection;
    // The gauge runs from 10 to 100. The lower end subtracts min and the upper end does not: 30 to
    // 80 gives (30 − 10) ÷ 100 = 0.2 and 80 ÷ 100 = 0.8. Inverted, 10 to 60 gives 1 − 0 = 1 and 1
    // − 0.6 = 0.4, so the anchors are swapped to keep the lower one first while the ratios stay as
    // computed.
    const std::vector<Case> cases = {
        {D::Default, 10, 60, 0.0f, 0.6f, 0.0f, 0.6f},
        {D::Default, 30, 80, 0.2f, 0.8f, 0.2f, 0.8f},
        {D::Default, -90, 250, 0.0f, 1.0f, -1.0f, 2.5f},  // clamped anchors, raw ratios
        {D::Invert, 10, 60, 0.4f, 1.0f, 1.0f, 0.4f},      // anchors kept in order
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << int(c.direction) << " " << c.low << ".." << c.high);
        MakeGauge(10, 100, UIGauge::EAxis::Horizontal, c.direction);
        auto* band = Child<UIGaugeRect>("Band");
        // Creation takes the gauge's whole range and centres the band.
        EXPECT_EQ(band->min(), 10.0f);
        EXPECT_EQ(band->max(), 100.0f);
        // Child had placed it at (7, 9); a band takes its extent from the anchors, so that offset
        // would shift it off its values.
        EXPECT_EQ(Pos(band), glm::vec2(0, 0));
        band->SetMin(c.low);
        band->SetMax(c.high);
        Step();
        EXPECT_FLOAT_EQ(band->rect()->anchorMin().x, c.anchorLow);
        EXPECT_FLOAT_EQ(band->rect()->anchorMax().x, c.anchorHigh);
        EXPECT_FLOAT_EQ(band->minRatio(), c.minRatio);
        EXPECT_FLOAT_EQ(band->ratio(), c.ratio);
        EXPECT_FLOAT_EQ(band->rect()->anchorMin().y, 0.5f);  // the other axis stays
        EXPECT_FLOAT_EQ(band->rect()->anchorMax().y, 0.5f);
        engine::Runtime::Current().Destroy(strip);
        Step();
    }
}

TEST_F(GaugeFixture, TrackedMarkerReadsItsGetterEveryFrameAndRefusesWrites) {
    MakeGauge(0, 100);
    // The getter captures this variable by reference, so assigning to it is all it takes to move
    // the marker.
    float level = 10;
    auto* marker =
        static_cast<UIGaugeMarker*>(gauge->AddMarker(MarkerTemplate("Tracked"), -1, [&] { return level; }));
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isTracked());
    Step();  // tracked from its first frame
    EXPECT_FLOAT_EQ(Pos(marker).x, 40.0f);
    level = 75;
    Step();
    EXPECT_FLOAT_EQ(Pos(marker).x, 300.0f);

    engine::LogCapture log;
    // A tracked marker's value belongs to its getter: the write is dropped with a warning, and the
    // distance stays at 75.
    marker->SetDistance(5);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "UIGaugeMarker - Trying to change 'distance' field of 'Tracked' but this filed is "
                        "marked as tracked"));
    EXPECT_EQ(marker->distance(), 75.0f);
    Step();
    EXPECT_FLOAT_EQ(Pos(marker).x, 300.0f);

    // An untracked marker keeps what it is given, silently.
    auto* plain = Child("Plain");
    EXPECT_FALSE(plain->isTracked());
    plain->SetDistance(50);
    EXPECT_EQ(plain->distance(), 50.0f);
    // The capture is still running, so a warning about the untracked marker would show up here.
    EXPECT_EQ(log.Diagnostics().find("Plain"), std::string::npos);
}

TEST_F(GaugeFixture, ObjectsRegisterOnceAndLeaveTheListWhenDestroyed) {
    MakeGauge(0, 100);
    auto* first = Child("First");
    auto* added = gauge->AddMarker(MarkerTemplate("Added"));
    ASSERT_EQ(gauge->objects().size(), 2u);  // the copy registered itself; AddMarker does not list it twice
    EXPECT_EQ(gauge->objects()[1].Get(), added);

    EXPECT_FALSE(gauge->Register(first));  // already listed
    // An object of another gauge is refused.
    engine::GameObject* otherStrip = engine::GameObject::Create("OtherStrip", canvasObject);
    engine::RectTransform::Of(*otherStrip);
    auto* other = otherStrip->AddComponent<UIGauge>();
    auto* foreign = Child("Foreign", otherStrip);
    // An object joins the gauge it is created under, and compass() returns that gauge.
    EXPECT_EQ(foreign->compass(), other);
    EXPECT_FALSE(gauge->Register(foreign));
    EXPECT_EQ(other->objects().size(), 1u);

    // Re-activating the gauge measures again and keeps the list as it was.
    strip->SetActive(false);
    strip->SetActive(true);
    EXPECT_EQ(gauge->objects().size(), 2u);

    // Unregistering only takes the object off the list. It stays alive and can be registered
    // again.
    gauge->Unregister(first);
    EXPECT_EQ(gauge->objects().size(), 1u);
    EXPECT_FALSE(first->isDestroying());
    EXPECT_TRUE(gauge->Register(first));

    // Unlike Unregister, this also destroys the object. The list shrinks at once, while the object
    // is so far only marked as being destroyed.
    gauge->Remove(added);
    EXPECT_TRUE(added->gameObject().isDestroying());
    ASSERT_EQ(gauge->objects().size(), 1u);

    // Destroyed without going through the gauge, the object still has to leave the list by the end
    // of the next frame.
    engine::Runtime::Current().Destroy(&first->gameObject());
    Step();
    EXPECT_TRUE(gauge->objects().empty());
}

TEST_F(GaugeFixture, AnObjectWithoutAGaugeStaysUnregisteredAndStill) {
    MakeGauge(0, 100);
    // Placed beside the strip and not under it, so the marker has no gauge above it to join.
    engine::GameObject* loose = engine::GameObject::Create("Loose", canvasObject);
    engine::RectTransform::Of(*loose).SetAnchoredPosition({7, 9});
    auto* marker = loose->AddComponent<UIGaugeMarker>();
    marker->SetDistance(50);
    Step();
    EXPECT_EQ(marker->compass(), nullptr);
    EXPECT_EQ(Pos(marker), glm::vec2(7, 9));
    EXPECT_TRUE(gauge->objects().empty());
}

TEST_F(GaugeFixture, ClearByTypeRemovesOnlyThatExactClass) {
    MakeGauge(0, 100);
    auto* plain = Child<UIGaugeMarker>("Plain");
    auto* mark = Child<LevelMark>("Mark");
    auto* band = Child<UIGaugeRect>("Band");
    // LevelMark derives from UIGaugeMarker but must survive, so the match is on the exact class.
    // The two objects left keep their relative order.
    gauge->Clear<UIGaugeMarker>();
    ASSERT_EQ(gauge->objects().size(), 2u);
    EXPECT_EQ(gauge->objects()[0].Get(), mark);
    EXPECT_EQ(gauge->objects()[1].Get(), band);
    EXPECT_TRUE(plain->gameObject().isDestroying());
    EXPECT_FALSE(mark->gameObject().isDestroying());

    gauge->Clear();
    EXPECT_TRUE(gauge->objects().empty());
    EXPECT_TRUE(mark->gameObject().isDestroying());
    EXPECT_TRUE(band->gameObject().isDestroying());
}

TEST_F(GaugeFixture, OrderMovesTheObjectAmongItsSiblings) {
    MakeGauge(0, 100);
    auto* a = Child("A");
    auto* b = Child("B");
    auto* c = Child("C");
    EXPECT_EQ(a->order(), 0);  // recorded at registration
    EXPECT_EQ(c->order(), 2);

    // −1 means last among the siblings. It is read back as −1 and not as the index it led to.
    a->SetOrder(-1);
    EXPECT_EQ(strip->children().back(), &a->gameObject());
    EXPECT_EQ(a->order(), -1);

    c->SetOrder(0);
    EXPECT_EQ(strip->children().front(), &c->gameObject());
    // Writing the value it already has does nothing, even after the object was moved by hand.
    c->gameObject().SetAsLastSibling();
    c->SetOrder(0);
    EXPECT_EQ(strip->children().back(), &c->gameObject());
    // The moves went from A B C to B C A, then C B A, and by hand to B A C.
    EXPECT_EQ(b->gameObject().siblingIndex(), 0);

    // Markers added with the default order go on top; with an index, to that index.
    auto* added = gauge->AddMarker(MarkerTemplate("Added"));
    EXPECT_EQ(strip->children().back(), &added->gameObject());
    auto* top = gauge->AddMarker(MarkerTemplate("Top"), -1);
    EXPECT_EQ(strip->children().back(), &top->gameObject());
    auto* bottom = gauge->AddMarker(MarkerTemplate("Bottom"), 0);
    EXPECT_EQ(strip->children().front(), &bottom->gameObject());
}

TEST_F(GaugeFixture, AnInvalidAxisIsReportedAndMovesNothing) {
    MakeGauge(0, 100);
    auto* marker = Child("Mark");
    marker->SetDistance(50);
    // 2 is neither of the two axes. No frame has run yet, so the marker is still where Child put
    // it.
    gauge->axis = static_cast<UIGauge::EAxis>(2);
    engine::LogCapture log;
    // Called by hand so that the gauge measures itself again with the invalid axis.
    gauge->Init();
    Step();
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Invalid Vector2 index!"));
    // On a valid axis, value 50 would have moved the marker to 200.
    EXPECT_EQ(Pos(marker), glm::vec2(7, 9));
}

}  // namespace
