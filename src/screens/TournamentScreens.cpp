#include "screens/TournamentScreens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/GameAssets.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticleRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "screens/FederationTerritory.h"
#include "screens/SelectFlagPopup.h"
#include "screens/TerritorySelector.h"
#include "screens/UnlockTournamentPopup.h"
#include "ui/FlagPictures.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

namespace Kit = Vantor::UI::Kit;
using Kit::Anchor::Bottom;
using Kit::Anchor::Center;
using Kit::Anchor::Top;

constexpr float kCloseGlyphButton = 120.0f;

engine::GameObject* PopupRoot(engine::GameObject* parent, const char* name) {
    engine::GameObject* root = Kit::MakeStretched(parent, name);
    root->SetActive(false);
    Kit::MakeVeil(root);
    return root;
}

// A picture that ignores touches.
engine::UIImage* Picture(engine::GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size, const engine::Sprite& sprite) {
    engine::GameObject* object = Kit::MakeRect(parent, name, anchor, position, size);
    auto* image = object->AddComponent<engine::UIImage>();
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// A rounded shape that ignores touches.
engine::UIImage* Shape(engine::GameObject* parent, const char* name, glm::vec2 position, glm::vec2 size,
                       const glm::vec4& color, float radius, bool shadow = false) {
    engine::GameObject* object = Kit::MakeRect(parent, name, Center, position, size);
    engine::UIImage* image = Kit::AddRounded(*object, color, radius, shadow);
    image->SetRaycastTarget(false);
    return image;
}

const std::vector<FederationInfo>* Opponents(bool international) {
    if (!ApplicationManager::isInitialized()) return nullptr;
    const GameAssets& assets = ApplicationManager::assets();
    return international ? &assets.nationInfos : &assets.federationInfos;
}

// ---- the flag popup ----

constexpr int kGridColumns = 4;
constexpr glm::vec2 kFlagButtonSize{236.0f, 214.0f};
constexpr glm::vec2 kGridStep{252.0f, 232.0f};
constexpr glm::vec2 kGridFlagSize{180.0f, 120.0f};

TerritorySelector* FlagButton(engine::GameObject* grid, const FederationInfo& info, std::int32_t index,
                              glm::vec2 position) {
    engine::GameObject* hit = Kit::MakeRect(grid, FlagButtonName(index), Top, position, kFlagButtonSize);
    hit->SetActive(false);
    hit->AddComponent<engine::UIImage>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});  // the touch area
    engine::GameObject* content = Kit::MakeStretched(hit, "Content");
    engine::UIImage* frame =
        Kit::AddRounded(*Kit::MakeStretched(content, "SelectedFrame"), Kit::Palette::Gold, 34.0f);
    frame->SetRaycastTarget(false);
    frame->SetAlpha(0.0f);
    engine::GameObject* tile = Kit::MakeStretched(content, "Tile", glm::vec4(12.0f));
    Kit::AddRounded(*tile, Kit::Hex(0xF1F4F8), 28.0f)->SetRaycastTarget(false);
    // The flag with a thin dark edge, so white fields stand out from the tile.
    Shape(tile, "FlagEdge", {0.0f, 28.0f}, kGridFlagSize + glm::vec2(6.0f), Kit::Hex(0x1F2937, 0.18f), 6.0f);
    Picture(tile, "Flag", Center, {0.0f, 28.0f}, kGridFlagSize,
            Vantor::UI::FlagPictures::Flag(info, static_cast<int>(kGridFlagSize.x * 1.2f),
                                           static_cast<int>(kGridFlagSize.y * 1.2f)));
    engine::Text* label = Kit::MakeText(tile, "ShortName", info.shortName, Kit::TextStyle::Label, Bottom,
                                        {0.0f, 12.0f}, {210.0f, 56.0f});
    label->SetFont(Kit::Font::Black);
    label->SetFontSize(44.0f);

    auto* button = hit->AddComponent<Vantor::UI::PushButton>();
    button->SetTransition(engine::Selectable::Transition::None);
    button->m_animationTransform = &engine::RectTransform::Of(*tile);
    button->m_bounceOnClick = true;
    auto* selector = hit->AddComponent<TerritorySelector>();
    selector->index = index;
    selector->m_pushButton = button;
    selector->m_selectedFrame = frame;
    selector->m_content = &engine::RectTransform::Of(*content);
    hit->SetActive(true);
    return selector;
}

// ---- the unlock popup ----

