#pragma once
// The opponent search shown over the level's scene while the menu is up. The
// scene builds one for each classic level when the level announces its
// opponent (ClassicLevel::OnOpponentReady) and hangs it under the level's
// object. Each time it is shown it pretends to search for a random time (the
// configuration's searchDelayRnd, both ends included), then hides the
// searching animation, shows the opponent group, raises OnEnemyFound with
// itself and tells its level (ClassicLevel::OnEnemyFound: the opponent's
// character appears). The menu then lets the player start and fills the
// opponent card (UpdateInfos).
//
// The reveal always comes on a frame after the canvas was shown (the first
// one for a search time of 0), so that the level that carries the canvas and
// the game manager's current level are set up before anyone hears of it.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace Vantor {
class ClassicLevel;
namespace Scene::MainScene::UI {
class PlayerSumupDisplay;
}
}  // namespace Vantor

class SearchingCanvas : public engine::Component {
  public:
    static inline engine::Event<SearchingCanvas*> OnEnemyFound;

    engine::Ref<engine::GameObject> m_searchingParentGO;
    engine::Ref<engine::GameObject> m_nameParentGO;
    engine::Ref<engine::CanvasGroup> m_searchingCanvasGr;
    engine::Ref<Vantor::Scene::MainScene::UI::PlayerSumupDisplay> m_oppInfoDisplay;
    engine::Ref<engine::Text> m_versusTxt;  // "VS", outlined in the opponent's team colour
    engine::Tween alphaTween;
    // The level whose opponent this canvas reveals (none: the game manager's current level).
    engine::Ref<Vantor::ClassicLevel> m_level;

    // The overlay on a canvas of its own under `parent` (the level's object), inactive:
    // the caller activates it once its level is set up.
    static SearchingCanvas* CreateAuthored(engine::GameObject* parent, Vantor::ClassicLevel* level);

    // Fills the opponent card from the level's opponent (name, rank, flag).
    void UpdateInfos(bool isInternational);
    // The search time drawn for the running search.
    float searchTime() const { return m_searchTime; }
    bool found() const { return m_found; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Coroutine Search();
    Vantor::ClassicLevel* Level() const;

    engine::CoroutineHandle m_search;
    float m_searchTime = 0.0f;
    bool m_found = false;
};
