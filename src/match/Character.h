#pragma once
// One of the two figures beside the board (CharacterModel): it holds a bag
// model in its hand, tosses when its side throws, and celebrates or slumps
// at the end of a match through its animator (triggers "Throw", "Win",
// "TrophyVictory", "Lose"). Each animation sets the face's mood through the
// animation event "Mood" (CharacterMood as its integer): neutral while idle,
// focused for a throw, happy for a win or the trophy, sad for a loss. Visual
// only: no physics. Main thread only.
#include <memory>

#include "base/GameAssets.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
}  // namespace engine

namespace Vantor {

class CharacterFace;

class Character : public engine::Component {
  public:
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::GameObject> m_cornBagParent;  // the hand
    engine::Ref<engine::GameObject> m_cornBag;        // the bag model held
    bool isInTournament = false;
    engine::Ref<engine::GameObject> m_trophy;
    engine::Ref<CharacterFace> m_face;

    // A figure dressed as `item` (a CHARACTER item), with its hand, trophy and
    // animator, under `parent`.
    static Character* CreateAuthored(const UnlockableContentScriptable& item,
                                     engine::GameObject* parent = nullptr);
    // The animations of every character: idle, throw, win, trophy celebration, lose.
    static std::shared_ptr<const engine::AnimatorController> Controller();

    // Puts a fresh bag model in the hand: the equipped bag for the player,
    // the opponent's bag otherwise.
    void Init(bool isPlayer);
    // An underhand toss, then back to idle.
    void LaunchThrowAnimation();
    void LaunchWinAnimation();
    void LaunchLooseAnimation();
    void ResetAnim();
};

}  // namespace Vantor
