/*
 * Builds the statistics page as a tree of UI objects and hands its live parts to two components.
 * BuildStatsPanel lays out the back button, title and player card, then calls BuildStatsGauge once
 * per mission row. Each of the two builders adds its component after the objects exist and stores
 * the created texts, images and objects in its fields. Local helpers turn distances from the
 * top-left corner into anchored rectangles, make text and shapes that ignore touches, and paint
 * the padlock. The result is a starting look with placeholder values; later changes go through the
 * stored fields.
 */
#include "screens/StatsScreens.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "screens/StatsGauge.h"
#include "screens/StatsPanel.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

namespace Kit = Vantor::UI::Kit;
namespace Palette = Kit::Palette;
using Kit::Anchor::Center;
using Kit::Anchor::Left;
using Kit::Anchor::Top;
using Kit::Anchor::TopLeft;

// Layout on the 1242 × 2688 reference canvas, distances from the top edge.
// The money bar holds the top 270; the back button sits under it as on the
// other pages.
constexpr float kBackTop = 300.0f;
constexpr float kCardTop = 500.0f;
constexpr float kCardHeight = 410.0f;
// The card ends at 500 + 410 = 910, which leaves 40 units before the first row.
constexpr float kRowsTop = 950.0f;
constexpr float kRowGap = 30.0f;
constexpr float kWidth = 1242.0f - 2.0f * Kit::Layout::MarginSide;
// The rows fill what is left down to the bottom margin.
constexpr float kRowHeight = (2688.0f - Kit::Layout::MarginBottom - kRowsTop - 5.0f * kRowGap) /
                             static_cast<float>(StatsPanel::kRowCount);

// Inside a row, from its left edge.
constexpr float kFrameSize = 188.0f;
constexpr float kFrameLeft = 30.0f;
// The frame ends at 30 + 188 = 218, so the middle column starts 32 units after it. With the track
// width below it runs to 250 + 610 = 860.
constexpr float kMiddleLeft = 250.0f;
constexpr float kTrackWidth = 610.0f;
constexpr float kTrackHeight = 76.0f;
// A centre, not a left edge: the claim button, the lock and the all-done mark are all centred
// here. The 220 wide button covers 880 to 1100, 20 units clear of the track's end at 860.
constexpr float kRightCentre = 990.0f;
constexpr glm::vec2 kClaimSize{220.0f, 140.0f};

const glm::vec4 kPageSheet = Kit::Hex(0x1B2A4A, 0.94f);
const glm::vec4 kTile = Kit::Hex(0xEEF3F9);
const glm::vec4 kTrack = Kit::Hex(0x1B2A4A, 0.88f);
const glm::vec4 kMuted = Kit::Hex(0x6B7785);

// A placed rectangle by its top-left corner from the parent's top-left corner.
engine::GameObject* Placed(engine::GameObject* parent, std::string name, glm::vec2 topLeft, glm::vec2 size) {
    // y changes sign because callers give distances down from the top while anchored positions
    // grow upwards: a `topLeft` of {30, 40} is placed at {30, -40}.
    return Kit::MakeRect(parent, std::move(name), TopLeft, {topLeft.x, -topLeft.y}, size);
}

// A rounded shape that ignores touches, centred `position` from the parent's centre.
engine::UIImage* Shape(engine::GameObject* parent, const char* name, glm::vec2 position, glm::vec2 size,
                       const glm::vec4& color, float radius) {
    engine::GameObject* object = Kit::MakeRect(parent, name, Center, position, size);
    // The pivot goes to the middle so that `position` names the centre of the shape and not one of
    // its corners.
    engine::RectTransform::Of(*object).SetPivot({0.5f, 0.5f});
    engine::UIImage* image = Kit::AddRounded(*object, color, radius);
    image->SetRaycastTarget(false);
    return image;
}

