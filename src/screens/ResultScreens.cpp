#include "screens/ResultScreens.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "base/ButtonNames.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/UIParticleRenderer.h"
#include "engine/render/Image.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match/ClassicLevel.h"
#include "match/FXManager.h"
#include "match_ui/MatchArt.h"
#include "match_ui/OpponentTint.h"
#include "screens/AppReview.h"
#include "screens/ItemUnlockPopup.h"
#include "screens/LosePopup.h"
#include "screens/MainPanel.h"
#include "screens/MoneyTopCanvas.h"
#include "screens/RateBox.h"
#include "screens/RatingPopup.h"
#include "screens/ResultPopup.h"
#include "screens/UnlockPopupScreens.h"
#include "screens/WinPopup.h"
#include "ui/AUIManager.h"
#include "ui/PushButton.h"
#include "ui/RewardAnimation.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {
namespace Kit = Vantor::UI::Kit;
using Kit::Anchor::Bottom;
using Kit::Anchor::Center;
using Kit::Anchor::Left;
using Kit::Anchor::Right;
using Kit::Anchor::Top;

namespace {

// ---- pictures drawn in code ----

std::uint8_t* Pixel(engine::Image& image, int x, int y) {
    return &image.rgba[static_cast<std::size_t>((y * image.width + x) * 4)];
}

engine::Image BlankImage(int width, int height) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<std::size_t>(width * height * 4), 0);
    return image;
}

