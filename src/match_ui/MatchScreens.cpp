/*
 * Assembles the match screens in code: the in-game panel, the bonus course's money panel and two
 * yes / no boxes. A screen's object is switched off first, then gets its children, its component
 * and the component's fields, so that the hooks do not run on half-set fields. The game panel is
 * switched on again before it is returned; the other screens come back inactive and wait to be
 * opened. Siblings draw in the order they are created, so moving a block of code can change what
 * covers what.
 */
#include "match_ui/MatchScreens.h"

#include <memory>

#include "base/ButtonNames.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/UiTracks.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticleRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "match_ui/AimFeedback.h"
#include "match_ui/BannerAnimator.h"
#include "match_ui/BannerUI.h"
#include "match_ui/GamePanel.h"
#include "match_ui/LeaveGamePopup.h"
#include "match_ui/LeaveMatchPopup.h"
#include "match_ui/MatchArt.h"
#include "match_ui/MoneyBonusPanel.h"
#include "match_ui/PerfectBanner.h"
#include "match_ui/PlayerInfo.h"
#include "match_ui/ScoreFeedback.h"
#include "ui/PushButton.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {
namespace {

namespace Kit = Vantor::UI::Kit;

constexpr float kHandSize = 260.0f;
constexpr float kGoodSwipeLength = 675.0f;
// The dark translucent pills the counters sit on over the 3D scene (as the money bar's).
constexpr glm::vec4 kPill{0.07f, 0.10f, 0.17f, 0.92f};  // opaque enough to read on any background
constexpr glm::vec4 kTextShadow{0.0f, 0.0f, 0.0f, 0.45f};

// The hand slides up from the bottom of the screen, fading in and out, over and over.
// Its travel is a good throw: the swipe is read in reference-canvas pixels, and
// 675 of them (540 after the swipe scale) land a bag on the board.
std::shared_ptr<const engine::AnimatorController> HintController() {
    // The lambda runs on the first call only; later hints get the same constant controller.
    static std::shared_ptr<const engine::AnimatorController> shared = [] {
        namespace T = engine::UiTracks;
        // The tracks find their target by the name Hand, so the child must keep that name. The
        // hand travels from 260 to 935 above the bottom in 1.2 seconds and has faded out at 1.25,
        // which leaves 0.35 seconds without it before the loop starts over; the jump back happens
        // while the alpha is 0.
        auto clip = std::make_shared<engine::AnimationClip>("Swipe", 1.6f, true);
        clip->AddTrack(T::AnchoredPosition(
                           "Hand", {{0.0f, {40.0f, 260.0f}}, {1.2f, {0.0f, 260.0f + kGoodSwipeLength}}},
                           engine::AnimationCurve::Interpolation::Smooth))
            .AddTrack(T::GroupAlpha("Hand", {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.95f, 1.0f}, {1.25f, 0.0f}}))
            .AddTrack(T::RectScale("Hand", {{0.0f, {1.1f, 1.1f}}, {0.25f, {1.0f, 1.0f}}}));
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddState("Swipe", clip);
        return std::shared_ptr<const engine::AnimatorController>(controller);
    }();
    return shared;
}

engine::GameObject* BuildSwipeHint(engine::GameObject* parent) {
    engine::RectTransform& root = Art::Fill(parent, "SwipeHint");
    engine::GameObject* hint = &root.gameObject();
    engine::GameObject* hand = Art::Hand(hint, "Hand", kHandSize);
    // Art::Hand centres the object in its parent, but the clip's positions are counted from the
    // bottom centre, so the anchor is moved there. The position matches the clip's first key.
    engine::RectTransform::Of(*hand).Place({0.5f, 0.0f}, {40.0f, 260.0f}, {kHandSize * 0.7f, kHandSize});
    hand->AddComponent<engine::CanvasGroup>();
    engine::RectTransform& caption =
        Art::Rect(hint, "Caption", {0.5f, 0.0f}, {0.0f, 150.0f}, {1000.0f, 90.0f});
    auto* text = Art::Label(caption.gameObject(), "SWIPE UP TO THROW", Art::kTitleFont, 64.0f, Art::kWhite);
    text->SetOutline(Art::kInk, 6.0f);
    hint->AddComponent<engine::Animator>(HintController());
    hint->SetActive(false);
    return hint;
}