// Makes a single line of text that shrinks instead of wrapping: best fit gets half of `fontSize`
// as its limit, so a name asked for at 96 may go down to 48. The text is returned so that callers
// can keep it for updates or restyle it with SetFont.
engine::Text* Line(engine::GameObject* parent, std::string name, std::string text, Kit::TextStyle style,
                   glm::vec2 topLeft, glm::vec2 size, float fontSize, const glm::vec4& color,
                   engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft) {
    engine::Text* line = Kit::MakeText(parent, std::move(name), std::move(text), style, TopLeft,
                                       {topLeft.x, -topLeft.y}, size, color, alignment);
    line->SetFontSize(fontSize);
    line->SetWordWrap(false);
    line->SetBestFit(true, fontSize * 0.5f);
    line->SetRaycastTarget(false);
    return line;
}

// A white padlock (shackle, body and keyhole) to tint, painted once per texture store.
engine::Sprite PadlockSprite() {
    constexpr int kSize = 96;
    static std::map<const engine::TextureStore*, engine::Sprite> cache;
    engine::TextureStore& store = engine::TextureStore::Current();
    // A reference into the map, so assigning `sprite` further down also fills the cache. Later
    // calls return early only while the store still reports the texture as 96 wide; otherwise the
    // padlock is painted again.
    engine::Sprite& sprite = cache[&store];
    if (!sprite.empty() && store.width(sprite.texture) == kSize) return sprite;
    engine::Image image;
    image.width = image.height = kSize;
    image.rgba.assign(static_cast<std::size_t>(kSize * kSize * 4), 0);
    auto inside = [](float x, float y) {  // x, y in 0..1 from the top left
        const float dx = x - 0.5f, dy = y - 0.42f;
        // The shackle is the upper half of a ring round (0.5, 0.42) with two straight legs down to
        // 0.5. The body starts at 0.46, so the legs run into it and no gap shows between them.
        const float ring = std::sqrt(dx * dx + dy * dy);
        const bool shackle = ((y <= 0.42f && ring > 0.15f && ring < 0.25f) ||
                              (y > 0.42f && y < 0.5f && std::abs(dx) > 0.15f && std::abs(dx) < 0.25f));
        const bool body = x > 0.18f && x < 0.82f && y > 0.46f && y < 0.9f;
        // The keyhole is a disc of radius 0.06 (0.0036 is its square) with a slot 0.05 wide below
        // it. It is cut out of the body only.
        const float kx = x - 0.5f, ky = y - 0.63f;
        const bool keyhole = kx * kx + ky * ky < 0.0036f || (std::abs(kx) < 0.025f && y > 0.63f && y < 0.77f);
        return shackle || (body && !keyhole);
    };
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            // Four samples, at one and three quarters of the pixel in x and y, smooth the edges:
            // two hits out of four give an alpha of 2 * 255 / 4 = 127.
            int hits = 0;
            for (int s = 0; s < 4; ++s)
                hits += inside((static_cast<float>(px) + 0.25f + 0.5f * static_cast<float>(s % 2)) / kSize,
                               (static_cast<float>(py) + 0.25f + 0.5f * static_cast<float>(s / 2)) / kSize);
            const std::size_t at = (static_cast<std::size_t>(py) * kSize + static_cast<std::size_t>(px)) * 4;
            // The colour is white even where alpha is 0, so filtering at the edges mixes in no
            // dark fringe.
            image.rgba[at] = image.rgba[at + 1] = image.rgba[at + 2] = 255;
            image.rgba[at + 3] = static_cast<std::uint8_t>(hits * 255 / 4);
        }
    sprite = engine::Sprite::FromTexture(store.Create(image));
    sprite.size = {static_cast<float>(kSize), static_cast<float>(kSize)};
    return sprite;
}

// One tile of the player card: a small label over a big number.
engine::Text* Tile(engine::GameObject* card, const char* name, const char* label, float left, float width,
                   const glm::vec4& numberColor) {
    // Tiles share one top and height and end at 190 + 180 = 370 of the card's 410. The number is
    // inset by 16 units on both sides, so a long one shrinks before it touches the rounded edge.
    engine::GameObject* tile = Placed(card, name, {left, 190.0f}, {width, 180.0f});
    Kit::AddRounded(*tile, kTile, 36.0f)->SetRaycastTarget(false);
    Line(tile, "Label", label, Kit::TextStyle::Label, {0.0f, 18.0f}, {width, 50.0f}, 40.0f, kMuted,
         engine::TextAnchor::MiddleCenter);
    return Line(tile, "Value", "0", Kit::TextStyle::Number, {16.0f, 70.0f}, {width - 32.0f, 96.0f}, 84.0f,
                numberColor, engine::TextAnchor::MiddleCenter);
}

}  // namespace