// A white five-pointed star, anti-aliased by 4 × 4 samples per pixel.
engine::Image StarImage() {
    constexpr int kSize = 128;
    engine::Image image = BlankImage(kSize, kSize);
    glm::vec2 corners[10];
    const float outer = 0.49f * kSize;
    const float inner = outer * 0.46f;
    const glm::vec2 centre(0.5f * kSize, 0.54f * kSize);  // picture rows run downwards
    for (int i = 0; i < 10; ++i) {
        const float angle = -1.5707963f + static_cast<float>(i) * 0.62831853f;
        corners[i] = centre + ((i % 2 == 0) ? outer : inner) * glm::vec2(std::cos(angle), std::sin(angle));
    }
    auto inside = [&corners](glm::vec2 p) {
        bool in = false;
        for (int i = 0, j = 9; i < 10; j = i++) {
            const glm::vec2 a = corners[i], b = corners[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    constexpr int kSamples = 4;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (inside({static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                                static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples}))
                        ++hits;
            std::uint8_t* px = Pixel(image, x, y);
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<std::uint8_t>(hits * 255 / (kSamples * kSamples));
        }
    return image;
}

// A white vertical gradient, opaque at the top, fading towards the bottom:
// the shine laid over the gauge while it fills.
engine::Image ShineImage() {
    engine::Image image = BlankImage(4, 64);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* px = Pixel(image, x, y);
            px[0] = px[1] = px[2] = 255;
            const float t = static_cast<float>(y) / static_cast<float>(image.height - 1);
            px[3] = static_cast<std::uint8_t>(std::lround(255.0f * (0.9f - 0.75f * t)));
        }
    return image;
}

engine::Sprite StarSprite() {
    return Art::CachedSprite("star", StarImage);
}
engine::Sprite ShineSprite() {
    return Art::CachedSprite("gauge-shine", ShineImage);
}

// ---- pieces ----

engine::RectTransform& RectOf(engine::GameObject* object) {
    return engine::RectTransform::Of(*object);
}

// A full-canvas popup root, inactive, with the veil.
engine::GameObject* PopupRoot(engine::GameObject* parent, const char* name) {
    engine::GameObject* root = Kit::MakeStretched(parent, name);
    root->SetActive(false);
    Kit::MakeVeil(root);
    return root;
}

// A ribbon with a darker lip across the top edge of a card, holding `title`.
engine::GameObject* Ribbon(engine::GameObject* card, const char* title, const glm::vec4& color,
                           const glm::vec4& textColor) {
    engine::GameObject* ribbon = Kit::MakeRect(card, "TitleRibbon", Top, {0.0f, 110.0f}, {880.0f, 220.0f});
    engine::GameObject* lip = Kit::MakeStretched(ribbon, "Lip");
    Kit::AddRounded(*lip, Kit::Darker(color), 56.0f, true);
    engine::GameObject* face = Kit::MakeStretched(ribbon, "Face", {0.0f, Kit::Layout::ButtonLip, 0.0f, 0.0f});
    Kit::AddRounded(*face, color, 56.0f);
    engine::Text* text = Kit::MakeText(face, "Title", title, Kit::TextStyle::Title, textColor);
    text->SetShadow({0.0f, 0.0f, 0.0f, 0.25f}, {0.0f, -6.0f});
    text->SetWordWrap(false);
    return ribbon;
}

// A UI particle effect: not playing until asked, drawn in canvas units.
engine::ParticleSystem* UiEffect(engine::GameObject* parent, const char* name, glm::vec2 position) {
    engine::GameObject* object = Kit::MakeRect(parent, name, Center, position, {10.0f, 10.0f});
    auto* ps = object->AddComponent<engine::ParticleSystem>();
    object->AddComponent<engine::UIParticleRenderer>();
    ps->main.looping = false;
    ps->main.playOnAwake = false;
    ps->main.duration = 1.0f;
    ps->main.simulationSpace = engine::ParticleSystem::SimulationSpace::Local;
    ps->emission.rateOverTime = 0.0f;
    ps->shape.type = engine::ParticleSystem::ShapeType::Circle;
    ps->shape.radius = 20.0f;
    ps->shape.randomDirection = true;
    return ps;
}

// Gold and white sparkles bursting from the title.
engine::ParticleSystem* TitleSparkles(engine::GameObject* parent) {
    engine::ParticleSystem* ps = UiEffect(parent, "TitleSparkles", {0.0f, 0.0f});
    ps->main.startLifetime = {0.7f, 1.3f};
    ps->main.startSpeed = {350.0f, 900.0f};
    ps->main.startSize = {16.0f, 34.0f};
    ps->main.startColor = Kit::Palette::Gold;
    ps->main.startColorMax = Kit::Palette::White;
    ps->main.gravity = {0.0f, -900.0f, 0.0f};
    ps->main.drag = 1.2f;
    ps->shape.type = engine::ParticleSystem::ShapeType::Box;
    ps->shape.boxSize = {700.0f, 120.0f, 0.0f};
    ps->emission.bursts = {{0.0f, 46}};
    return ps;
}

// A short gold sparkle around the collect button's coin as it is pressed; the
// coins themselves fly to the money bar (CoinFlight).
engine::ParticleSystem* CollectSparkle(engine::GameObject* parent, glm::vec2 position) {
    engine::ParticleSystem* ps = UiEffect(parent, "CollectSparkle", position);
    ps->main.duration = 0.4f;
    ps->main.startLifetime = {0.3f, 0.5f};
    ps->main.startSpeed = {250.0f, 550.0f};
    ps->main.startSize = {14.0f, 30.0f};
    ps->main.startColor = Kit::Palette::Gold;
    ps->main.startColorMax = Kit::Palette::White;
    ps->main.drag = 3.0f;
    ps->shape.radius = 40.0f;
    ps->emission.bursts = {{0.0f, 18}};
    return ps;
}

// The coins of a collect: the amount and six coins fly from the button to the
// money bar's counter, over every screen of the canvas (the bar included).
RewardAnimation* CoinFlight(engine::GameObject* root) {
    engine::GameObject* layer = Kit::MakeStretched(root, "CoinFlight");
    auto* canvas = layer->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetRaycasting(false);
    auto* flight = layer->AddComponent<RewardAnimation>();
    flight->animatedTextPrefab = [](engine::GameObject* parent) {
        engine::Text* text = Kit::MakeText(parent, "FlyingAmount", "", Kit::TextStyle::Title, Center,
                                           {0.0f, 0.0f}, {600.0f, 140.0f}, Kit::Palette::Gold);
        text->SetFontSize(96.0f);
        text->SetWordWrap(false);
        text->SetOutline(Kit::Palette::GoldShadow, 6.0f);
        text->SetShadow({0.0f, 0.0f, 0.0f, 0.3f}, {0.0f, -6.0f});
        text->gameObject().SetActive(false);
        return &text->gameObject();
    };
    flight->animatedBillsPrefab = [](engine::GameObject* parent) {
        engine::GameObject* coin = Kit::MakeRect(parent, "FlyingCoin", Center, {0.0f, 0.0f}, {92.0f, 92.0f});
        Art::Coin(*coin)->SetRaycastTarget(false);
        RectOf(coin).SetLocalScale({0.0f, 0.0f});
        coin->SetActive(false);
        return coin;
    };
    flight->cashContainer = layer;
    flight->textContainer = layer;
    flight->minAnimDuration = flight->maxAnimDuration = WinPopup::kCoinFlightSeconds;
    flight->easeType = engine::Ease::InOutQuad;
    flight->xSpread = 90.0f;
    flight->ySpread = 60.0f;
    return flight;
}

// The score row of one player: a tinted strip with the name, one chip per bag
// and the total. The texts go into `texts` (name, bags 1-4, total). The total
// has a column of its own right of the chips and shrinks to fit it, so a
// total of any width stays clear of the chips.
// One side's row; the opponent's is kept in its team colour each time it shows.
constexpr float kRowHeight = 190.0f;
constexpr float kNameLeft = 44.0f;
constexpr float kNameWidth = 280.0f;
constexpr float kChipsLeft = 336.0f;
constexpr float kChipSize = 96.0f;
constexpr float kChipStep = 108.0f;
constexpr float kTotalRight = 28.0f;  // from the strip's right edge
constexpr float kTotalWidth = 176.0f;

void ScoreRow(engine::GameObject* card, const char* name, float y, bool isPlayer,
              std::array<engine::Ref<engine::Text>, 6>& texts) {
    const glm::vec4 accent = isPlayer ? Kit::Palette::PlayerBlue : Kit::Palette::OpponentRed;
    const auto teamColoured = [isPlayer](engine::GameObject& object) {
        if (!isPlayer) OpponentTint::AddTo(object);
    };
    engine::GameObject* strip =
        Kit::MakeRect(card, name, Top, {0.0f, y}, {ResultCard::kContentWidth, kRowHeight});
    Kit::AddRounded(*strip, glm::vec4(glm::vec3(accent), 0.12f), 40.0f);
    teamColoured(*strip);

    engine::GameObject* marker = Kit::MakeRect(strip, "Side", Left, {0.0f, 0.0f}, {18.0f, 130.0f});
    Kit::AddRounded(*marker, accent, 9.0f);
    teamColoured(*marker);

    engine::Text* label =
        Kit::MakeText(strip, "Name", "", Kit::TextStyle::Label, Left, {kNameLeft, 0.0f}, {kNameWidth, 110.0f},
                      Kit::Palette::Ink, engine::TextAnchor::MiddleLeft);
    label->SetWordWrap(false);
    label->SetBestFit(true, 30.0f);
    texts[0] = label;

    for (int bag = 0; bag < 4; ++bag) {
        engine::GameObject* chip =
            Kit::MakeRect(strip, "Bag" + std::to_string(bag + 1), Left,
                          {kChipsLeft + kChipStep * static_cast<float>(bag), 0.0f}, {kChipSize, kChipSize});
        Kit::AddRounded(*chip, accent, kChipSize / 2.0f);
        teamColoured(*chip);
        engine::Text* score = Kit::MakeText(chip, "Score", "", Kit::TextStyle::Number, Kit::Palette::White);
        score->SetFontSize(64.0f);
        score->SetWordWrap(false);
        texts[static_cast<std::size_t>(bag) + 1] = score;
    }

    engine::Text* total =
        Kit::MakeText(strip, "Total", "", Kit::TextStyle::Banner, Right, {-kTotalRight, -4.0f},
                      {kTotalWidth, 150.0f}, accent, engine::TextAnchor::MiddleRight);
    total->SetFontSize(104.0f);
    total->SetWordWrap(false);
    total->SetBestFit(true, 40.0f);
    teamColoured(total->gameObject());
    texts[5] = total;
}

// The column captions over the rows.
void RowCaptions(engine::GameObject* card, float y) {
    engine::GameObject* captions =
        Kit::MakeRect(card, "Captions", Top, {0.0f, y}, {ResultCard::kContentWidth, 56.0f});
    const glm::vec4 muted = Kit::Palette::Disabled;
    Kit::MakeText(captions, "Bags", "BAGS", Kit::TextStyle::Small, Left, {kChipsLeft, 0.0f},
                  {4.0f * kChipStep, 56.0f}, muted, engine::TextAnchor::MiddleLeft);
    Kit::MakeText(captions, "Total", "TOTAL", Kit::TextStyle::Small, Right, {-kTotalRight, 0.0f},
                  {kTotalWidth + 24.0f, 56.0f}, muted, engine::TextAnchor::MiddleRight);
}

struct CardParts {
    engine::GameObject* card;
    engine::GameObject* ribbon;            // the classic header's
    engine::GameObject* tournamentRibbon;  // the tournament header's
};

// The texts of a card's two headers.
struct HeaderTexts {
    const char* title;            // classic ribbon
    const char* tournamentTitle;  // tournament ribbon
    const char* versus;           // over the opponent's name in the tournament header
};

// The tournament header's opponent band: the emblem on the left, the caption
// and the opponent's name beside it.
void OpponentBand(engine::GameObject* header, ResultPopup& popup, const char* versus) {
    engine::GameObject* band =
        Kit::MakeRect(header, "OpponentBand", Top, {0.0f, -130.0f}, {ResultCard::kContentWidth, 200.0f});
    engine::GameObject* emblem = Kit::MakeRect(band, "Emblem", Left, {20.0f, 0.0f}, {200.0f, 200.0f});
    auto* image = emblem->AddComponent<engine::UIImage>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    popup.m_tournamentFedImg = image;
    Kit::MakeText(band, "Versus", versus, Kit::TextStyle::Small, Left, {250.0f, 45.0f}, {700.0f, 60.0f},
                  Kit::Palette::Disabled, engine::TextAnchor::MiddleLeft);
    engine::Text* name =
        Kit::MakeText(band, "OpponentName", "", Kit::TextStyle::Title, Left, {250.0f, -30.0f},
                      {714.0f, 110.0f}, Kit::Palette::OpponentRed, engine::TextAnchor::MiddleLeft);
    OpponentTint::AddTo(name->gameObject());
    name->SetWordWrap(false);
    name->SetBestFit(true, 40.0f);
    popup.m_tournamentFedNameText = name;
}

// The card of a result popup with its headers: the classic one (the ribbon,
// the captions and both score rows) and the tournament one (its ribbon, the
// opponent's emblem and name, the captions and both rows), hidden until a
// tournament result. The card is opaque white, so nothing of the match under
// the veil shows through the rows; the popup sets its height when it is
// initialised (ResultCard::Height).
CardParts MakeResultCard(engine::GameObject* root, ResultPopup& popup, float height, const HeaderTexts& texts,
                         const glm::vec4& ribbonColor) {
    engine::UIImage* cardImage = Kit::MakePanel(root, "Card", Center, {0.0f, -40.0f},
                                                {ResultCard::kWidth, height}, Kit::Palette::White);
    engine::GameObject* card = &cardImage->gameObject();
    popup.m_popupCard = &RectOf(card);

    engine::GameObject* classic = Kit::MakeStretched(card, "ClassicHeader");
    popup.m_topClassicContainer = classic;
    engine::GameObject* ribbon = Ribbon(classic, texts.title, ribbonColor, Kit::Palette::White);
    RowCaptions(classic, -150.0f);
    ScoreRow(classic, "PlayerRow", -206.0f, true, popup.m_playerScoreTexts);
    ScoreRow(classic, "OpponentRow", -ResultCard::kClassicRowsBottom + kRowHeight, false,
             popup.m_enemyScoreTexts);

    engine::GameObject* tournament = Kit::MakeStretched(card, "TournamentHeader");
    tournament->SetActive(false);
    popup.m_topTournamentContainer = tournament;
    engine::GameObject* tournamentRibbon =
        Ribbon(tournament, texts.tournamentTitle, ribbonColor, Kit::Palette::White);
    OpponentBand(tournament, popup, texts.versus);
    RowCaptions(tournament, -350.0f);
    ScoreRow(tournament, "PlayerRow", -406.0f, true, popup.m_tournamentPlayerScoreTexts);
    ScoreRow(tournament, "OpponentRow", -ResultCard::kTournamentRowsBottom + kRowHeight, false,
             popup.m_tournamentEnemyScoreTexts);
    return {card, ribbon, tournamentRibbon};
}

// The reward at the end of the level gauge: a tile with the reward's picture
// (coins for a bonus level, the level's number otherwise) and the unlocked
// ring shown once the gauge is full.
void RewardTile(engine::GameObject* gauge, WinPopup& popup, glm::vec2 position, float size) {
    engine::GameObject* tile =
        Kit::MakeRect(gauge, "RewardTile", Kit::Anchor::TopRight, position, {size, size});
    Kit::AddRounded(*tile, Kit::Hex(0xFFF4D6), 44.0f, true)->SetRaycastTarget(false);
    popup.m_rewardTile = tile;
    engine::GameObject* ring = Kit::MakeStretched(tile, "Unlocked");
    auto* ringImage = Art::Ring(*ring, 0.86f, Kit::Palette::Go);
    ringImage->SetRaycastTarget(false);
    ring->SetActive(false);
    popup.m_rewardUnlockedGO = ring;

    engine::GameObject* coins = Kit::MakeStretched(tile, "BonusPicture");
    const float coin = size * 0.48f;
    for (const glm::vec2 at : {glm::vec2{-0.17f, -0.12f}, glm::vec2{0.17f, -0.12f}, glm::vec2{0.0f, 0.16f}}) {
        engine::GameObject* piece = Kit::MakeRect(coins, "Coin", Center, at * size, {coin, coin});
        Art::Coin(*piece)->SetRaycastTarget(false);
    }
    popup.m_rewardBonusPicture = coins;
    engine::Text* number = Kit::MakeText(tile, "LevelNumber", "", Kit::TextStyle::Banner, Kit::Palette::Ink);
    number->SetFontSize(96.0f);
    number->SetWordWrap(false);
    number->SetBestFit(true, 40.0f);
    popup.m_rewardLevelText = number;
}

}  // namespace