// Coins thrown out of a point of the canvas: not playing until asked, drawn in canvas units.
engine::ParticleSystem* CoinBurst(engine::GameObject* parent, const char* name, int coins, float speed) {
    engine::RectTransform& rect = Art::Rect(parent, name, {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
    auto* ps = rect.gameObject().AddComponent<engine::ParticleSystem>();
    rect.gameObject().AddComponent<engine::UIParticleRenderer>();
    ps->main.looping = false;
    ps->main.playOnAwake = false;
    ps->main.duration = 0.8f;
    ps->main.startLifetime = {0.6f, 1.0f};
    // Coins leave at between half and the full `speed`. With the gravity below, one shot straight
    // up at 900 climbs about 900 * 900 / 4400 = 184 units before it falls.
    ps->main.startSpeed = {speed * 0.5f, speed};
    ps->main.startSize = {40.0f, 60.0f};
    ps->main.startRotation = {-0.5f, 0.5f};
    ps->main.gravity = {0.0f, -2200.0f, 0.0f};
    ps->main.simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
    // With no steady rate, the number of coins is that of the single burst at time 0. Callers can
    // still change these settings after the call, since nothing plays before it is asked to.
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, coins}};
    ps->shape.type = engine::ParticleSystem::ShapeType::Cone;
    ps->shape.angle = 0.7f;
    ps->shape.radius = 40.0f;
    ps->renderer.texture = Art::CoinSprite().texture;
    return ps;
}

// A dark pill of `size` at the top of `parent`, centred `y` below its top edge.
engine::RectTransform& TopPill(engine::GameObject* parent, const char* name, float y, glm::vec2 size) {
    engine::RectTransform& rect = Art::Rect(parent, name, {0.5f, 1.0f}, {0.0f, y}, size);
    // Rect puts the pivot on the anchor, here the top edge; moving it to the middle makes `y` the
    // place of the pill's centre. At -320 a pill 130 high covers 255 to 385 below the top.
    rect.SetPivot({0.5f, 0.5f});
    Art::Rounded(rect.gameObject(), size.y * 0.5f, kPill)->SetRaycastTarget(false);
    return rect;
}

}  // namespace

GamePanel* BuildGamePanel(engine::GameObject* parent) {
    engine::RectTransform& root = Art::Fill(parent, "GamePanel");
    engine::GameObject* panelObject = &root.gameObject();
    panelObject->SetActive(false);

    // Floating scores go under everything else.
    engine::GameObject* feedbacks = &Art::Fill(panelObject, "ScoreFeedbacks").gameObject();

    engine::GameObject* safe = Kit::MakeStretched(panelObject, "SafeArea",
                                                  {Kit::Layout::MarginSide, Kit::Layout::MarginBottom,
                                                   Kit::Layout::MarginSide, Kit::Layout::MarginTop});

    // The level label slides down from behind the top edge of this strip.
    engine::RectTransform& strip = Art::Rect(safe, "TopStrip", {0.5f, 1.0f}, {0.0f, 0.0f}, {1122.0f, 170.0f});
    // The level label starts 80 units above this strip, mostly outside it, and the mask hides
    // whatever is outside. The label has to remain a child of the strip for this to work.
    strip.gameObject().AddComponent<engine::RectMask>();
    engine::RectTransform& levelRect =
        Art::Rect(&strip.gameObject(), "LevelText", {0.5f, 1.0f}, {0.0f, 80.0f}, {900.0f, 100.0f});
    auto* level = Art::Label(levelRect.gameObject(), "LEVEL 1", Art::kTitleFont, 96.0f, Art::kWhite);
    level->SetOutline(Art::kInk, 7.0f);
    level->SetShadow({0.0f, 0.0f, 0.0f, 0.35f}, {0.0f, -8.0f});

    auto* panel = panelObject->AddComponent<GamePanel>();
    const glm::vec2 cardSize{520.0f, 300.0f};
    for (int i = 0; i < 2; ++i) {
        const bool isPlayer = i == 0;
        // Each card hangs from its own top corner, 170 down, which is the height of the level
        // strip. Index 0 is the player on the left and index 1 the opponent on the right, in each
        // array filled here.
        engine::RectTransform& slot = Art::Rect(safe, isPlayer ? "PlayerCard" : "OpponentCard",
                                                {isPlayer ? 0.0f : 1.0f, 1.0f}, {0.0f, -170.0f}, cardSize);
        PlayerInfo* info = PlayerInfo::CreateAuthored(&slot.gameObject(), isPlayer);
        panel->m_playerInfos[static_cast<std::size_t>(i)] = info;
        panel->m_playerInfoRects[static_cast<std::size_t>(i)] = &slot;
    }
    // Places where a card is fully off the panel. The player's pivot is its left edge, so at -(520
    // + margin + 40) its right edge lies 40 units past the panel's edge; the side margin is added
    // because the card's parent is the inset safe area. The opponent's place is the mirror image.
    panel->m_playerInfoHiddenXPoses[0] = -(cardSize.x + Kit::Layout::MarginSide + 40.0f);
    panel->m_playerInfoHiddenXPoses[1] = cardSize.x + Kit::Layout::MarginSide + 40.0f;

    engine::GameObject* banners = &Art::Fill(panelObject, "Banners").gameObject();
    panel->m_banner = BannerAnimator::CreateAuthored(banners);
    panel->m_perfectBanner = PerfectBanner::CreateAuthored(banners);
    // The drag feedback (aim arc, rejected-swipe hints) under the swipe hint's hand.
    AimFeedback::CreateAuthored(panelObject);
    panel->m_tutoGO = BuildSwipeHint(panelObject);
    // A function instead of a ready object: each call makes a new floating score in the layer it
    // is given. It captures nothing, so it does not depend on this builder's locals.
    panel->m_scoreFeedbackPrefab = [](engine::GameObject* layer) {
        return ScoreFeedback::CreateAuthored(layer);
    };
    panel->m_scoreFeedbackParent = feedbacks;
    panel->m_levelText = level;

    // Must stay last: the creation hook can run from here on, and it has to find the fields above
    // already set.
    panelObject->SetActive(true);
    return panel;
}