// Parts are created from back to front, because later siblings are drawn over earlier ones.
// Vertical places follow `size.y`, but horizontal ones are fixed constants: the all-done mark
// reaches 990 + 115 = 1105, so a row must be wider than that to hold it.
StatsGauge* BuildStatsGauge(engine::GameObject* parent, const std::string& name, const std::string& label,
                            const std::string& claimName, glm::vec2 topLeft, glm::vec2 size) {
    engine::GameObject* row = Placed(parent, name, topLeft, size);
    Kit::AddRounded(*row, Palette::Panel, Kit::Layout::PanelRadius, true)->SetRaycastTarget(false);

    // The reward: its picture, or a disc in its colour without one.
    engine::GameObject* frame =
        Placed(row, "RewardFrame", {kFrameLeft, (size.y - kFrameSize) * 0.5f}, {kFrameSize, kFrameSize});
    Kit::AddRounded(*frame, kTile, 40.0f)->SetRaycastTarget(false);
    engine::UIImage* swatch = Shape(frame, "Swatch", {0.0f, 0.0f}, {110.0f, 110.0f}, Palette::White, 55.0f);
    // The picture lies over the swatch in the same frame. It starts inactive, which leaves the
    // white swatch showing until the picture is switched on.
    engine::GameObject* pictureObject = Kit::MakeStretched(frame, "Picture", glm::vec4(8.0f));
    auto* picture = pictureObject->AddComponent<engine::UIImage>();
    picture->SetPreserveAspect(true);
    picture->SetRaycastTarget(false);
    pictureObject->SetActive(false);

    // Label and track are placed from the row's middle. In a row 260 high the label covers 28 to
    // 92 and the track 116 to 192, a gap of 24 between them.
    const float labelTop = size.y * 0.5f - kTrackHeight * 0.5f - 78.0f + 14.0f;
    Line(row, "Label", label, Kit::TextStyle::Label, {kMiddleLeft, labelTop}, {kTrackWidth, 64.0f}, 50.0f,
         Palette::Ink);

    // The progress track; its fill grows from the left.
    const float trackTop = size.y * 0.5f - kTrackHeight * 0.5f + 24.0f;
    engine::GameObject* track = Placed(row, "Track", {kMiddleLeft, trackTop}, {kTrackWidth, kTrackHeight});
    Kit::AddRounded(*track, kTrack, kTrackHeight * 0.5f)->SetRaycastTarget(false);
    engine::GameObject* fill = Kit::MakeStretched(track, "Fill", glm::vec4(6.0f));
    Kit::AddRounded(*fill, Palette::PlayerBlue, (kTrackHeight - 12.0f) * 0.5f)->SetRaycastTarget(false);
    // The fill keeps its full size, 6 units inside the track, and progress is its x scale. With
    // the pivot on the left edge a scale of 0.25 covers the left quarter; a centred pivot would
    // leave the bar floating in the middle. It starts empty.
    engine::RectTransform& fillRect = engine::RectTransform::Of(*fill);
    fillRect.SetPivot({0.0f, 0.5f});
    fillRect.SetLocalScale({0.0f, 1.0f});

    // The full look: the whole track green and the claim button on the right.
    engine::GameObject* full = Kit::MakeStretched(row, "FullGauge");
    engine::GameObject* fullBar =
        Placed(full, "FullBar", {kMiddleLeft, trackTop}, {kTrackWidth, kTrackHeight});
    Kit::AddRounded(*fullBar, Palette::Go, kTrackHeight * 0.5f)->SetRaycastTarget(false);
    Kit::ButtonStyle claimStyle{kClaimSize, Palette::Go, Palette::White, 54.0f};
    claimStyle.bounce = true;
    Vantor::UI::PushButton* claim =
        Kit::MakeButton(full, claimName, kStatsClaimLabel, Left, {0.0f, 0.0f}, claimStyle);
    engine::RectTransform& claimRect = engine::RectTransform::Of(claim->gameObject());
    // Centre pivot and kRightCentre line the button up with the lock and the all-done mark. It is
    // raised by half the lip so that face and lip together, not the face alone, look centred in
    // the row.
    claimRect.SetPivot({0.5f, 0.5f});
    claimRect.SetAnchoredPosition({kRightCentre, Kit::Layout::ButtonLip * 0.5f});
    // The list of texts may be empty and its first reference may be null; both cases skip the
    // restyling. The negative size delta makes the label 28 units narrower and 24 lower than the
    // area it stretches over.
    if (engine::Text* text = claim->m_texts.empty() ? nullptr : claim->m_texts[0].Get()) {
        // No icon on this small button: the label takes the whole face.
        text->rectTransform().SetSizeDelta({-28.0f, -24.0f});
        text->SetWordWrap(false);
        text->SetBestFit(true, 30.0f);
    }
    full->SetActive(false);

    // The value over the track, after the full look so it reads on both bars.
    engine::Text* value =
        Line(row, "Value", "0/0", Kit::TextStyle::Number, {kMiddleLeft + 24.0f, trackTop},
             {kTrackWidth - 48.0f, kTrackHeight}, 50.0f, Palette::White, engine::TextAnchor::MiddleCenter);

    // The lock while the goal is ahead.
    engine::GameObject* lock = Kit::MakeRect(row, "Lock", Left, {kRightCentre, 0.0f}, {130.0f, 130.0f});
    // The lock is left active while the full look and the all-done mark are switched off, so a new
    // row reads as locked until its gauge is updated.
    engine::RectTransform::Of(*lock).SetPivot({0.5f, 0.5f});
    Kit::AddRounded(*lock, Palette::Disabled, 40.0f)->SetRaycastTarget(false);
    engine::GameObject* padlock = Kit::MakeStretched(lock, "Padlock", glm::vec4(24.0f));
    auto* padlockImage = padlock->AddComponent<engine::UIImage>();
    padlockImage->SetSprite(PadlockSprite());
    padlockImage->SetPreserveAspect(true);
    padlockImage->SetRaycastTarget(false);

    // The all-done mark: a green tick over "ALL DONE".
    engine::GameObject* done = Kit::MakeRect(row, "AllDone", Left, {kRightCentre, 0.0f}, {230.0f, 190.0f});
    engine::RectTransform::Of(*done).SetPivot({0.5f, 0.5f});
    // The disc sits 30 above the middle of the 190 high box and so covers 10 to 120 from its top.
    // The words start at 132, which leaves 12 units between them.
    engine::UIImage* disc = Shape(done, "Disc", {0.0f, 30.0f}, {110.0f, 110.0f}, Palette::Go, 55.0f);
    engine::Text* mark =
        Kit::MakeText(&disc->gameObject(), "Glyph", "\xE2\x9C\x93", Kit::TextStyle::Title, Palette::White);
    mark->SetFontSize(76.0f);
    mark->SetRaycastTarget(false);
    Line(done, "Text", kStatsAllDoneLabel, Kit::TextStyle::Label, {0.0f, 132.0f}, {230.0f, 50.0f}, 40.0f,
         Palette::Go, engine::TextAnchor::MiddleCenter)
        ->SetFont(Kit::Font::Black);
    done->SetActive(false);

    auto* gauge = row->AddComponent<StatsGauge>();
    gauge->m_valueTxt = value;
    gauge->m_RVbtn = claim;
    gauge->m_lockGO = lock;
    gauge->m_allDoneGO = done;
    gauge->m_gaugeRect = &fillRect;
    gauge->m_fullGaugeGO = full;
    // The button may have no badge. Only an existing one is added, so this adds no null entry to
    // the list.
    if (engine::GameObject* badge = Kit::VideoBadge(*claim)) gauge->m_RVIconGOs.push_back(badge);
    gauge->rewardImage = picture;
    gauge->rewardSwatch = swatch;
    return gauge;
}

