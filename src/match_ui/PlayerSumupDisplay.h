#pragma once
// A player's name, rank and flag, as the menu's player card and the opponent
// reveal show them. Without a flag the name is shown large on its own; with
// one, the small name sits next to the flag.
//
// Flags: the small flag painted from the record's flag design
// (ui/FlagPictures.h) sits on a rounded plate in the federation's (or
// nation's) colour, which frames it; the short name on the plate shows only
// when no picture could be made. The catalogue's picture id
// (`miniFlagSprite`) is kept in `flagSprite`.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
class UIImage;
}  // namespace engine

namespace Vantor {
struct FederationInfo;
}

namespace Vantor::Scene::MainScene::UI {

class PlayerSumupDisplay : public engine::Component {
  public:
    engine::Ref<engine::CanvasGroup> m_playerNameCanvasGr;
    engine::Ref<engine::Text> m_playerNameTxt;
    engine::Ref<engine::Text> m_nameTxt;
    engine::Ref<engine::Text> m_rankingLvl;
    engine::Ref<engine::UIImage> m_flagIcon;
    engine::Ref<engine::Text> m_flagLabel;       // the short name drawn on the flag
    engine::Ref<engine::UIImage> m_flagPicture;  // the painted flag over the plate
    engine::Ref<engine::UIImage> m_rankBadge;    // the disc behind the rank, in the side's colour

    // The flag shown, or null when the flag is hidden.
    const FederationInfo* shownFlag = nullptr;
    std::string flagSprite;

    // A card of `width` canvas units under `parent`, anchored at its top centre,
    // in the player's blue or the opponent's red.
    static PlayerSumupDisplay* CreateAuthored(engine::GameObject* parent, bool isPlayer,
                                              float width = 760.0f);

    // flagIndex -1 hides the flag. The flag is the nation list's entry 0 for the
    // player in an international tournament, the nation list's entry flagIndex
    // for the opponent there, and the federation list's entry flagIndex otherwise.
    void SetNameRankAndFlag(const std::string& name, std::int32_t rank, std::int32_t flagIndex, bool isPlayer,
                            bool isInternational);
    // Writes the upper-case name ("PLAYER" for an empty one) into both name labels.
    void SetText(const std::string& name);
};

}  // namespace Vantor::Scene::MainScene::UI