MoneyBonusPanel* BuildMoneyBonusPanel(engine::GameObject* parent) {
    engine::RectTransform& root = Art::Fill(parent, "MoneyBonusPanel");
    engine::GameObject* panelObject = &root.gameObject();
    panelObject->SetActive(false);

    // The veil behind the result: clear during the course, it lets every touch through.
    auto* veil = Art::Fill(panelObject, "Veil").gameObject().AddComponent<engine::UIImage>();
    veil->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    veil->SetRaycastTarget(false);
    engine::GameObject* feedbacks = &Art::Fill(panelObject, "MoneyFeedbacks").gameObject();

    engine::GameObject* safe = Kit::MakeStretched(panelObject, "SafeArea",
                                                  {Kit::Layout::MarginSide, Kit::Layout::MarginBottom,
                                                   Kit::Layout::MarginSide, Kit::Layout::MarginTop});

    // The top block: the money counter, a coin and the total (with its flashing copy).
    engine::RectTransform& top =
        Art::Rect(safe, "TopContainer", {0.5f, 1.0f}, {0.0f, 0.0f}, {640.0f, 180.0f});
    top.SetPivot({0.5f, 0.5f});
    engine::RectTransform& counter = TopPill(&top.gameObject(), "MoneyCounter", -90.0f, {640.0f, 180.0f});
    engine::GameObject* counterObject = &counter.gameObject();
    engine::RectTransform& coin =
        Art::Rect(counterObject, "Coin", {0.0f, 0.5f}, {14.0f, 0.0f}, {152.0f, 152.0f});
    Art::Coin(coin.gameObject());
    engine::ParticleSystem* moneyBurst = CoinBurst(&coin.gameObject(), "MoneyParticles", 10, 900.0f);
    moneyBurst->main.startSize = {28.0f, 44.0f};
    // The box ends 44 units inside the pill's right end and is 420 wide, so it starts at 176, just
    // clear of the coin, which ends at 166. The pinned right edge makes a longer total grow to the
    // left.
    engine::RectTransform& amountRect =
        Art::Rect(counterObject, "Amount", {1.0f, 0.5f}, {-44.0f, 0.0f}, {420.0f, 150.0f});
    amountRect.SetPivot({1.0f, 0.5f});
    auto* money = Art::Label(amountRect.gameObject(), "0", Art::kTitleFont, 120.0f, Art::Palette::Coin,
                             engine::TextAnchor::MiddleRight);
    money->SetBestFit(true, 60.0f);
    money->SetShadow(kTextShadow, {0.0f, -6.0f});
    // Same font, size, alignment and fitting as the amount, so equal texts lie exactly over each
    // other; it starts invisible with an alpha of 0. A change to the amount's layout has to be
    // made here too.
    engine::RectTransform& flashRect = Art::Fill(&amountRect.gameObject(), "Flash");
    auto* flash = Art::Label(flashRect.gameObject(), "0", Art::kTitleFont, 120.0f, {1.0f, 1.0f, 1.0f, 0.0f},
                             engine::TextAnchor::MiddleRight);
    flash->SetBestFit(true, 60.0f);

    // The bags left, under the money.
    engine::RectTransform& bags = TopPill(safe, "BagCount", -320.0f, {300.0f, 130.0f});
    auto* bagGroup = bags.gameObject().AddComponent<engine::CanvasGroup>();
    engine::RectTransform& bagIcon =
        Art::Rect(&bags.gameObject(), "Bag", {0.0f, 0.5f}, {20.0f, 0.0f}, {96.0f, 96.0f});
    // Bag takes its measures from the icon's rectangle, so the 96 by 96 has to be set before this
    // call.
    Art::Bag(bagIcon.gameObject(), Art::kPlayerBlue);
    engine::RectTransform& bagTextRect =
        Art::Rect(&bags.gameObject(), "Count", {1.0f, 0.5f}, {-36.0f, 0.0f}, {150.0f, 110.0f});
    bagTextRect.SetPivot({1.0f, 0.5f});
    auto* bagText = Art::Label(bagTextRect.gameObject(), "x4", Art::kTitleFont, 84.0f, Art::kWhite,
                               engine::TextAnchor::MiddleRight);
    bagText->SetShadow(kTextShadow, {0.0f, -5.0f});

    // The bottom block: the result's caption and the collect button, out of view
    // until the end (low enough that its hidden place is under the screen).
    engine::RectTransform& bottom =
        Art::Rect(safe, "BottomContainer", {0.5f, 0.0f}, {0.0f, 0.0f}, {1122.0f, 880.0f});
    engine::GameObject* bottomObject = &bottom.gameObject();
    engine::Text* caption = Kit::MakeText(bottomObject, "Caption", "BONUS COMPLETE!", Kit::TextStyle::Title,
                                          Kit::Anchor::Top, {0.0f, -30.0f}, {1122.0f, 140.0f}, Art::kWhite);
    caption->SetWordWrap(false);
    caption->SetShadow(kTextShadow, {0.0f, -8.0f});
    engine::Text* hint = Kit::MakeText(bottomObject, "Hint", "YOUR MONEY x3", Kit::TextStyle::Label,
                                       Kit::Anchor::Top, {0.0f, -180.0f}, {1122.0f, 80.0f}, Art::kGold);
    hint->SetFont(Kit::Font::Black);
    hint->SetWordWrap(false);
    hint->SetShadow(kTextShadow, {0.0f, -5.0f});
    engine::GameObject* buttons =
        Kit::MakeRect(bottomObject, "Buttons", Kit::Anchor::Bottom, {0.0f, 350.0f}, {960.0f, 240.0f});
    auto* buttonsGroup = buttons->AddComponent<engine::CanvasGroup>();
    Kit::ButtonStyle collectStyle = Kit::ButtonStyle::Main();
    collectStyle.fontSize = 110.0f;  // the amount: the one thing to read
    Vantor::UI::PushButton* collect = Kit::MakeButton(buttons, ButtonNames::kBonusCollect, "0",
                                                      Kit::Anchor::Bottom, {0.0f, 0.0f}, collectStyle);
    collect->SetIcon(Art::CoinSprite());
    engine::ParticleSystem* collectBurst = CoinBurst(&collect->gameObject(), "CoinBurst", 14, 1500.0f);
    collectBurst->main.duration = 0.8f;
    // On top of the 14 coins at the start, a steady 40 a second for 0.8 seconds adds about 32, so
    // one collect throws some 46 coins.
    collectBurst->emission.rateOverTime = 40.0f;
    collectBurst->shape.radius = 120.0f;

    engine::GameObject* banners = &Art::Fill(panelObject, "Banners").gameObject();

    auto* panel = panelObject->AddComponent<MoneyBonusPanel>();
    panel->m_moneyText = money;
    panel->m_moneyTextFx = flash;
    panel->m_moneyPS = moneyBurst;
    panel->m_moneyContainer = &counter;
    panel->m_bagCountCanvasGr = bagGroup;
    panel->m_bagCountText = bagText;
    panel->m_modalImg = veil;
    panel->m_topContainer = &top;
    panel->m_bottomContainer = &bottom;
    panel->m_btnContainerCanvasGr = buttonsGroup;
    panel->m_VIPCollectBtn = collect;
    // The collect button's burst takes the third place and the first two are left empty, so code
    // that walks the list meets empty entries first.
    panel->m_collectPSs = {{}, {}, collectBurst};
    panel->m_banner = BannerUI::CreateAuthored(banners);
    panel->m_scoreFeedbackPrefab = [](engine::GameObject* layer) {
        return ScoreFeedback::CreateAuthoredMoney(layer);
    };
    panel->m_scoreFeedbackParent = feedbacks;
    return panel;
}