// A gold cup on a dark plinth with a star, over a soft glow.
void Trophy(engine::GameObject* parent, glm::vec2 position) {
    engine::GameObject* trophy = Kit::MakeRect(parent, "Trophy", Center, position, {520.0f, 520.0f});
    const glm::vec4 gold = Kit::Palette::Gold, deep = Kit::Palette::GoldShadow;
    Shape(trophy, "Glow", {0.0f, 20.0f}, {520.0f, 520.0f}, Kit::Hex(0xFFC53D, 0.22f), 260.0f);
    Shape(trophy, "InnerGlow", {0.0f, 20.0f}, {400.0f, 400.0f}, Kit::Hex(0xFFE8A3, 0.45f), 200.0f);
    for (float side : {-1.0f, 1.0f}) {
        Shape(trophy, side < 0 ? "HandleLeft" : "HandleRight", {side * 138.0f, 90.0f}, {130.0f, 170.0f}, deep,
              62.0f);
        Shape(trophy, side < 0 ? "HandleLeftHole" : "HandleRightHole", {side * 142.0f, 90.0f},
              {66.0f, 104.0f}, Kit::Hex(0xFFF3CF), 33.0f);
    }
    Shape(trophy, "Cup", {0.0f, 70.0f}, {300.0f, 270.0f}, gold, 120.0f, true);
    Shape(trophy, "Rim", {0.0f, 190.0f}, {340.0f, 54.0f}, deep, 27.0f);
    Shape(trophy, "RimTop", {0.0f, 196.0f}, {320.0f, 34.0f}, Kit::Hex(0xFFD76A), 17.0f);
    Shape(trophy, "Shine", {-88.0f, 70.0f}, {34.0f, 150.0f}, Kit::Hex(0xFFFFFF, 0.45f), 17.0f);
    engine::GameObject* starRect = Kit::MakeRect(trophy, "Star", Center, {6.0f, 64.0f}, {200.0f, 200.0f});
    engine::Text* star =
        Kit::MakeText(starRect, "Glyph", "\xE2\x98\x85", Kit::TextStyle::Banner, Kit::Palette::White);
    star->SetFontSize(150.0f);
    star->SetShadow(Kit::Hex(0xC98A00, 0.6f), {0.0f, -6.0f});
    Shape(trophy, "Stem", {0.0f, -92.0f}, {74.0f, 80.0f}, deep, 14.0f);
    Shape(trophy, "Collar", {0.0f, -138.0f}, {180.0f, 34.0f}, gold, 17.0f);
    Shape(trophy, "Plinth", {0.0f, -190.0f}, {280.0f, 86.0f}, Kit::Palette::Ink, 22.0f, true);
    Shape(trophy, "Plate", {0.0f, -190.0f}, {150.0f, 34.0f}, gold, 8.0f);
}

engine::GameObject* Announcement(engine::GameObject* card, const char* name, const char* title,
                                 const char* body, bool international) {
    engine::GameObject* content = Kit::MakeStretched(card, name);
    engine::Text* heading =
        Kit::MakeText(content, "Title", title, Kit::TextStyle::Title, Top, {0.0f, -70.0f}, {920.0f, 220.0f});
    heading->SetFontSize(84.0f);
    heading->SetLineSpacing(0.95f);
    heading->SetWordWrap(false);
    heading->SetBestFit(true, 50.0f);
    engine::Text* message = Kit::MakeText(content, "Message", body, Kit::TextStyle::Body, Center,
                                          {0.0f, -160.0f}, {860.0f, 150.0f});
    message->SetBestFit(true, Kit::Size::Small);
    // The first opponents' flags, a taste of the tournament.
    engine::GameObject* row = Kit::MakeRect(content, "Flags", Center, {0.0f, -320.0f}, {900.0f, 110.0f});
    if (const std::vector<FederationInfo>* list = Opponents(international)) {
        const std::size_t shown = std::min<std::size_t>(list->size(), 5);
        for (std::size_t i = 0; i < shown; ++i) {
            const float x = (static_cast<float>(i) - static_cast<float>(shown - 1) / 2.0f) * 172.0f;
            Shape(row, "FlagEdge", {x, 0.0f}, {150.0f, 100.0f}, Kit::Hex(0x1F2937, 0.2f), 8.0f);
            Picture(row, "Flag", Center, {x, 0.0f}, {144.0f, 94.0f},
                    Vantor::UI::FlagPictures::MiniFlag((*list)[i]));
        }
    }
    return content;
}

