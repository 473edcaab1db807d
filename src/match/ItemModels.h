#pragma once
// The models of the unlockable items, built from primitives: what an item's
// `contentToLoad` names. Bags are soft bags in the item's colour; boards a
// board top with its hole on a darker frame; characters simple figures;
// throw effects one-shot particle bursts that remove themselves when done.
// Models are visual only: physics belongs to the match templates.
#include <string_view>

#include "base/GameAssets.h"

namespace engine {
class GameObject;
}

namespace Vantor::ItemModels {

// Builds the item's model under `parent` (null: a root) and returns its root.
engine::GameObject* Build(const UnlockableContentScriptable& item, engine::GameObject* parent = nullptr);

// The bag the opponent's character holds (the opponent's red).
engine::GameObject* BuildOpponentBag(engine::GameObject* parent = nullptr);

}  // namespace Vantor::ItemModels
