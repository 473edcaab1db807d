/*
 * Builds the banner's object tree in code and plays it with tweens. ShowBanner and ShowBonusLevel
 * choose a text, a shadow colour and a band colour and pass them to Play, which activates the
 * object and starts the mask, the text and the band colour together. The object's active flag is
 * the whole showing state: Play sets it and the end of the mask's sequence clears it, which lets
 * the next banner in.
 */
#include "match_ui/BannerUI.h"

#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UIImage.h"
#include "flow/GameManager.h"
#include "match/ClassicLevel.h"
#include "match_ui/BannerAnimator.h"
#include "match_ui/MatchArt.h"

namespace Vantor::Scene::MainScene::UI {

BannerUI* BannerUI::CreateAuthored(engine::GameObject* parent) {
    engine::RectTransform& root =
        Art::Rect(parent, "BannerUI", {0.5f, 0.5f}, {0.0f, 120.0f}, {1242.0f, 300.0f});
    engine::GameObject* banner = &root.gameObject();
    // isShowing reads this flag, so a banner left active here would drop the first request.
    banner->SetActive(false);

    // The mask starts with no height while its children keep their full 300, so opening it
    // uncovers the band and text instead of stretching them.
    engine::RectTransform& mask = Art::Rect(banner, "Mask", {0.5f, 0.5f}, {0.0f, 0.0f}, {1242.0f, 0.0f});
    mask.gameObject().AddComponent<engine::RectMask>();
    engine::RectTransform& back =
        Art::Rect(&mask.gameObject(), "Back", {0.5f, 0.5f}, {0.0f, 0.0f}, {1242.0f, 300.0f});
    auto* backImage = back.gameObject().AddComponent<engine::UIImage>();
    engine::RectTransform& textRect =
        Art::Rect(&mask.gameObject(), "Text", {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 300.0f});
    auto* text =
        Art::Label(textRect.gameObject(), kBonusLevel, Art::kTitleFont, Art::kBannerSize, Art::kWhite);
    text->SetShadow(Art::kGoldShadow, {0.0f, -10.0f});

    auto* ui = banner->AddComponent<BannerUI>();
    ui->m_maskRect = &mask;
    ui->m_maskHeight = 300.0f;
    ui->m_backImage = backImage;
    ui->m_backColors = {glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), Art::kGold, Art::kOpponentRed};
    ui->m_text = text;
    ui->m_shadowText = text;
    ui->m_shadowColors = {Art::kGoldShadow, Art::Hex(0x9B2C2C)};
    return ui;
}

bool BannerUI::isShowing() const {
    return gameObject().activeSelf();
}

void BannerUI::ShowBanner(bool isPlayerTurn) {
    // Play puts the mask and the text back to their start, so a call let through midway would make
    // the band snap shut and open again.
    if (isShowing()) return;
    std::string text = BannerAnimator::kYourTurn;
    if (!isPlayerTurn) {
        GameManager* manager = GameManager::Instance();
        // Without a manager, or on a level that is not a ClassicLevel, the name stays empty and
        // the banner reads just "'S TURN".
        auto* level = manager ? dynamic_cast<ClassicLevel*>(manager->CurrentLevel()) : nullptr;
        text = (level ? engine::TextRenderer::ToUpper(level->opponentName) : std::string()) +
               BannerAnimator::kTheirTurn;
    }
    // The opponent's band is in its team colour at the moment it shows.
    const glm::vec4 back = isPlayerTurn ? m_backColors[1] : Art::SideColor(false);
    Play(text, m_shadowColors[isPlayerTurn ? 0 : 1], back);
}

void BannerUI::ShowBonusLevel() {
    if (isShowing()) return;
    Play(kBonusLevel, m_shadowColors[0], m_backColors[1]);
}

void BannerUI::Play(const std::string& text, const glm::vec4& shadow, const glm::vec4& back) {
    gameObject().SetActive(true);
    using engine::Ease;
    if (engine::RectTransform* mask = m_maskRect.Get()) {
        const glm::vec2 size = mask->sizeDelta();
        mask->SetSizeDelta({size.x, 0.0f});
        // Opens for 0.2 s, holds for 0.7 s and closes for 0.2 s. The closing callback is what
        // hides the banner, so m_maskRect must be set for it to end.
        m_mask = engine::Tweens::NewSequence(this);
        m_mask.Append(engine::UiTweens::SizeDelta(*mask, {size.x, m_maskHeight}, 0.2f))
            .AppendInterval(0.7f)
            .Append(engine::UiTweens::SizeDelta(*mask, {size.x, 0.0f}, 0.2f))
            .AppendCallback([this] { gameObject().SetActive(false); });
    }
    if (engine::Text* label = m_text.Get()) {
        label->SetText(text);
        engine::RectTransform& rect = label->rectTransform();
        rect.SetAnchoredPosition({-900.0f, rect.anchoredPosition().y});
        m_textMove = engine::Tweens::NewSequence(this);
        // The same three steps as the mask: 850 units in 0.2 s, a slow drift of 100 units in 0.7 s
        // while the text is read, then 850 units out in 0.2 s.
        m_textMove.Append(engine::UiTweens::AnchorPosX(rect, -50.0f, 0.2f).SetEase(Ease::Linear))
            .Append(engine::UiTweens::AnchorPosX(rect, 50.0f, 0.7f).SetEase(Ease::Linear))
            .Append(engine::UiTweens::AnchorPosX(rect, 900.0f, 0.2f).SetEase(Ease::Linear));
    }
    if (engine::Text* shadowed = m_shadowText.Get()) shadowed->SetShadowColor(shadow);
    if (engine::UIImage* image = m_backImage.Get()) {
        // Starts from transparent white at each showing. The fade takes 0.5 s and so settles
        // before the mask begins to close at 0.9 s; OutBack runs slightly past the target colour
        // first.
        image->SetColor(m_backColors[0]);
        m_back = engine::UiTweens::Color(*image, back, 0.5f).SetEase(Ease::OutBack);
    }
}

}  // namespace Vantor::Scene::MainScene::UI
