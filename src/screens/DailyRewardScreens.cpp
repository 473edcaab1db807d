/*
 * Assembles the daily reward popup's object tree in code and hands its parts to the view
 * component. The root is switched off first, then gets the calendar and the prize component, then
 * the card with its tiles, buttons and sparkles; the parts the view changes later are stored in
 * its fields. Tiles are built with their prize pictures, tick and badge hidden, because the view
 * decides what shows each time it refreshes. Nothing here subscribes to a button or asks the
 * calendar for its saved state.
 */
#include "screens/DailyRewardScreens.h"

#include <string>

#include "base/ButtonNames.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticleRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match_ui/MatchArt.h"
#include "screens/DailyRewards.h"
#include "screens/DailyRewardsInterface.h"
#include "screens/OnDailyRewardClaimPrize.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {
namespace Kit = Vantor::UI::Kit;
using Kit::Anchor::Bottom;
using Kit::Anchor::Center;
using Kit::Anchor::Top;
using Kit::Anchor::TopRight;

namespace {

constexpr const char* kContentFile = "daily_rewards.json";
constexpr glm::vec2 kCardSize{1100.0f, 1560.0f};
// Three tiles and two gaps take 3 × 310 + 2 × 37 = 1004 of the card's 1100 units, leaving 48 on
// either side; widening a tile or a gap uses up that margin first.
constexpr glm::vec2 kTileSize{310.0f, 400.0f};
constexpr glm::vec2 kTileGap{37.0f, 60.0f};
constexpr float kTileRadius = 36.0f;

// The text starts empty and is 310 - 30 = 280 units wide. With wrapping off and best fit on, a
// long item name shrinks to stay on its one line.
engine::Text* TileText(engine::GameObject* parent, const char* name, float y, float height, float size,
                       const char* font, const glm::vec4& color) {
    engine::Text* text = Kit::MakeText(parent, name, "", Kit::TextStyle::Label, Top, {0.0f, y},
                                       {kTileSize.x - 30.0f, height}, color);
    text->SetFont(font);
    text->SetFontSize(size);
    text->SetWordWrap(false);
    text->SetBestFit(true, 24.0f);
    return text;
}

// One day's tile at `position` (its centre, from the grid's centre).
DailyRewardsInterface::DayTile MakeTile(engine::GameObject* grid, int day, glm::vec2 position) {
    DailyRewardsInterface::DayTile tile;
    engine::GameObject* root = Kit::MakeRect(grid, "Day" + std::to_string(day), Center, position, kTileSize);
    tile.rect = &engine::RectTransform::Of(*root);

    // The negative inset lets the ring stick out 12 units on every side. It is made before the
    // face so that the face covers its middle and only a rim shows; the radius grows by the same
    // 12 to keep the corners parallel.
    engine::GameObject* ring = Kit::MakeStretched(root, "Highlight", glm::vec4(-12.0f));
    Kit::AddRounded(*ring, Kit::Palette::Gold, kTileRadius + 12.0f, true);
    tile.highlight = ring;
    engine::GameObject* face = Kit::MakeStretched(root, "Face");
    // Only a starting colour: Refresh recolours the face by the day's state.
    tile.face = Kit::AddRounded(*face, Kit::Hex(0xEEF2F7), kTileRadius);

    tile.title = TileText(root, "Title", -30.0f, 70.0f, 54.0f, Kit::Font::Black, Kit::Palette::Ink);
    tile.title->SetText("DAY " + std::to_string(day));

    // Picture, swatch and coins share this one area and all start hidden; ShowPrize turns on at
    // most one of them.
    engine::GameObject* prize = Kit::MakeRect(root, "Prize", Center, {0.0f, -5.0f}, {220.0f, 200.0f});
    engine::GameObject* picture = Kit::MakeStretched(prize, "Picture");
    tile.picture = picture->AddComponent<engine::UIImage>();
    tile.picture->SetPreserveAspect(true);
    tile.picture->SetRaycastTarget(false);
    picture->SetActive(false);
    engine::GameObject* swatch = Kit::MakeRect(prize, "Swatch", Center, {0.0f, 0.0f}, {160.0f, 160.0f});
    tile.swatch = Kit::AddRounded(*swatch, Kit::Palette::Disabled, 40.0f, true);
    swatch->SetActive(false);
    engine::GameObject* coins = Kit::MakeStretched(prize, "Coins");
    // The lower two centres are 84 apart and a coin is 120 wide, so the pair overlaps by 36; the
    // third sits above, midway between them.
    const glm::vec2 pile[] = {{-42.0f, -30.0f}, {42.0f, -30.0f}, {0.0f, 34.0f}};
    for (int k = 0; k < 3; ++k)
        Art::Coin(*Kit::MakeRect(coins, "Coin" + std::to_string(k + 1), Center, pile[k], {120.0f, 120.0f}));
    coins->SetActive(false);
    tile.coins = coins;

    // Measured from the tile's top edge: -400 + 90 = -310. Tied to the tile's height, the caption
    // keeps its distance from the bottom if kTileSize changes.
    tile.caption =
        TileText(root, "Caption", -kTileSize.y + 90.0f, 64.0f, 44.0f, Kit::Font::Bold, Kit::Palette::Ink);

    // Positive offsets from the top right corner push the tick 14 units past the tile's edges. A
    // radius of 48 on a 96-unit square makes it a circle.
    engine::GameObject* tick = Kit::MakeRect(root, "Tick", TopRight, {14.0f, 14.0f}, {96.0f, 96.0f});
    Kit::AddRounded(*tick, Kit::Palette::Go, 48.0f, true);
    engine::Text* mark =
        Kit::MakeText(tick, "Mark", "\xE2\x9C\x93", Kit::TextStyle::Label, Kit::Palette::White);
    mark->SetFontSize(64.0f);
    tick->SetActive(false);
    tile.tick = tick;

    // Raised 30 units above the tile's top edge; the radius is half the height, which gives a pill
    // shape. Refresh swaps the text between "TODAY" and "TOMORROW".
    engine::GameObject* badge = Kit::MakeRect(root, "Badge", Top, {0.0f, 30.0f}, {230.0f, 58.0f});
    Kit::AddRounded(*badge, Kit::Palette::Gold, 29.0f, true);
    tile.badgeText = Kit::MakeText(badge, "Text", "TODAY", Kit::TextStyle::Small, Kit::Palette::Ink);
    tile.badgeText->SetFont(Kit::Font::Black);
    tile.badgeText->SetFontSize(34.0f);
    tile.badgeText->SetWordWrap(false);
    badge->SetActive(false);
    tile.badge = badge;
    return tile;
}

// Gold and white sparkles bursting from a claimed tile.
engine::ParticleSystem* ClaimSparkles(engine::GameObject* grid) {
    // The emitter shares the tiles' parent and centre anchor, so OnClickClaim can copy a tile's
    // anchored position to it unchanged. Under another parent or anchor the burst would appear in
    // the wrong place.
    engine::GameObject* object = Kit::MakeRect(grid, "ClaimSparkles", Center, {0.0f, 0.0f}, {10.0f, 10.0f});
    auto* ps = object->AddComponent<engine::ParticleSystem>();
    object->AddComponent<engine::UIParticleRenderer>();
    // Neither looping nor started on its own: it plays only when OnClickClaim restarts it.
    ps->main.looping = false;
    ps->main.playOnAwake = false;
    ps->main.duration = 0.6f;
    ps->main.simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
    ps->main.startLifetime = {0.6f, 1.0f};
    ps->main.startSpeed = {300.0f, 800.0f};
    ps->main.startSize = {24.0f, 46.0f};
    ps->main.startColor = Kit::Palette::Gold;
    ps->main.startColorMax = Kit::Hex(0xFF8A3D);  // orange: sparkles that show on the white card
    ps->main.gravity = {0.0f, -900.0f, 0.0f};
    ps->main.drag = 1.2f;
    // With no steady rate, the whole effect is the single burst of 60 at time 0.
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 60}};
    ps->shape.type = engine::ParticleSystem::ShapeType::Box;
    // Sparkles start across the tile's full width and 60% of its height, 310 by 240 units.
    ps->shape.boxSize = {kTileSize.x, kTileSize.y * 0.6f, 0.0f};
    ps->shape.randomDirection = true;
    return ps;
}

}  // namespace

