/*
 * Builds a card with a rank badge, a flag plate and two name labels, and later fills it in. The
 * factory creates the parts for both layouts, with and without a flag, and stores references to
 * them in the component. SetNameRankAndFlag then switches layout by showing and hiding those
 * parts, without rebuilding anything. It takes the flag's record from the shared game assets and
 * hands the name to SetText, which writes both labels whichever one is in sight.
 */
#include "match_ui/PlayerSumupDisplay.h"

#include <vector>

#include "base/GameAssets.h"
#include "core/ApplicationManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UIImage.h"
#include "match_ui/MatchArt.h"
#include "ui/FlagPictures.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {

namespace Kit = Vantor::UI::Kit;

PlayerSumupDisplay* PlayerSumupDisplay::CreateAuthored(engine::GameObject* parent, bool isPlayer,
                                                       float width) {
    // Colours the badge disc at build time only; SetNameRankAndFlag asks for the side's colour
    // again on each call.
    const glm::vec4 accent = Art::SideColor(isPlayer);
    engine::RectTransform& root = Art::Rect(parent, isPlayer ? "PlayerSumup" : "OpponentSumup", {0.5f, 1.0f},
                                            {0.0f, 0.0f}, {width, 200.0f});
    engine::GameObject* card = &root.gameObject();
    Art::Rounded(*card, 48.0f, Art::kPanel, true);

    // Rank badge on the left.
    engine::RectTransform& badge = Art::Rect(card, "Rank", {0.0f, 0.5f}, {30.0f, 0.0f}, {150.0f, 150.0f});
    engine::UIImage* badgeDisc = Art::Disc(badge.gameObject(), accent);
    engine::RectTransform& rankCaption =
        Art::Rect(&badge.gameObject(), "Caption", {0.5f, 1.0f}, {0.0f, -20.0f}, {150.0f, 44.0f});
    Art::Label(rankCaption.gameObject(), "RANK", Art::kLabelFont, Kit::Size::MinReadable, Art::kWhite);
    engine::RectTransform& rankValue =
        Art::Rect(&badge.gameObject(), "Value", {0.5f, 0.0f}, {0.0f, 22.0f}, {140.0f, 80.0f});
    auto* rank = Art::Label(rankValue.gameObject(), "1", Art::kTitleFont, 68.0f, Art::kWhite);
    // A long rank may shrink from 68 to fit its 140-unit box, with the readable minimum as the
    // floor.
    rank->SetBestFit(true, Kit::Size::MinReadable);

    // The badge starts at 30 and is 150 wide, so 210 leaves a gap of 30 after it. At the default
    // width of 760 the large name gets 760 - 210 - 40 = 510 units and ends 40 short of the card's
    // right edge.
    const float textLeft = 210.0f;
    // Large name, shown when there is no flag.
    engine::RectTransform& bigRect =
        Art::Rect(card, "PlayerName", {0.0f, 0.5f}, {textLeft, 0.0f}, {width - textLeft - 40.0f, 120.0f});
    // The group lets the large name be hidden through its alpha while its object stays active.
    auto* group = bigRect.gameObject().AddComponent<engine::CanvasGroup>();
    auto* bigName = Art::Label(bigRect.gameObject(), "PLAYER", Art::kTitleFont, 88.0f, Art::kInk,
                               engine::TextAnchor::MiddleLeft);
    Kit::StyleAsName(*bigName);

    // Flag and small name.
    engine::RectTransform& flagRect =
        Art::Rect(card, "Flag", {0.0f, 0.5f}, {textLeft, 0.0f}, {150.0f, 100.0f});
    auto* flag = Art::Rounded(flagRect.gameObject(), 18.0f, Art::kMuted);
    engine::RectTransform& flagLabelRect = Art::Fill(&flagRect.gameObject(), "Short");
    auto* flagLabel = Art::Label(flagLabelRect.gameObject(), "", Art::kTitleFont, 44.0f, Art::kWhite);
    // The painted flag inside the coloured plate, which shows as its frame.
    engine::RectTransform& pictureRect =
        Art::Rect(&flagRect.gameObject(), "Picture", {0.5f, 0.5f}, {0.0f, 0.0f}, {138.0f, 88.0f});
    // At 138 by 88 inside the 150 by 100 plate, the picture leaves a 6-unit border on each side.
    auto* picture = pictureRect.gameObject().AddComponent<engine::UIImage>();
    picture->SetRaycastTarget(false);
    // Stays hidden until a lookup yields a picture; until then the plate carries only its label.
    pictureRect.gameObject().SetActive(false);
    engine::RectTransform& smallRect =
        Art::Rect(card, "Name", {0.0f, 0.5f}, {textLeft + 180.0f, 0.0f}, {width - textLeft - 220.0f, 100.0f});
    // The small name starts 180 past textLeft, which is the 150-unit flag plus a gap of 30. It
    // ends at the same right margin of 40 as the large name.
    auto* smallName = Art::Label(smallRect.gameObject(), "PLAYER", Art::kTitleFont, Art::kLabelSize,
                                 Art::kInk, engine::TextAnchor::MiddleLeft);
    Kit::StyleAsName(*smallName);

    auto* display = card->AddComponent<PlayerSumupDisplay>();
    display->m_playerNameCanvasGr = group;
    display->m_playerNameTxt = bigName;
    display->m_nameTxt = smallName;
    display->m_rankingLvl = rank;
    display->m_flagIcon = flag;
    display->m_flagLabel = flagLabel;
    display->m_flagPicture = picture;
    display->m_rankBadge = badgeDisc;
    return display;
}

