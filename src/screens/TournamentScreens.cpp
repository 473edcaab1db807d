/*
 * Builds the object trees of the flag popup, the tournament unlock popup and the tournament page
 * in code, and hands each finished part to the component that runs it. Each builder starts from an
 * inactive root, adds shapes, texts and buttons back to front, stores references in the
 * component's fields and returns the component with its root still inactive. Small local helpers
 * make the repeated pieces, such as flag buttons, map markers and page tabs. The opponents come
 * from the two GameAssets lists, and list order carries through to button and marker indices, so
 * an index means the same opponent everywhere.
 */
#include "screens/TournamentScreens.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "base/GameAssets.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticleRenderer.h"
#include "engine/render/TextureStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match_ui/MatchArt.h"
#include "screens/FederationTerritory.h"
#include "screens/SelectFlagPopup.h"
#include "screens/ShopScreens.h"
#include "screens/TerritorySelector.h"
#include "screens/TournamentMaps.h"
#include "screens/TournamentPanel.h"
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

// The root is switched off before anything is hung under it, so components added later do not wake
// before their fields are filled. The veil is the first child and therefore lies behind the card
// that the caller adds next.
engine::GameObject* PopupRoot(engine::GameObject* parent, const char* name) {
    engine::GameObject* root = Kit::MakeStretched(parent, name);
    root->SetActive(false);
    Kit::MakeVeil(root);
    return root;
}

// A picture that ignores touches.
engine::UIImage* Picture(engine::GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size, const engine::Sprite& sprite) {
    // The sprite may be empty: the emblems are built that way and filled later through the
    // component's field, and the map land gets a sprite source instead.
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
    // Position is measured from the parent's centre. A radius of half the side turns a square into
    // a disc, as with the 84 by 84 cup badge and its radius of 42. Shapes made later under the
    // same parent are drawn over earlier ones, so the order of calls is the layering.
    engine::GameObject* object = Kit::MakeRect(parent, name, Center, position, size);
    engine::UIImage* image = Kit::AddRounded(*object, color, radius, shadow);
    image->SetRaycastTarget(false);
    return image;
}

// Returns a pointer into the live GameAssets, not a copy, or null when the application manager is
// not initialised. Callers must test for null; the builders then still produce their panels, just
// without flags or markers.
const std::vector<FederationInfo>* Opponents(bool international) {
    if (!ApplicationManager::isInitialized()) return nullptr;
    const GameAssets& assets = ApplicationManager::assets();
    return international ? &assets.nationInfos : &assets.federationInfos;
}

// ---- the flag popup ----

constexpr int kGridColumns = 4;
constexpr glm::vec2 kFlagButtonSize{236.0f, 214.0f};
// The step is the button size plus the gap: 252 - 236 leaves 16 between columns and 232 - 214
// leaves 18 between rows. Changing the button size means changing this too.
constexpr glm::vec2 kGridStep{252.0f, 232.0f};
constexpr glm::vec2 kGridFlagSize{180.0f, 120.0f};