DailyRewardsInterface* BuildDailyRewardsInterface(engine::GameObject* parent) {
    engine::GameObject* root = Kit::MakeStretched(parent, "DailyRewardsInterface");
    // The root is off while components are added and fields filled, so that the view's Awake,
    // which subscribes to m_claimButton, finds the button already set when the popup is first
    // shown.
    root->SetActive(false);
    Kit::MakeVeil(root);

    auto* calendar = root->AddComponent<DailyRewards>();
    // Without the application manager the calendar keeps its built-in amounts and has no items:
    // days 2 and 5 still show 150 and 300 coins, the other days a dash.
    if (ApplicationManager::isInitialized())
        calendar->Apply(DailyRewards::LoadContent(ApplicationManager::environment().contentDir / kContentFile,
                                                  ApplicationManager::assets()));
    auto* prize = root->AddComponent<OnDailyRewardClaimPrize>();
    // The prize component is given the calendar whose claims it serves; Claim() refuses to go
    // ahead while nothing listens to onClaimPrize.
    prize->dailyRewards = calendar;

    engine::UIImage* cardImage = Kit::MakePanel(root, "Card", Center, {0.0f, -40.0f}, kCardSize);
    engine::GameObject* card = &cardImage->gameObject();
    const float pad = Kit::Layout::PanelPadding;

    // The width leaves 140 units beyond the padding on both sides, more than the 120-unit close
    // button on the right corner, and the title stays centred.
    engine::Text* title = Kit::MakeText(card, "Title", "DAILY REWARD", Kit::TextStyle::Title, Top,
                                        {0.0f, -pad - 10.0f}, {kCardSize.x - 2.0f * (pad + 140.0f), 140.0f});
    title->SetWordWrap(false);
    title->SetBestFit(true, 60.0f);
    Kit::MakeText(card, "Subtitle", "A new prize every day!", Kit::TextStyle::Label, Top,
                  {0.0f, -pad - 150.0f}, {kCardSize.x - 2.0f * pad, 70.0f}, Kit::Palette::Disabled);

    const float gridHeight = 2.0f * kTileSize.y + kTileGap.y;
    engine::GameObject* grid = Kit::MakeRect(card, "Days", Top, {0.0f, -310.0f},
                                             {3.0f * kTileSize.x + 2.0f * kTileGap.x, gridHeight});
    auto* popup = root->AddComponent<DailyRewardsInterface>();
    for (int day = 1; day <= DailyRewards::kDayCount; ++day) {
        // Days 1 to 3 fill the upper row and 4 to 6 the lower. Day 6 gets column 2 and row 1, so x
        // = 1 × 347 and y = -0.5 × 460 = -230. The y choice knows two rows only: a seventh day
        // would land on top of day 4.
        const int column = (day - 1) % 3;
        const int row = (day - 1) / 3;
        const glm::vec2 position{static_cast<float>(column - 1) * (kTileSize.x + kTileGap.x),
                                 (row == 0 ? 0.5f : -0.5f) * (kTileSize.y + kTileGap.y)};
        popup->m_days[static_cast<std::size_t>(day - 1)] = MakeTile(grid, day, position);
    }
    // Made after the tiles so that the sparkles draw over them.
    popup->m_claimPS = ClaimSparkles(grid);

    popup->m_claimButton = Kit::MakeButton(card, ButtonNames::kDailyRewardClaim, "CLAIM", Bottom,
                                           {0.0f, 90.0f}, Kit::ButtonStyle::Main());
    // Takes the claim button's place, with the same anchor and offset; Refresh shows one or the
    // other, not both.
    engine::GameObject* comeBack =
        Kit::MakeRect(card, "ComeBack", Bottom, {0.0f, 90.0f}, Kit::Layout::MainButtonSize);
    engine::Text* comeBackText = Kit::MakeText(comeBack, "Text", "COME BACK TOMORROW", Kit::TextStyle::Button,
                                               Top, {0.0f, 0.0f}, {Kit::Layout::MainButtonSize.x, 120.0f});
    comeBackText->SetFontSize(76.0f);
    comeBackText->SetWordWrap(false);
    comeBackText->SetBestFit(true, 48.0f);
    popup->m_nextPrizeText =
        Kit::MakeText(comeBack, "NextPrize", "", Kit::TextStyle::Label, Bottom, {0.0f, 10.0f},
                      {Kit::Layout::MainButtonSize.x, 80.0f}, Kit::Palette::Disabled);
    comeBack->SetActive(false);
    popup->m_comeBackGO = comeBack;

    // The close button sits on the card's corner, clear of the title.
    popup->m_closeButton =
        Kit::MakeIconButton(card, "DailyReward_CloseBtn", "\xE2\x9C\x95", TopRight, {30.0f, 30.0f}, 120.0f,
                            Kit::Palette::OpponentRed, Kit::Palette::White);
    popup->m_calendar = calendar;

    // Added to the root after the card so that it lies over the card, close button included. It
    // stays off until a claim succeeds.
    engine::UIImage* blocker = Kit::MakeClickBlocker(root, "DailyRewardBlocker");
    blocker->gameObject().SetActive(false);
    popup->m_blockClickGO = &blocker->gameObject();

    auto* pop = root->AddComponent<Kit::PopInOnEnable>();
    // Only the card is the target, so the veil and the click blocker are left out of the pop.
    pop->target = &engine::RectTransform::Of(*card);
    return popup;
}

}  // namespace Vantor::Scene::MainScene::UI