// Visibility is set first, then the flag's record is looked up, then the texts are written. Each
// reference is tested on its own, so a card that lacks one part still updates the others.
void PlayerSumupDisplay::SetNameRankAndFlag(const std::string& name, std::int32_t rank,
                                            std::int32_t flagIndex, bool isPlayer, bool isInternational) {
    // Tested on the argument itself, before index 0 replaces it for the player in an international
    // tournament, so -1 hides the flag there too.
    const bool hasFlag = flagIndex != -1;
    if (engine::UIImage* flag = m_flagIcon.Get()) flag->gameObject().SetActive(hasFlag);
    if (engine::Text* small = m_nameTxt.Get()) small->gameObject().SetActive(hasFlag);
    if (engine::CanvasGroup* group = m_playerNameCanvasGr.Get()) group->SetAlpha(hasFlag ? 0.0f : 1.0f);

    // Cleared before the lookup, so a call without a flag, or with an index outside the list, does
    // not keep the previous record.
    shownFlag = nullptr;
    flagSprite.clear();
    if (hasFlag && ApplicationManager::isInitialized()) {
        const GameAssets& assets = ApplicationManager::assets();
        const std::vector<FederationInfo>& list =
            isInternational ? assets.nationInfos : assets.federationInfos;
        const std::int32_t index = isInternational && isPlayer ? 0 : flagIndex;
        if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
            // This is the address of the list's own element, not of a copy, so it holds only while
            // that list keeps its elements in place.
            shownFlag = &list[static_cast<std::size_t>(index)];
            flagSprite = shownFlag->miniFlagSprite;
            if (engine::UIImage* flag = m_flagIcon.Get()) flag->SetColor(shownFlag->color);
            if (engine::Text* label = m_flagLabel.Get()) label->SetText(shownFlag->shortName);
            if (engine::UIImage* picture = m_flagPicture.Get()) {
                const engine::Sprite sprite = Vantor::UI::FlagPictures::MiniFlag(*shownFlag);
                picture->SetSprite(sprite);
                // Set for both outcomes, because an earlier call on the same card may have left
                // the picture shown or hidden.
                picture->gameObject().SetActive(!sprite.empty());
                // The short name stands in for the picture only when there is none.
                if (engine::Text* label = m_flagLabel.Get()) label->gameObject().SetActive(sprite.empty());
            }
        }
    }
    SetText(name);
    if (engine::Text* text = m_rankingLvl.Get()) text->SetText(std::to_string(rank));
    // The team colour of the match about to be played (the opponent's follows the equipped bag).
    if (engine::UIImage* badge = m_rankBadge.Get()) badge->SetColor(Art::SideColor(isPlayer));
}

// Changes the text only. Which of the two labels is visible stays as the last SetNameRankAndFlag
// call left it.
void PlayerSumupDisplay::SetText(const std::string& name) {
    const std::string shown = engine::TextRenderer::ToUpper(name.empty() ? "PLAYER" : name);
    if (engine::Text* big = m_playerNameTxt.Get()) big->SetText(shown);
    if (engine::Text* small = m_nameTxt.Get()) small->SetText(shown);
}

}  // namespace Vantor::Scene::MainScene::UI