// Builds one grid cell as touch area, content, then frame and tile. The touch area stays separate
// from what is drawn, so animating the tile or the content does not move the area that takes the
// tap.
TerritorySelector* FlagButton(engine::GameObject* grid, const FederationInfo& info, std::int32_t index,
                              glm::vec2 position) {
    engine::GameObject* hit = Kit::MakeRect(grid, FlagButtonName(index), Top, position, kFlagButtonSize);
    // Kept inactive while its components are added and wired, whatever the state of the grid; it
    // is switched on again at the end, once no field is missing.
    hit->SetActive(false);
    hit->AddComponent<engine::UIImage>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});  // the touch area
    engine::GameObject* content = Kit::MakeStretched(hit, "Content");
    // The frame fills the whole button and the tile above it is inset by 12, so a visible frame
    // appears as a gold rim 12 wide. It must be created before the tile or it would cover the
    // flag.
    engine::UIImage* frame =
        Kit::AddRounded(*Kit::MakeStretched(content, "SelectedFrame"), Kit::Palette::Gold, 34.0f);
    frame->SetRaycastTarget(false);
    // Starts fully transparent, meaning not selected. The selector gets the frame below and can
    // show it without touching the layout.
    frame->SetAlpha(0.0f);
    engine::GameObject* tile = Kit::MakeStretched(content, "Tile", glm::vec4(12.0f));
    Kit::AddRounded(*tile, Kit::Hex(0xF1F4F8), 28.0f)->SetRaycastTarget(false);
    // The flag with a thin dark edge, so white fields stand out from the tile.
    Shape(tile, "FlagEdge", {0.0f, 28.0f}, kGridFlagSize + glm::vec2(6.0f), Kit::Hex(0x1F2937, 0.18f), 6.0f);
    // The flag is requested at 1.2 times its layout size, 216 by 144 pixels for 180 by 120 units,
    // which leaves some detail in reserve when the canvas is scaled up.
    Picture(tile, "Flag", Center, {0.0f, 28.0f}, kGridFlagSize,
            Vantor::UI::FlagPictures::Flag(info, static_cast<int>(kGridFlagSize.x * 1.2f),
                                           static_cast<int>(kGridFlagSize.y * 1.2f)));
    engine::Text* label = Kit::MakeText(tile, "ShortName", info.shortName, Kit::TextStyle::Label, Bottom,
                                        {0.0f, 12.0f}, {210.0f, 56.0f});
    label->SetFont(Kit::Font::Black);
    label->SetFontSize(44.0f);

    auto* button = hit->AddComponent<Vantor::UI::PushButton>();
    button->SetTransition(engine::Selectable::Transition::None);
    // The press animation works on the tile alone, while the selector below gets the whole
    // content. The two therefore act on different transforms and do not overwrite each other's
    // scale.
    button->m_animationTransform = &engine::RectTransform::Of(*tile);
    button->m_bounceOnClick = true;
    auto* selector = hit->AddComponent<TerritorySelector>();
    // Position in federationInfos, the same number that is in the object's name and the same as
    // the selector's place in m_btns.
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
    // Everything is placed relative to a 520 by 520 box, so the cup moves as one piece. The pieces
    // are stacked from back to front: glows, handles, bowl, rim, star, then stem and plinth.
    engine::GameObject* trophy = Kit::MakeRect(parent, "Trophy", Center, position, {520.0f, 520.0f});
    const glm::vec4 gold = Kit::Palette::Gold, deep = Kit::Palette::GoldShadow;
    Shape(trophy, "Glow", {0.0f, 20.0f}, {520.0f, 520.0f}, Kit::Hex(0xFFC53D, 0.22f), 260.0f);
    Shape(trophy, "InnerGlow", {0.0f, 20.0f}, {400.0f, 400.0f}, Kit::Hex(0xFFE8A3, 0.45f), 200.0f);
    // Each handle is a dark pill with a pale one painted on it; the hole is a colour, not a real
    // opening. The handle spans 73 to 203 from the middle and the cup, drawn afterwards, reaches
    // 150, so the outer 53 stays in view. The hole sits 4 further out, which makes the outer side
    // of the handle thinner.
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
    // The star has its own rectangle because this form of MakeText takes no position or size; the
    // rectangle supplies them.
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

// Makes one of the two texts of the unlock card. Both are stretched over the same card and overlap
// completely, so no more than one may be active at a time. The flag only picks which opponent list
// supplies the row of flags.
engine::GameObject* Announcement(engine::GameObject* card, const char* name, const char* title,
                                 const char* body, bool international) {
    engine::GameObject* content = Kit::MakeStretched(card, name);
    engine::Text* heading =
        Kit::MakeText(content, "Title", title, Kit::TextStyle::Title, Top, {0.0f, -70.0f}, {920.0f, 220.0f});
    heading->SetFontSize(84.0f);
    heading->SetLineSpacing(0.95f);
    // Without word wrap the title breaks at its own line break and nowhere else; a line that is
    // too long shrinks, down to 50, instead of wrapping into a third line.
    heading->SetWordWrap(false);
    heading->SetBestFit(true, 50.0f);
    engine::Text* message = Kit::MakeText(content, "Message", body, Kit::TextStyle::Body, Center,
                                          {0.0f, -160.0f}, {860.0f, 150.0f});
    message->SetBestFit(true, Kit::Size::Small);
    // The first opponents' flags, a taste of the tournament.
    engine::GameObject* row = Kit::MakeRect(content, "Flags", Center, {0.0f, -320.0f}, {900.0f, 110.0f});
    if (const std::vector<FederationInfo>* list = Opponents(international)) {
        // At most five flags fit the 900 wide row: five at a step of 172 span 838 including their
        // edges. A shorter list shows fewer, and an empty one leaves the row empty.
        const std::size_t shown = std::min<std::size_t>(list->size(), 5);
        for (std::size_t i = 0; i < shown; ++i) {
            // Centres the row whatever the count. Five flags land at -344, -172, 0, 172 and 344,
            // two at -86 and 86. With an empty list the loop body never runs, so shown - 1 cannot
            // wrap around.
            const float x = (static_cast<float>(i) - static_cast<float>(shown - 1) / 2.0f) * 172.0f;
            Shape(row, "FlagEdge", {x, 0.0f}, {150.0f, 100.0f}, Kit::Hex(0x1F2937, 0.2f), 8.0f);
            Picture(row, "Flag", Center, {x, 0.0f}, {144.0f, 94.0f},
                    Vantor::UI::FlagPictures::MiniFlag((*list)[i]));
        }
    }
    return content;
}

// A single shower of particles that does not loop or start by itself: whoever holds the returned
// system has to play it. Sizes, speeds and gravity are in canvas units, hence the large numbers.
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
    // All particles come from these two bursts, as the steady rate is zero. The shortest life is
    // 0.9 s, so the first 70 are still alive when the 40 follow at 0.25 s; the 110 together stay
    // under the limit of 160.
    ps->emission.bursts = {{0.0f, 70}, {0.25f, 40}};
    ps->shape.type = engine::ParticleSystem::ShapeType::Circle;
    ps->shape.radius = 60.0f;
    ps->shape.randomDirection = true;
    return ps;
}

}  // namespace