StatsPanel* BuildStatsPanel(engine::GameObject* parent) {
    engine::GameObject* root = Kit::MakeStretched(parent, "StatsPanel");
    // Switched off before anything is added: the page's fields must be set before its creation
    // hook runs, and they are assigned only after AddComponent at the end.
    root->SetActive(false);
    // First child of the root, so everything added later is drawn over it.
    Kit::AddRounded(*Kit::MakeStretched(root, "Sheet"), kPageSheet, 0.0f);

    Vantor::UI::PushButton* back =
        Kit::MakeIconButton(root, StatsPanel::kBackName, "\u2190", TopLeft, {0.0f, 0.0f});
    engine::RectTransform& backRect = engine::RectTransform::Of(back->gameObject());
    backRect.SetPivot({0.5f, 0.5f});
    // With a centred pivot the position must include half the button's size, so that its left and
    // top edges land on MarginSide and kBackTop.
    const float backHalf = Kit::Layout::IconButtonSize * 0.5f;
    backRect.SetAnchoredPosition({Kit::Layout::MarginSide + backHalf, -(kBackTop + backHalf)});
    engine::Text* title = Kit::MakeText(root, "Title", "STATISTICS", Kit::TextStyle::Title, Top,
                                        {0.0f, -(kBackTop + 10.0f)}, {760.0f, 140.0f}, Palette::White);
    title->SetFontSize(100.0f);
    title->SetWordWrap(false);
    title->SetBestFit(true, 50.0f);

    // The player card: the name, then rank, world rank and win rate.
    engine::GameObject* card =
        &Kit::MakePanel(root, "PlayerCard", Top, {0.0f, -kCardTop}, {kWidth, kCardHeight})->gameObject();
    const float inner = kWidth - 2.0f * Kit::Layout::PanelPadding;
    engine::Text* name = Line(card, "Name", "", Kit::TextStyle::Title, {Kit::Layout::PanelPadding, 40.0f},
                              {inner, 120.0f}, 96.0f, Palette::Ink);
    name->SetFont(Kit::Font::Black);
    // The world rank runs to many digits: its tile is the widest.
    constexpr float kTileGap = 24.0f;
    // The two gaps come off first, then the small tiles take 28% each and the wide one the
    // remainder. An inner width of 1048 would give 280, 440 and 280.
    const float smallTile = (inner - 2.0f * kTileGap) * 0.28f;
    const float wideTile = inner - 2.0f * kTileGap - 2.0f * smallTile;
    const float tileLeft = Kit::Layout::PanelPadding;
    engine::Text* rank = Tile(card, "Rank", "RANK", tileLeft, smallTile, Palette::PlayerBlue);
    engine::Text* world =
        Tile(card, "WorldRank", "WORLD RANK", tileLeft + smallTile + kTileGap, wideTile, Palette::GoldShadow);
    engine::Text* rate = Tile(card, "WinRate", "WIN RATE", tileLeft + smallTile + wideTile + 2.0f * kTileGap,
                              smallTile, Palette::Go);

    engine::GameObject* rows = Kit::MakeStretched(root, "Rows");
    StatsGauge* gauges[StatsPanel::kRowCount] = {};
    // `i` picks the label, the claim button's name and the place of a row together, and the
    // assignments below rely on the same order. A change of order has to be made in all of them at
    // once.
    for (std::size_t i = 0; i < StatsPanel::kRowCount; ++i) {
        const float top = kRowsTop + static_cast<float>(i) * (kRowHeight + kRowGap);
        gauges[i] =
            BuildStatsGauge(rows, std::string("StatsRow") + std::to_string(i), kStatsRowLabels[i],
                            StatsPanel::kClaimNames[i], {Kit::Layout::MarginSide, top}, {kWidth, kRowHeight});
    }

    auto* panel = root->AddComponent<StatsPanel>();
    panel->m_backButton = back;
    panel->m_nameText = name;
    panel->m_levelText = rank;
    panel->m_worldWideRankText = world;
    panel->m_winRateText = rate;
    panel->m_throwStat = gauges[0];
    panel->m_cornholeStat = gauges[1];
    panel->m_scoreStat = gauges[2];
    panel->m_victoryStat = gauges[3];
    panel->m_tournamentStat = gauges[4];
    panel->m_contentStat = gauges[5];
    return panel;
}

}  // namespace Vantor::Scene::MainScene::UI