// ---- shared steps ----

void FadeThen(engine::Subscription& subscription, std::function<void()> then) {
    FXManager* fader = FXManager::Instance();
    if (fader == nullptr) {
        subscription.Reset();
        then();
        return;
    }
    subscription = FXManager::onFadeInFinishedAction.Subscribe(std::move(then));
    fader->FadeIn();
}

void ReturnToMainPanel(Vantor::UI::AUIManager& ui) {
    if (MainPanel* panel = ui.OpenPanel<MainPanel>()) panel->Init();
    ui.SetCurrentPanelAsRoot();
    if (FXManager* fader = FXManager::Instance()) fader->FadeOut();
}

void ShowMoneyBar(Vantor::UI::AUIManager& ui, bool visible) {
    if (visible)
        ui.ShowTopCanvas<Vantor::MoneyTopCanvas>();
    else
        ui.HideTopCanvas<Vantor::MoneyTopCanvas>();
}

std::string OpponentNameUpper() {
    const GameManager* manager = GameManager::Instance();
    const auto* level =
        manager != nullptr ? dynamic_cast<const ClassicLevel*>(manager->CurrentLevel()) : nullptr;
    return level != nullptr ? engine::TextRenderer::ToUpper(level->opponentName) : std::string();
}

// ---- win ----