// The index counts from zero, so the fourth flag is SelectFlag_FlagBtn3. FlagButton names its
// objects through this function, so code that looks a button up should do the same.
std::string FlagButtonName(std::int32_t index) {
    return "SelectFlag_FlagBtn" + std::to_string(index);
}

// Builds the popup around the federation list. The component is added early but its fields are
// filled to the very end, which works because the root stays inactive meanwhile. Without assets it
// logs a warning and yields a popup with an empty m_btns.
SelectFlagPopup* BuildSelectFlagPopup(engine::GameObject* parent) {
    engine::GameObject* root = PopupRoot(parent, "SelectFlagPopup");
    auto* popup = root->AddComponent<SelectFlagPopup>();

    const std::vector<FederationInfo>* federations = Opponents(false);
    if (federations == nullptr)
        engine::Log::Warning("BuildSelectFlagPopup - no assets loaded: no flags to choose");
    const std::size_t count = federations ? federations->size() : 0;
    // Integer division rounded up: 10 flags in 4 columns give (10 + 3) / 4 = 3 rows, 8 give 2 and
    // none give 0. The next line still reserves one row, so the card keeps a sensible height
    // without flags.
    const auto rows = static_cast<float>((count + kGridColumns - 1) / kGridColumns);
    const float gridHeight = std::max(1.0f, rows) * kGridStep.y;
    // The card grows with the grid: the fixed parts add up to 1010 and each row adds 232, so 10
    // flags in 3 rows make 1706. The blocks below are placed at fixed distances from the card's
    // top, so a changed height here needs the matching offsets changed as well.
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
    // The group lets emblem and name fade as one. The hint below has the same position and size,
    // so the two must not be fully visible together.
    auto* group = info->AddComponent<engine::CanvasGroup>();
    engine::UIImage* emblem = Picture(info, "Emblem", Top, {0.0f, 0.0f}, {350.0f, 350.0f}, {});
    engine::Text* name =
        Kit::MakeText(info, "Name", "", Kit::TextStyle::Label, Bottom, {0.0f, 0.0f}, {980.0f, 80.0f});
    name->SetFont(Kit::Font::Black);
    name->SetWordWrap(false);
    // The name stays on one line and shrinks to 36 at the smallest, since federation names differ
    // a lot in length.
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
        // The last row may be short and is centred on its own count. With 10 flags the third row
        // holds 10 - 2 * 4 = 2, placed at -126 and 126, while a full row sits at -378, -126, 126
        // and 378.
        const std::size_t inRow = std::min<std::size_t>(kGridColumns, count - row * kGridColumns);
        const float x = (static_cast<float>(column) - static_cast<float>(inRow - 1) / 2.0f) * kGridStep.x;
        const float y = -static_cast<float>(row) * kGridStep.y;
        // Appended in list order without gaps, so m_btns[i] is the button of federation i.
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
    // The card is the target, not the root, so the veil keeps covering the whole screen while the
    // card pops in.
    pop->target = &cardImage->rectTransform();
    return popup;
}

// Builds one card that serves both tournaments: trophy, burst and OK button are shared, and the
// two announcements lie on top of each other in m_contentGOs, national at 0 and international at
// 1.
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
    // Leaves the national text as the one showing, so the two never overlap before the popup picks
    // one.
    popup->m_contentGOs[1]->SetActive(false);
    popup->m_okBtn =
        Kit::MakeButton(card, kUnlockTournamentOk, "OK", Bottom, {0.0f, 70.0f}, Kit::ButtonStyle::Main());
    popup->m_card = &cardImage->rectTransform();

    // Created last so that it lies over the card and its button and takes their touches while it
    // is active. It starts off, otherwise OK could not be pressed.
    engine::UIImage* blocker = Kit::MakeClickBlocker(root, "BlockClick");
    blocker->gameObject().SetActive(false);
    popup->m_blockClickGO = &blocker->gameObject();
    return popup;
}

