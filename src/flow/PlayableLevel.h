#pragma once
// What the game manager needs of the level object it owns: its kind, its
// opponent for the tournament events, start, retry, and its own handling of a
// won or lost match. The match's Level implements it, so the level flow never
// sees the match's types and sits below them; the scene gives the game manager
// the function that builds a level from a template (GameManager::levelFactory).
// Main thread only.
#include <cstdint>

#include "base/LevelTemplate.h"

namespace Vantor {

class PlayableLevel {
  public:
    virtual ~PlayableLevel() = default;

    virtual LevelType levelType() const = 0;
    // The opponent's index in the federation (or nation) list; -1 without one.
    virtual std::int32_t OpponentIndex() const = 0;
    virtual void StartGame() = 0;
    virtual void Retry() = 0;
    virtual void OnLevelWon() = 0;
    virtual void OnLevelFailed() = 0;
};

}  // namespace Vantor