WinPopup* BuildWinPopup(engine::GameObject* parent) {
    engine::GameObject* root = PopupRoot(parent, "WinPopup");
    auto* popup = root->AddComponent<WinPopup>();

    // Headers: the classic one and the tournament one, each ribbon with its sparkles.
    const CardParts result = MakeResultCard(
        root, *popup, ResultCard::Height(false, ResultCard::kGaugeHeight, ResultCard::kWinButtonsHeight),
        {"YOU WIN", "VICTORY!", "YOU BEAT"}, Kit::Palette::Gold);
    engine::GameObject* card = result.card;
    popup->m_titlePS = TitleSparkles(result.ribbon);
    popup->m_titleTournamentPS = TitleSparkles(result.tournamentRibbon);
    // What a tournament win brings, in the room the gauge takes in a classic win.
    engine::GameObject* rewards = Kit::MakeRect(
        popup->m_topTournamentContainer.Get(), "Rewards", Top, {0.0f, -ResultCard::MiddleTop(true)},
        {ResultCard::kContentWidth, ResultCard::kTournamentRewardsHeight});
    Kit::AddRounded(*rewards, glm::vec4(glm::vec3(Kit::Palette::Gold), 0.18f), 40.0f);
    Kit::MakeText(rewards, "Caption", "REWARDS", Kit::TextStyle::Small, Top, {0.0f, -20.0f}, {860.0f, 60.0f},
                  Kit::Palette::Disabled);
    engine::Text* reward = Kit::MakeText(rewards, "Reward", "", Kit::TextStyle::Label, Bottom, {0.0f, 30.0f},
                                         {860.0f, 110.0f}, Kit::Palette::Ink);
    reward->SetFont(Kit::Font::Black);
    reward->SetWordWrap(false);
    reward->SetBestFit(true, 36.0f);
    popup->m_tournamentRewardText = reward;

    // The level gauge: the title, a bar whose fill is 0..100 units wide inside
    // a strip scaled to the bar, the shine over the fill, the completed look
    // and the percentage; the reward tile at the bar's end and the reward's
    // name under both.
    const float width = ResultCard::kContentWidth;
    engine::GameObject* gauge = Kit::MakeRect(card, "LevelGauge", Top, {0.0f, -ResultCard::MiddleTop(false)},
                                              {width, ResultCard::kGaugeHeight});
    popup->m_gaugeUnlockParent = &RectOf(gauge);
    engine::Text* filling = Kit::MakeText(gauge, "TitleFilling", "NEXT REWARD", Kit::TextStyle::Label, Top,
                                          {0.0f, 0.0f}, {width, 70.0f});
    engine::Text* complete = Kit::MakeText(gauge, "TitleComplete", "REWARD UNLOCKED!", Kit::TextStyle::Label,
                                           Top, {0.0f, 0.0f}, {width, 70.0f}, Kit::Palette::Go);
    filling->SetFont(Kit::Font::Black);
    complete->SetFont(Kit::Font::Black);
    popup->m_gaugeTitleTexts = {&filling->gameObject(), &complete->gameObject()};
    complete->gameObject().SetActive(false);

    constexpr float kRowTop = 80.0f, kTile = 170.0f, kBarHeight = 100.0f;
    const float barWidth = width - kTile + 16.0f;  // the tile overlaps the bar's end
    engine::GameObject* bar =
        Kit::MakeRect(gauge, "Bar", Kit::Anchor::TopLeft, {0.0f, -(kRowTop + (kTile - kBarHeight) / 2.0f)},
                      {barWidth, kBarHeight});
    Kit::AddRounded(*bar, Kit::Hex(0xD9DEE5), 24.0f);
    const float inset = 12.0f;
    const glm::vec2 inner{barWidth - 2.0f * inset, kBarHeight - 2.0f * inset};
    engine::GameObject* strip = Kit::MakeRect(bar, "FillStrip", Left, {inset, 0.0f}, {100.0f, inner.y});
    RectOf(strip).SetLocalScale({inner.x / 100.0f, 1.0f});
    engine::GameObject* fill = Kit::MakeRect(strip, "Fill", Left, {0.0f, 0.0f}, {0.0f, inner.y});
    fill->AddComponent<engine::UIImage>()->SetColor(Kit::Palette::Gold);
    popup->m_gaugeRect = &RectOf(fill);
    engine::GameObject* shine = Kit::MakeStretched(fill, "Shine");
    auto* shineImage = shine->AddComponent<engine::UIImage>();
    shineImage->SetSprite(ShineSprite());
    shineImage->SetColor(Kit::Hex(0xFFF3C4));
    shineImage->SetRaycastTarget(false);
    popup->m_gaugeGradientRawImg = shineImage;
    engine::GameObject* done = Kit::MakeStretched(bar, "Complete", glm::vec4(inset));
    done->AddComponent<engine::UIImage>()->SetColor(Kit::Palette::Go);
    done->SetActive(false);
    popup->m_completeInnerGaugeGO = done;
    engine::Text* percent = Kit::MakeText(bar, "Percent", "0%", Kit::TextStyle::Number, Kit::Palette::Ink);
    percent->SetFontSize(60.0f);
    percent->SetWordWrap(false);
    percent->SetShadow({1.0f, 1.0f, 1.0f, 0.6f}, {0.0f, -3.0f});
    popup->m_gaugeText = percent;
    engine::ParticleSystem* burst = TitleSparkles(bar);
    burst->gameObject().SetName("CompleteSparkles");
    burst->shape.boxSize = {barWidth - 40.0f, 80.0f, 0.0f};
    burst->main.startColor = Kit::Palette::Go;
    popup->m_unlockCompletePS = burst;
    RewardTile(gauge, *popup, {0.0f, -kRowTop}, kTile);
    engine::Text* rewardName = Kit::MakeText(gauge, "RewardName", "", Kit::TextStyle::Label, Bottom,
                                             {0.0f, 0.0f}, {width, 56.0f}, Kit::Palette::Ink);
    rewardName->SetWordWrap(false);
    rewardName->SetBestFit(true, 32.0f);
    popup->m_rewardNameText = rewardName;

    // The button area: slides up and fades in when the gauge is done. It rests
    // on the card's bottom edge and holds the padding under the buttons.
    engine::GameObject* buttons =
        Kit::MakeRect(card, "Buttons", Bottom, {0.0f, 0.0f},
                      {Kit::Layout::MainButtonSize.x, ResultCard::kWinButtonsHeight + ResultCard::kPadding});
    popup->m_btnContainer = &RectOf(buttons);
    popup->m_btnContainerCanvasGr = buttons->AddComponent<engine::CanvasGroup>();
    Vantor::UI::PushButton* collect = Kit::MakeButton(buttons, ButtonNames::kCollect, "0", Bottom,
                                                      {0.0f, ResultCard::kPadding}, Kit::ButtonStyle::Main());
    collect->SetIcon(Art::CoinSprite());
    popup->m_VIPCollectBtn = collect;
    // A tournament win: its own collect, or the next button to the opponent's item.
    Vantor::UI::PushButton* tournamentCollect =
        Kit::MakeButton(buttons, WinPopup::kTournamentCollectName, "0", Bottom, {0.0f, ResultCard::kPadding},
                        Kit::ButtonStyle::Main());
    tournamentCollect->SetIcon(Art::CoinSprite());
    tournamentCollect->gameObject().SetActive(false);
    popup->m_VIPTournamentCollectBtn = tournamentCollect;
    Vantor::UI::PushButton* next = Kit::MakeButton(buttons, WinPopup::kTournamentNextName, "NEXT", Bottom,
                                                   {0.0f, ResultCard::kPadding}, Kit::ButtonStyle::Main());
    next->gameObject().SetActive(false);
    popup->m_nextToItemUnlockBtn = next;
    popup->m_btnHintText =
        Kit::MakeText(buttons, "Hint", WinPopup::kCollectHint, Kit::TextStyle::Small, Top, {0.0f, 0.0f},
                      {Kit::Layout::MainButtonSize.x, 60.0f}, Kit::Palette::Disabled);
    // The sparkle sits on the button's coin (the icon slot left of the label).
    const float icon = (Kit::Layout::MainButtonSize.y - Kit::Layout::ButtonLip) * 0.6f;
    const glm::vec2 coinOnButton{40.0f + icon / 2.0f - Kit::Layout::MainButtonSize.x / 2.0f, 0.0f};
    popup->m_collectPSs = {CollectSparkle(&tournamentCollect->gameObject(), coinOnButton),
                           {},
                           CollectSparkle(&collect->gameObject(), coinOnButton)};
    popup->m_coinFlight = CoinFlight(root);

    // The item of a tournament win, over the whole popup; shown by the next button only.
    popup->m_unlockPopUp = BuildItemUnlockPopup(root);
    return popup;
}