// Builds one map marker whose parts all scale with size, so the national and world maps share the
// code. Unlike a flag button the marker is never switched off here: the map must sit under an
// inactive parent while this runs, or the component could wake before its fields are set.
FederationTerritory* BuildFederationTerritory(engine::GameObject* map, const FederationInfo& info,
                                              glm::vec2 position, float size) {
    engine::GameObject* marker =
        Kit::MakeRect(map, "Territory_" + info.shortName, Center, position, {size, size});
    engine::GameObject* content = Kit::MakeStretched(marker, "Content");
    // Only the part beyond the disc shows. At size 150 the ring is 183 across, a rim of 16.5
    // around the disc; at size 100 it is 122, a rim of 11. It has to be made before the disc, and
    // starts transparent because nothing is selected.
    engine::UIImage* ring = Shape(content, "SelectionRing", {0.0f, 0.0f}, glm::vec2(size * 1.22f),
                                  Kit::Palette::Gold, size * 0.61f);
    ring->SetAlpha(0.0f);
    Shape(content, "Disc", {0.0f, 0.0f}, glm::vec2(size), Kit::Palette::White, size * 0.5f, true);

    // Edge and picture share one parent so the flag can be switched as a unit. At size 150 the
    // edge measures 111 by 75 and the picture 105 by 69.9, which leaves a thin outline.
    engine::GameObject* flag = Kit::MakeRect(content, "Flag", Center, {0.0f, 0.0f}, glm::vec2(size));
    Shape(flag, "FlagEdge", {0.0f, 0.0f}, {size * 0.74f, size * 0.5f}, Kit::Hex(0x1F2937, 0.2f),
          size * 0.05f);
    Picture(flag, "Picture", Center, {0.0f, 0.0f}, {size * 0.7f, size * 0.466f},
            Vantor::UI::FlagPictures::MiniFlag(info));

    // Takes the same spot as the flag and is drawn over it. It is an object of its own, hidden at
    // first, so it can be switched on without rebuilding the marker.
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

// ---- the tournament page ----

namespace {

// Layout on the 1242 × 2688 reference canvas, distances from the top edge.
// The money bar holds the top 270.
constexpr float kHomeTop = 300.0f;
// The bands follow one another down the page: tabs 311 to 461, counter 490 to 590, map 610 to
// 1720, blocks 1720 to 2050, reroll button 2135 to 2285. Moving or resizing one means checking its
// neighbours.
constexpr float kTabsCentre = 386.0f;
constexpr glm::vec2 kTabSize{330.0f, 150.0f};
// Distance of each tab's centre from the middle of the row. With tabs 330 wide their inner edges
// are at 10 on either side, a gap of 20.
constexpr float kTabX = 175.0f;
constexpr float kCounterCentre = 540.0f;
constexpr float kMapTop = 610.0f;
constexpr glm::vec2 kMapPanel{1150.0f, 1110.0f};
constexpr float kBlocksCentre = 1885.0f;
constexpr glm::vec2 kOpponentBlock{520.0f, 330.0f};
constexpr glm::vec2 kRewardBlock{300.0f, 330.0f};
constexpr float kRerollCentre = 2210.0f;
constexpr float kNationalMarker = 150.0f;
constexpr float kWorldMarker = 100.0f;

const glm::vec4 kPageSheet = Kit::Hex(0x1B2A4A, 0.94f);
const glm::vec4 kSea = Kit::Hex(0x6EC6FF);

// The canvas's y axis points up, so a distance down from a top anchor becomes a negative offset.
glm::vec2 FromTop(float y) {
    return {0.0f, -y};
}

// A white cup silhouette (bowl, handles, stem and foot) to tint.
engine::Sprite CupSprite() {
    // One sprite is kept per texture store, since a texture belongs to the store that made it. The
    // reference stays valid because map entries do not move, and it is filled in further down.
    static std::map<const engine::TextureStore*, engine::Sprite> cache;
    engine::TextureStore& store = engine::TextureStore::Current();
    engine::Sprite& sprite = cache[&store];
    // An entry is reused only if its store still reports a texture 96 wide. The key is a bare
    // address, which a later store could take over, and then the cached sprite would refer to
    // something else; in that case the cup is painted again.
    if (!sprite.empty() && store.width(sprite.texture) == 96) return sprite;
    engine::Image image;
    image.width = image.height = 96;
    image.rgba.assign(96 * 96 * 4, 0);
    auto inside = [](float x, float y) {  // x, y in 0..1 from the top left
        // The bowl is the lower part of an ellipse centred at (0.5, 0.18), 0.3 to either side and
        // 0.42 down, so it closes at 0.6. Above 0.18 the vertical term is dropped, which gives
        // straight sides up to the flat top at 0.12.
        const float bx = (x - 0.5f) / 0.3f, by = (y - 0.18f) / 0.42f;
        const bool bowl = y >= 0.12f && y <= 0.6f && bx * bx + by * by * (y > 0.18f ? 1.0f : 0.0f) <= 1.0f;
        // Taking the absolute distance from the middle mirrors one handle to both sides, centred
        // at x 0.2 and 0.8. Each is a ring between radii 0.07 and 0.14, cut off towards the middle
        // so that it does not show inside the bowl.
        const float hx = std::abs(x - 0.5f) - 0.3f, hy = y - 0.3f;
        const float ring = std::sqrt(hx * hx + hy * hy);
        const bool handle = std::abs(x - 0.5f) > 0.25f && ring > 0.07f && ring < 0.14f;
        // The stem starts at 0.55, inside the bowl, and ends at 0.78, below the foot's top at
        // 0.76. These overlaps keep gaps from opening between the parts.
        const bool stem = std::abs(x - 0.5f) < 0.06f && y > 0.55f && y < 0.78f;
        const bool foot = std::abs(x - 0.5f) < 0.24f && y > 0.76f && y < 0.9f;
        return bowl || handle || stem || foot;
    };
    for (int py = 0; py < 96; ++py)
        for (int px = 0; px < 96; ++px) {
            int hits = 0;
            // Four samples per pixel, at a quarter and three quarters of its width and height,
            // smooth the outline. The hits become alpha in integer steps: 0, 63, 127, 191 and 255.
            for (int s = 0; s < 4; ++s)
                hits += inside((static_cast<float>(px) + 0.25f + 0.5f * static_cast<float>(s % 2)) / 96.0f,
                               (static_cast<float>(py) + 0.25f + 0.5f * static_cast<float>(s / 2)) / 96.0f);
            const std::size_t at = (static_cast<std::size_t>(py) * 96 + static_cast<std::size_t>(px)) * 4;
            // The colour is white even where alpha is 0. Texture filtering blends neighbouring
            // pixels, and black in the transparent ones would leave a dark fringe around the
            // tinted cup.
            image.rgba[at] = image.rgba[at + 1] = image.rgba[at + 2] = 255;
            image.rgba[at + 3] = static_cast<std::uint8_t>(hits * 255 / 4);
        }
    sprite = engine::Sprite::FromTexture(store.Create(image));
    sprite.size = {96.0f, 96.0f};
    return sprite;
}

// A page tab: a pill, gold while it is the page shown (not interactable).
Vantor::UI::PushButton* PageTab(engine::GameObject* row, const char* name, const char* label, float x) {
    // Starts from an ordinary kit button and takes away its standard looks, so that ShopTabLook
    // decides how the tab appears.
    Kit::ButtonStyle style{kTabSize, Kit::Palette::White, Kit::Palette::Ink, 58.0f};
    Vantor::UI::PushButton* button = Kit::MakeButton(row, name, label, Center, {x, 0.0f}, style);
    // With the pivot in the middle, scaling the tab grows it evenly around its centre, and x can
    // be used directly as the centre's position.
    engine::RectTransform::Of(button->gameObject()).SetPivot({0.5f, 0.5f});
    if (engine::Text* text = button->m_texts.empty() ? nullptr : button->m_texts[0].Get()) {
        // The negative delta counts on the label being stretched over the button: it takes 28 off
        // the width and 24 off the height, leaving a margin around the text.
        text->rectTransform().SetSizeDelta({-28.0f, -24.0f});
        text->SetBestFit(true, 30.0f);
    }
    // The tab being shown is not interactable, and the button's dark veil would make it look
    // disabled. Hiding the veil is not enough on its own; clearing the reference as well leaves
    // the button nothing to switch on again.
    if (engine::GameObject* veil = button->m_blackVeilGameObject.Get()) veil->SetActive(false);
    button->m_blackVeilGameObject = nullptr;
    if (auto* face = button->gameObject().GetComponent<Kit::ButtonFace>()) face->SetEnabled(false);
    button->gameObject().AddComponent<ShopTabLook>()->button = button;
    return button;
}

// Places the red dot on the tab's upper right corner: 147 right of the tab's centre and 65 above
// it. It is hidden until the panel turns it on.
engine::GameObject* TabDot(engine::GameObject* row, float x) {
    engine::GameObject* dot =
        Kit::MakeRect(row, "NotificationDot", Center,
                      {x + kTabSize.x * 0.5f - 18.0f, kTabSize.y * 0.5f - 10.0f}, {50.0f, 50.0f});
    Kit::AddRounded(*dot, Kit::Palette::OpponentRed, 25.0f, true)->SetRaycastTarget(false);
    Shape(dot, "Shine", {-6.0f, 8.0f}, {16.0f, 16.0f}, Kit::Hex(0xFFFFFF, 0.5f), 8.0f);
    dot->SetActive(false);
    return dot;
}

// One map: the sea panel, the picture and a marker per opponent, in list order.
engine::GameObject* MapView(engine::GameObject* parent, const char* name, bool international,
                            std::vector<engine::Ref<FederationTerritory>>& markers,
                            engine::RectTransform** content) {
    // Appends one marker per opponent to markers and returns the panel that is switched on and off
    // for the tab. Pass an empty vector, as the position in it is taken as the opponent's index.
    engine::GameObject* view =
        &Kit::MakePanel(parent, name, Top, FromTop(kMapTop), kMapPanel, kSea, 56.0f)->gameObject();
    // The zoomed world stays inside the panel's sea border.
    engine::GameObject* window = Kit::MakeStretched(view, "Window", glm::vec4(22.0f));
    // Clips whatever is drawn beyond the window, so the map inside can be scaled up without
    // spilling over the page.
    window->AddComponent<engine::RectMask>();
    engine::GameObject* map = Kit::MakeRect(window, "Map", Center, {0.0f, 0.0f}, TournamentMaps::kMapSize);
    engine::RectTransform::Of(*map).SetPivot({0.5f, 0.5f});
    // The map is painted on the CPU: only when it is first drawn.
    engine::UIImage* land = Picture(map, "Land", Center, {0.0f, 0.0f}, TournamentMaps::kMapSize, {});
    // Undoes the setting made by Picture: the land must fill the map rectangle exactly, because
    // the marker positions are laid out in that same rectangle.
    land->SetPreserveAspect(false);
    // Hands over the painting function rather than a finished sprite, so building the page does
    // not pay for two maps, one of which starts hidden.
    land->SetSpriteSource({}, international ? &TournamentMaps::WorldMap : &TournamentMaps::NationalMap);
    if (const std::vector<FederationInfo>* list = Opponents(international)) {
        for (std::size_t i = 0; i < list->size(); ++i)
            markers.emplace_back(BuildFederationTerritory(map, (*list)[i],
                                                          TournamentMaps::MarkerPosition(international, i),
                                                          international ? kWorldMarker : kNationalMarker));
    } else {
        engine::Log::Warning("BuildTournamentPanel - no assets loaded: no map markers");
    }
    // Optional output: the inner map, which can be moved and scaled under the mask while the panel
    // stays put. The national map passes null as nothing needs that handle.
    if (content) *content = &engine::RectTransform::Of(*map);
    return view;
}

}  // namespace

// Builds the page from back to front: sheet, top bar, both maps, bottom blocks and finally the
// touch blocker. The panel component is added after the whole tree exists and its fields are set
// while the root is inactive, so activate the returned panel's object only after this function has
// returned.
TournamentPanel* BuildTournamentPanel(engine::GameObject* parent) {
    engine::GameObject* root = Kit::MakeStretched(parent, "TournamentPanel");
    root->SetActive(false);
    Kit::AddRounded(*Kit::MakeStretched(root, "Sheet"), kPageSheet, 0.0f);

    engine::GameObject* top = Kit::MakeStretched(root, "TopContainer");
    Vantor::UI::PushButton* home =
        Kit::MakeIconButton(top, TournamentPanel::kHomeName, "\u2190", Kit::Anchor::TopLeft, {0.0f, 0.0f});
    engine::RectTransform& homeRect = engine::RectTransform::Of(home->gameObject());
    // Moving the pivot from the corner to the middle would shift the button, so half its size is
    // added back on both axes. Its upper left corner ends up at the side margin and 300 below the
    // top edge.
    homeRect.SetPivot({0.5f, 0.5f});
    const float homeHalf = Kit::Layout::IconButtonSize * 0.5f;
    homeRect.SetAnchoredPosition({Kit::Layout::MarginSide + homeHalf, -(kHomeTop + homeHalf)});

    // A top anchored rectangle is placed by its upper edge, so half the height is taken off the
    // centre: 386 - 75 = 311. The counter, the blocks and the reroll button are placed the same
    // way.
    engine::GameObject* tabs = Kit::MakeRect(top, "Tabs", Top, FromTop(kTabsCentre - kTabSize.y * 0.5f),
                                             {2.0f * kTabSize.x + 60.0f, kTabSize.y});
    Vantor::UI::PushButton* nationalTab =
        PageTab(tabs, TournamentPanel::kNationalTabName, "NATIONAL", -kTabX);
    Vantor::UI::PushButton* worldTab = PageTab(tabs, TournamentPanel::kWorldTabName, "WORLD", kTabX);
    engine::GameObject* glow = Kit::MakeRect(tabs, "UnlockGlow", Center, {kTabX, 0.0f}, {460.0f, 260.0f});
    // Moved to the front of the child list so that it is drawn behind both tabs and shows as a
    // halo around the world tab. The burst made next stays above them.
    glow->SetSiblingIndex(0);
    Kit::AddRounded(*glow, Kit::Hex(0xFFC53D, 0.55f), 130.0f)->SetRaycastTarget(false);
    engine::ParticleSystem* burst = OpenBurst(tabs, {kTabX, 0.0f});
    engine::GameObject* nationalDot = TabDot(tabs, -kTabX);
    engine::GameObject* worldDot = TabDot(tabs, kTabX);
    // The lock over the world tab catches its touches while it shows.
    engine::GameObject* veil =
        Kit::MakeRect(tabs, "WorldLockVeil", Center, {kTabX, 0.0f}, kTabSize + glm::vec2(8.0f));
    // Its touch target is left on, unlike that of the glow and the dots, and it comes after the
    // tab in the row, so a tap meets the veil first. It is 8 larger than the tab, which covers the
    // tab's edge.
    Kit::AddRounded(*veil, Kit::Hex(0x0B1220, 0.82f), Kit::Layout::ButtonRadius);
    engine::Text* veilText = Kit::MakeText(veil, "Text", "RANK", Kit::TextStyle::Button, Kit::Palette::White);
    veilText->SetFontSize(52.0f);
    veilText->SetWordWrap(false);
    veilText->SetBestFit(true, 30.0f);

    engine::UIImage* counterPill = Kit::MakePanel(top, "Counter", Top, FromTop(kCounterCentre - 50.0f),
                                                  {330.0f, 100.0f}, Kit::Hex(0x0B1220, 0.6f), 50.0f);
    engine::GameObject* counter = &counterPill->gameObject();
    // The badge is made before the cup because both sit at the same point and the cup has to be on
    // top.
    engine::UIImage* badge =
        Shape(counter, "CupBadge", {-110.0f, 0.0f}, {84.0f, 84.0f}, Kit::Palette::PlayerBlue, 42.0f);
    engine::UIImage* cup = Picture(counter, "Cup", Center, {-110.0f, 0.0f}, {64.0f, 64.0f}, CupSprite());
    engine::Text* counterText = Kit::MakeText(counter, "Count", "00/00", Kit::TextStyle::Number, Center,
                                              {40.0f, 0.0f}, {220.0f, 90.0f}, Kit::Palette::White);
    counterText->SetFontSize(64.0f);
    counterText->SetWordWrap(false);

    std::vector<engine::Ref<FederationTerritory>> territories, states;
    // The two maps take exactly the same place, so only one may be active. The world map is
    // switched off to match the panel's starting tab, the national one.
    engine::GameObject* nationalMap = MapView(root, "NationalMap", false, territories, nullptr);
    engine::RectTransform* worldContent = nullptr;
    engine::GameObject* worldMap = MapView(root, "WorldMap", true, states, &worldContent);
    worldMap->SetActive(false);

    engine::GameObject* bottom = Kit::MakeStretched(root, "BottomContainer");
    engine::GameObject* blocks =
        Kit::MakeRect(bottom, "Blocks", Top, FromTop(kBlocksCentre - 165.0f), {1100.0f, 330.0f});

    // Opponent and reward both start in the middle and are meant to move apart. At kOpponentShownX
    // the opponent spans -435 to 85, at kRewardShownX the reward spans 155 to 455, which leaves 70
    // between them. Widening either block eats into that gap.
    engine::GameObject* opponent = Kit::MakeRect(blocks, "Opponent", Center, {0.0f, 0.0f}, kOpponentBlock);
    engine::RectTransform::Of(*opponent).SetPivot({0.5f, 0.5f});
    auto* opponentGroup = opponent->AddComponent<engine::CanvasGroup>();
    engine::UIImage* emblem = Picture(opponent, "Emblem", Top, {0.0f, 0.0f}, {260.0f, 260.0f}, {});
    engine::Text* opponentName = Kit::MakeText(opponent, "Name", "", Kit::TextStyle::Label, Bottom,
                                               {0.0f, 0.0f}, {520.0f, 64.0f}, Kit::Palette::White);
    opponentName->SetFont(Kit::Font::Black);
    opponentName->SetWordWrap(false);
    opponentName->SetBestFit(true, 30.0f);

    engine::GameObject* reward = Kit::MakeRect(blocks, "Reward", Center, {0.0f, 0.0f}, kRewardBlock);
    engine::RectTransform::Of(*reward).SetPivot({0.5f, 0.5f});
    reward->SetSiblingIndex(0);  // behind the emblem while both sit in the middle
    auto* rewardGroup = reward->AddComponent<engine::CanvasGroup>();
    Kit::MakePanel(reward, "Card", Center, {0.0f, 0.0f}, kRewardBlock, Kit::Palette::Panel, 40.0f);
    engine::Text* prize = Kit::MakeText(reward, "Label", "PRIZE", Kit::TextStyle::Label, Top, {0.0f, -18.0f},
                                        {260.0f, 56.0f}, Kit::Palette::GoldShadow);
    prize->SetFont(Kit::Font::Black);
    prize->SetFontSize(48.0f);
    engine::GameObject* itemRect = Kit::MakeRect(reward, "Item", Center, {0.0f, -26.0f}, {220.0f, 220.0f});
    engine::UIImage* item = Kit::AddRounded(*itemRect, Kit::Palette::White, 30.0f);
    item->SetRaycastTarget(false);
    item->SetPreserveAspect(true);
    // Shares the card's middle with the item picture: the prize is shown either as the item or as
    // coins, and the item is the starting state.
    engine::GameObject* money = Kit::MakeRect(reward, "Coins", Center, {0.0f, -26.0f}, {260.0f, 220.0f});
    Picture(money, "Coin", Center, {0.0f, 30.0f}, {130.0f, 130.0f}, Art::CoinSprite());
    engine::Text* moneyText = Kit::MakeText(money, "Amount", "+0", Kit::TextStyle::Number, Bottom,
                                            {0.0f, 0.0f}, {260.0f, 70.0f}, Kit::Palette::Ink);
    moneyText->SetFontSize(60.0f);
    money->SetActive(false);

    // Lies across the area of the opponent and reward blocks, from 1775 to 1995, so it is meant
    // for the times when those are hidden.
    engine::Text* status =
        Kit::MakeText(bottom, "Status", "", Kit::TextStyle::Label, Top, FromTop(kBlocksCentre - 110.0f),
                      {1040.0f, 220.0f}, Kit::Hex(0xD8F1FF));
    status->SetFont(Kit::Font::Black);
    status->SetFontSize(58.0f);
    status->SetBestFit(true, 34.0f);
    status->gameObject().SetActive(false);
    Kit::ButtonStyle rerollStyle = Kit::ButtonStyle::Video();
    rerollStyle.size = {860.0f, 150.0f};
    rerollStyle.color = Kit::Palette::PlayerBlue;
    rerollStyle.fontSize = 54.0f;
    Vantor::UI::PushButton* reroll = Kit::MakeButton(bottom, TournamentPanel::kRerollName, "NEW OPPONENT",
                                                     Top, FromTop(kRerollCentre - 75.0f), rerollStyle);
    Kit::ButtonStyle playStyle = Kit::ButtonStyle::Main();
    playStyle.shine = true;
    // Play and the skip button below use the same spot at the bottom of the page, so they must not
    // be shown together.
    Vantor::UI::PushButton* play = Kit::MakeButton(bottom, TournamentPanel::kPlayName, "PLAY", Bottom,
                                                   {0.0f, Kit::Layout::MarginBottom}, playStyle);
    Kit::ButtonStyle skipStyle = Kit::ButtonStyle::Video();
    skipStyle.color = Kit::Palette::PlayerBlue;
    // The label is a placeholder in the countdown's format, replaced by the time left while a
    // cool-down runs.
    Vantor::UI::PushButton* skip = Kit::MakeButton(bottom, TournamentPanel::kSkipCoolDownName, "00:00:00",
                                                   Bottom, {0.0f, Kit::Layout::MarginBottom}, skipStyle);
    // Over the skip button, with it: what the countdown counts down to.
    engine::Text* wait =
        Kit::MakeText(&skip->gameObject(), "NextMatchIn", "NEXT MATCH IN", Kit::TextStyle::Label, Top,
                      {0.0f, 90.0f}, {900.0f, 70.0f}, Kit::Palette::White);
    wait->SetFont(Kit::Font::Black);
    // Which of the three may show depends on the drawn opponent and the cool-down, so all start
    // hidden and the panel's refresh decides.
    for (Vantor::UI::PushButton* button : {reroll, play, skip}) button->gameObject().SetActive(false);

    // The last child of the root, so while active it covers the tabs, the maps and every button.
    engine::UIImage* blocker = Kit::MakeClickBlocker(root, "BlockClick");
    blocker->gameObject().SetActive(false);

    auto* panel = root->AddComponent<TournamentPanel>();
    panel->m_blockClickGO = &blocker->gameObject();
    panel->m_topContainer = &engine::RectTransform::Of(*top);
    panel->m_bottomContainer = &engine::RectTransform::Of(*bottom);
    panel->m_cupCounterTxt = counterText;
    // Mind the names: the Image field holds the cup silhouette and the Icon field the round badge
    // behind it.
    panel->m_cupCounterImage = cup;
    panel->m_cupCounterIcon = badge;
    // The first colour is the one the badge is built with, so the page looks the same before and
    // after a refresh that picks entry 0.
    panel->m_cupIconColors = {Kit::Palette::PlayerBlue, Kit::Palette::Go};
    panel->m_opponentFedCanvasGr = opponentGroup;
    panel->m_opponentFedRect = &engine::RectTransform::Of(*opponent);
    panel->m_opponentFedImage = emblem;
    panel->m_opponentFedName = opponentName;
    panel->m_rewardCanvasGr = rewardGroup;
    panel->m_rewardRect = &engine::RectTransform::Of(*reward);
    panel->m_rewardImg = item;
    panel->m_rewardMoneyContainer = money;
    panel->m_rewardMoneyText = moneyText;
    panel->m_statusText = status;
    // Indexed by tournament, national at 0 and world at 1; swapping the two would show the wrong
    // map under each tab.
    panel->m_mapContainers = {nationalMap, worldMap};
    // The map inside the mask, not the world panel itself: scaling the panel would enlarge its
    // border and window along with the picture.
    panel->m_worldMapRect = worldContent;
    panel->m_homeBtn = home;
    panel->m_RV_skipCooldownBtn = skip;
    panel->m_playBtn = play;
    panel->m_RV_ChangeFederationBtn = reroll;
    panel->m_usTabBtn = nationalTab;
    panel->m_worldTabBtn = worldTab;
    panel->m_lockWorldTournamentBlackVeilGO = veil;
    panel->m_lockWorldTournamentBlackVeilText = veilText;
    panel->m_unlockTournamentFXGO = glow;
    panel->m_unlockTournamentPS = burst;
    panel->m_usNotification = nationalDot;
    panel->m_worldNotification = worldDot;
    // The lists are moved over in one go, still in opponent order, so a drawn index can be used
    // directly to find its marker.
    panel->m_territories = std::move(territories);
    panel->m_states = std::move(states);
    glow->SetActive(false);
    return panel;
}

}  // namespace Vantor::Scene::MainScene::UI