namespace {

// The two answers of a yes / no box.
struct ConfirmAnswers {
    // The four fields have the same type, so a swapped pair still compiles: accept comes before
    // decline, and a button's object name before the label the player reads. Only the pointers are
    // kept, so the strings must last until the box is built.
    const char* acceptName;
    const char* acceptLabel;
    const char* declineName;
    const char* declineLabel;
};

// A yes / no dialog on the veil: title, message, the accept button (red, left)
// and the decline button (green, right). Built inactive.
template <typename Popup>
Popup* BuildConfirmBox(engine::GameObject* parent, const char* name, const char* title, const char* text,
                       const ConfirmAnswers& answers) {
    engine::GameObject* root = Kit::MakeStretched(parent, name);
    // The popup component must be added to an inactive root: LeaveMatchPopup stops the game's time
    // when it is enabled, so a box built active could freeze the game at once.
    root->SetActive(false);
    // The veil has to be the first child and the box the second: LeaveMatchPopup::OnEnable picks
    // the child at index 1 for its opening animation.
    Kit::MakeVeil(root);
    engine::UIImage* box = Kit::MakePanel(root, "Box", Kit::Anchor::Center, {0.0f, 0.0f}, {1000.0f, 720.0f});
    engine::GameObject* boxObject = &box->gameObject();
    Kit::MakeText(boxObject, "Title", title, Kit::TextStyle::Title, Kit::Anchor::Top, {0.0f, -70.0f},
                  {900.0f, 130.0f});
    engine::Text* message = Kit::MakeText(boxObject, "Message", text, Kit::TextStyle::Label,
                                          Kit::Anchor::Center, {0.0f, 50.0f}, {880.0f, 200.0f});
    message->SetWordWrap(true);

    Kit::ButtonStyle acceptStyle = Kit::ButtonStyle::Main();
    acceptStyle.size = {420.0f, 190.0f};
    acceptStyle.color = Kit::Palette::OpponentRed;
    Kit::ButtonStyle declineStyle = Kit::ButtonStyle::Main();
    declineStyle.size = acceptStyle.size;
    // Two buttons 420 wide centred at -225 and 225 leave 30 units between them and 65 to each side
    // of the 1000-wide box.
    Vantor::UI::PushButton* accept = Kit::MakeButton(boxObject, answers.acceptName, answers.acceptLabel,
                                                     Kit::Anchor::Bottom, {-225.0f, 70.0f}, acceptStyle);
    Vantor::UI::PushButton* decline = Kit::MakeButton(boxObject, answers.declineName, answers.declineLabel,
                                                      Kit::Anchor::Bottom, {225.0f, 70.0f}, declineStyle);

    // These answers have no icon: their labels may use the whole face.
    for (Vantor::UI::PushButton* button : {accept, decline})
        if (!button->m_texts.empty())
            if (engine::Text* label = button->m_texts.front().Get())
                label->rectTransform().SetSizeDelta({-60.0f, -24.0f});

    auto* popup = root->AddComponent<Popup>();
    popup->m_acceptButton = accept;
    popup->m_declineButton = decline;
    return popup;
}

}  // namespace

LeaveGamePopup* BuildLeaveGamePopup(engine::GameObject* parent) {
    return BuildConfirmBox<LeaveGamePopup>(
        parent, "LeaveGamePopup", "QUIT GAME?", "Do you really want to leave?",
        {"LeaveGameAcceptButton", "QUIT", ButtonNames::kLeaveGameDecline, "STAY"});
}

// `leaveMatch` is not set here, so the caller has to assign it; while it is empty, LEAVE runs the
// confirm listeners and closes the popup but does not leave the match by itself. Leaving must stay
// the accept answer and resuming the decline one, because the popup's two handlers are written
// that way round.
LeaveMatchPopup* BuildLeaveMatchPopup(engine::GameObject* parent) {
    return BuildConfirmBox<LeaveMatchPopup>(
        parent, "LeaveMatchPopup", "LEAVE MATCH?",
        "The match is paused. Leaving counts as neither a win nor a loss.",
        {ButtonNames::kLeaveMatch, "LEAVE", ButtonNames::kResumeMatch, "RESUME"});
}

}  // namespace Vantor::Scene::MainScene::UI