// ---- lose ----

LosePopup* BuildLosePopup(engine::GameObject* parent) {
    engine::GameObject* root = PopupRoot(parent, "LosePopup");
    auto* popup = root->AddComponent<LosePopup>();

    engine::GameObject* card =
        MakeResultCard(root, *popup,
                       ResultCard::Height(false, ResultCard::kOfferHeight, ResultCard::kLoseButtonsHeight),
                       {"YOU LOSE", "DEFEAT", "YOU LOST TO"}, Kit::Hex(0x6B7280))
            .card;

    // The offer under the rows of either header (the popup moves it for a tournament).
    engine::Text* offer =
        Kit::MakeText(card, "Offer", "So close! Watch a video to replay this match.", Kit::TextStyle::Label,
                      Top, {0.0f, -ResultCard::MiddleTop(false)},
                      {ResultCard::kContentWidth, ResultCard::kOfferHeight}, Kit::Palette::Ink);
    popup->m_offerText = offer;

    engine::GameObject* buttons =
        Kit::MakeRect(card, "Buttons", Bottom, {0.0f, ResultCard::kPadding},
                      {Kit::Layout::MainButtonSize.x, ResultCard::kLoseButtonsHeight});
    popup->m_btnContainerCanvasGr = buttons->AddComponent<engine::CanvasGroup>();
    popup->m_RV_RetryBtn =
        Kit::MakeButton(buttons, ButtonNames::kRetry, "RETRY", Top, {0.0f, 0.0f}, Kit::ButtonStyle::Video());
    Vantor::UI::PushButton* noThanks = Kit::MakeButton(buttons, ButtonNames::kNoThanks, "NO THANKS", Bottom,
                                                       {0.0f, 0.0f}, Kit::ButtonStyle::Secondary());
    noThanks->gameObject().SetActive(false);
    popup->m_noThanksBtn = noThanks;
    return popup;
}