engine::ParticleSystem* OpenBurst(engine::GameObject* parent, glm::vec2 position) {
    engine::GameObject* object = Kit::MakeRect(parent, "OpenParticles", Center, position, {10.0f, 10.0f});
    auto* ps = object->AddComponent<engine::ParticleSystem>();
    object->AddComponent<engine::UIParticleRenderer>();
    ps->main.looping = false;
    ps->main.playOnAwake = false;
    ps->main.duration = 1.2f;
    ps->main.simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
    ps->main.startLifetime = {0.9f, 1.6f};
    ps->main.startSpeed = {600.0f, 1400.0f};
    ps->main.startSize = {18.0f, 38.0f};
    ps->main.startRotation = {-1.5f, 1.5f};
    ps->main.startColor = Kit::Palette::Gold;
    ps->main.startColorMax = Kit::Palette::White;
    ps->main.gravity = {0.0f, -1500.0f, 0.0f};
    ps->main.drag = 1.4f;
    ps->main.maxParticles = 160;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 70}, {0.25f, 40}};
    ps->shape.type = engine::ParticleSystem::ShapeType::Circle;
    ps->shape.radius = 60.0f;
    ps->shape.randomDirection = true;
    return ps;
}

}  // namespace

std::string FlagButtonName(std::int32_t index) {
    return "SelectFlag_FlagBtn" + std::to_string(index);
}

SelectFlagPopup* BuildSelectFlagPopup(engine::GameObject* parent) {
    engine::GameObject* root = PopupRoot(parent, "SelectFlagPopup");
    auto* popup = root->AddComponent<SelectFlagPopup>();

    const std::vector<FederationInfo>* federations = Opponents(false);
    if (federations == nullptr)
        engine::Log::Warning("BuildSelectFlagPopup - no assets loaded: no flags to choose");
    const std::size_t count = federations ? federations->size() : 0;
    const auto rows = static_cast<float>((count + kGridColumns - 1) / kGridColumns);
    const float gridHeight = std::max(1.0f, rows) * kGridStep.y;
    const float cardHeight = 60.0f + 120.0f + 30.0f + 440.0f + 30.0f + gridHeight + 40.0f + 220.0f + 70.0f;

    engine::UIImage* cardImage = Kit::MakePanel(root, "Card", Center, {0.0f, 0.0f}, {1120.0f, cardHeight});
    engine::GameObject* card = &cardImage->gameObject();
    // Narrow enough to stay clear of the close button in the corner.
    engine::Text* title = Kit::MakeText(card, "Title", "CHOOSE YOUR FLAG", Kit::TextStyle::Title, Top,
                                        {0.0f, -60.0f}, {760.0f, 120.0f});
    title->SetFontSize(86.0f);
    title->SetWordWrap(false);
    title->SetBestFit(true, 60.0f);

    // The chosen emblem and name, and the hint shown in their place before a choice.
    engine::GameObject* info = Kit::MakeRect(card, "FederationInfo", Top, {0.0f, -210.0f}, {1000.0f, 440.0f});
    auto* group = info->AddComponent<engine::CanvasGroup>();
    engine::UIImage* emblem = Picture(info, "Emblem", Top, {0.0f, 0.0f}, {350.0f, 350.0f}, {});
    engine::Text* name =
        Kit::MakeText(info, "Name", "", Kit::TextStyle::Label, Bottom, {0.0f, 0.0f}, {980.0f, 80.0f});
    name->SetFont(Kit::Font::Black);
    name->SetWordWrap(false);
    name->SetBestFit(true, 36.0f);
    engine::GameObject* hintRect = Kit::MakeRect(card, "Hint", Top, {0.0f, -210.0f}, {1000.0f, 440.0f});
    Shape(hintRect, "Ghost", {0.0f, 40.0f}, {300.0f, 300.0f}, Kit::Hex(0xE3E8EF), 150.0f);
    engine::Text* ghostMark =
        Kit::MakeText(Kit::MakeRect(hintRect, "Mark", Center, {0.0f, 40.0f}, {300.0f, 300.0f}), "Glyph", "?",
                      Kit::TextStyle::Banner, Kit::Palette::Disabled);
    ghostMark->SetFontSize(190.0f);
    engine::Text* hint =
        Kit::MakeText(hintRect, "Text", "Tap a flag to represent your region", Kit::TextStyle::Body, Bottom,
                      {0.0f, 0.0f}, {980.0f, 80.0f}, Kit::Palette::Disabled);
    hint->SetWordWrap(false);
    hint->SetBestFit(true, 30.0f);

    engine::GameObject* grid = Kit::MakeRect(card, "Flags", Top, {0.0f, -710.0f},
                                             {kGridStep.x * static_cast<float>(kGridColumns), gridHeight});
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t row = i / kGridColumns, column = i % kGridColumns;
        const std::size_t inRow = std::min<std::size_t>(kGridColumns, count - row * kGridColumns);
        const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2.0f) * kGridStep.x;
        const float y = -static_cast<float>(row) * kGridStep.y;
        popup->m_btns.push_back(FlagButton(grid, (*federations)[i], static_cast<std::int32_t>(i), {x, y}));
    }

    popup->m_confirmBtn =
        Kit::MakeButton(card, kConfirmFlag, "CONFIRM", Bottom, {0.0f, 70.0f}, Kit::ButtonStyle::Main());
    const float pad = Kit::Layout::PanelPadding;
    // The close button sits on the card's corner, clear of the title.
    popup->m_closeButton = Kit::MakeIconButton(card, kCloseFlagPopup, "\xE2\x9C\x95", Kit::Anchor::TopRight,
                                               {-pad * 0.5f, -pad * 0.5f}, kCloseGlyphButton,
                                               Kit::Palette::OpponentRed, Kit::Palette::White);
    popup->m_federationInfoCanvasGr = group;
    popup->m_federationImg = emblem;
    popup->m_federationNameTxt = name;
    popup->m_hint = hintRect;
    auto* pop = root->AddComponent<Kit::PopInOnEnable>();
    pop->target = &cardImage->rectTransform();
    return popup;
}