// ---- rating ----

RatingPopup* BuildRatingPopup(engine::GameObject* parent) {
    engine::GameObject* root = PopupRoot(parent, "RatingPopup");
    auto* popup = root->AddComponent<RatingPopup>();
    // The rating prompt draws its question in this popup.
    auto* adapter = root->AddComponent<Vantor::RateBoxAlertAdapter>();
    adapter->present = [self = engine::Ref<RatingPopup>(popup)] {
        RatingPopup* shown = self.Get();
        return shown != nullptr && shown->PresentPrompt();
    };

    engine::UIImage* cardImage = Kit::MakePanel(root, "Card", Center, {0.0f, 0.0f}, {1000.0f, 1040.0f});
    engine::GameObject* card = &cardImage->gameObject();
    popup->m_popupCard = &RectOf(card);

    engine::GameObject* top = Kit::MakeRect(card, "Header", Top, {0.0f, -60.0f}, {900.0f, 280.0f});
    popup->m_topLayout = top;
    engine::Text* title = Kit::MakeText(top, "Title", "ENJOYING THE GAME?", Kit::TextStyle::Title, Top,
                                        {0.0f, 0.0f}, {900.0f, 130.0f});
    title->SetFontSize(84.0f);
    title->SetWordWrap(false);
    Kit::MakeText(top, "Message", "Tap a star to rate us!", Kit::TextStyle::Body, Bottom, {0.0f, 0.0f},
                  {860.0f, 130.0f}, Kit::Palette::Ink);

    engine::GameObject* layout = Kit::MakeRect(card, "RateLayout", Bottom, {0.0f, 60.0f}, {900.0f, 640.0f});
    popup->m_rateLayout = layout;
    engine::GameObject* stars = Kit::MakeRect(layout, "Stars", Top, {0.0f, 0.0f}, {900.0f, 180.0f});
    for (std::size_t k = 0; k < RatingPopup::kStarCount; ++k) {
        engine::GameObject* hit =
            Kit::MakeRect(stars, "Star" + std::to_string(k + 1), Center,
                          {(static_cast<float>(k) - 2.0f) * 172.0f, 0.0f}, {164.0f, 164.0f});
        hit->SetActive(false);
        hit->AddComponent<engine::UIImage>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});  // the touch area
        engine::GameObject* picture = Kit::MakeStretched(hit, "Picture");
        auto* star = picture->AddComponent<engine::UIImage>();
        star->SetSprite(StarSprite());
        star->SetPreserveAspect(true);
        star->SetRaycastTarget(false);
        star->SetColor(popup->StarEmptyColor);
        auto* button = hit->AddComponent<Vantor::UI::PushButton>();
        button->SetTransition(engine::Selectable::Transition::None);
        button->m_animationTransform = &RectOf(hit);
        button->m_bounceOnClick = true;
        hit->SetActive(true);
        popup->m_stars[k] = star;
        popup->m_starButtons[k] = button;
    }
    popup->m_yesRateButton =
        Kit::MakeButton(layout, "RateButton", "RATE", Center, {0.0f, -40.0f}, Kit::ButtonStyle::Main());
    popup->m_noRateButton = Kit::MakeButton(layout, ButtonNames::kRateClose, "NOT NOW", Bottom, {0.0f, 0.0f},
                                            Kit::ButtonStyle::Secondary());

    // The in-app review requester lives beside the popup, always active.
    Kit::MakeRect(parent, "AppReview", Center, {0.0f, 0.0f}, {0.0f, 0.0f})->AddComponent<AppReview>();
    return popup;
}

}  // namespace Vantor::Scene::MainScene::UI