UnlockTournamentPopup* BuildUnlockTournamentPopup(engine::GameObject* parent) {
    engine::GameObject* root = PopupRoot(parent, "UnlockTournamentPopup");
    auto* popup = root->AddComponent<UnlockTournamentPopup>();

    engine::UIImage* cardImage = Kit::MakePanel(root, "Card", Center, {0.0f, 0.0f}, {1040.0f, 1500.0f});
    engine::GameObject* card = &cardImage->gameObject();
    Trophy(card, {0.0f, 170.0f});
    popup->m_openPS = OpenBurst(card, {0.0f, 210.0f});
    popup->m_contentGOs[0] =
        Announcement(card, "National", "NATIONAL TOURNAMENT\nUNLOCKED!",
                     "Beat the federations of your country and win their prizes!", false);
    popup->m_contentGOs[1] =
        Announcement(card, "International", "INTERNATIONAL TOURNAMENT\nUNLOCKED!",
                     "Take on the best nations of the world and win their prizes!", true);
    popup->m_contentGOs[1]->SetActive(false);
    popup->m_okBtn =
        Kit::MakeButton(card, kUnlockTournamentOk, "OK", Bottom, {0.0f, 70.0f}, Kit::ButtonStyle::Main());
    popup->m_card = &cardImage->rectTransform();

    engine::UIImage* blocker = Kit::MakeClickBlocker(root, "BlockClick");
    blocker->gameObject().SetActive(false);
    popup->m_blockClickGO = &blocker->gameObject();
    return popup;
}

FederationTerritory* BuildFederationTerritory(engine::GameObject* map, const FederationInfo& info,
                                              glm::vec2 position, float size) {
    engine::GameObject* marker =
        Kit::MakeRect(map, "Territory_" + info.shortName, Center, position, {size, size});
    engine::GameObject* content = Kit::MakeStretched(marker, "Content");
    engine::UIImage* ring = Shape(content, "SelectionRing", {0.0f, 0.0f}, glm::vec2(size * 1.22f),
                                  Kit::Palette::Gold, size * 0.61f);
    ring->SetAlpha(0.0f);
    Shape(content, "Disc", {0.0f, 0.0f}, glm::vec2(size), Kit::Palette::White, size * 0.5f, true);

    engine::GameObject* flag = Kit::MakeRect(content, "Flag", Center, {0.0f, 0.0f}, glm::vec2(size));
    Shape(flag, "FlagEdge", {0.0f, 0.0f}, {size * 0.74f, size * 0.5f}, Kit::Hex(0x1F2937, 0.2f),
          size * 0.05f);
    Picture(flag, "Picture", Center, {0.0f, 0.0f}, {size * 0.7f, size * 0.466f},
            Vantor::UI::FlagPictures::MiniFlag(info));

    engine::GameObject* tick = Kit::MakeRect(content, "Tick", Center, {0.0f, 0.0f}, glm::vec2(size));
    Shape(tick, "Disc", {0.0f, 0.0f}, glm::vec2(size * 0.86f), Kit::Palette::Go, size * 0.43f);
    engine::Text* mark =
        Kit::MakeText(tick, "Glyph", "\xE2\x9C\x93", Kit::TextStyle::Title, Kit::Palette::White);
    mark->SetFontSize(size * 0.62f);
    tick->SetActive(false);

    auto* territory = marker->AddComponent<FederationTerritory>();
    territory->m_rect = &engine::RectTransform::Of(*marker);
    territory->m_flagGO = flag;
    territory->m_tickGO = tick;
    territory->m_content = &engine::RectTransform::Of(*content);
    territory->m_selectionRing = ring;
    return territory;
}

}  // namespace Vantor::Scene::MainScene::UI
