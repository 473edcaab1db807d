#pragma once
// The models of the unlockable items, built from primitives: what an item's
// `contentToLoad` names, drawn from the look data of its catalogue entry
// (`color`, `pattern`, `secondColor`, `accentColor`; base/GameAssets.h).
// Bags are plump bean bags in the item's colour with seams and printed panels
// in the second colour (stripes, checks, one half, a band; a star draped over
// the top); boards a board top with its hole on a frame, painted with stripes,
// a logo disc, plank lines, a border or two halves; characters the figures of
// match/CharacterModel.h; throw effects one-shot particle bursts in the item's two
// colours whose style (speed, size, spread, glow, fall) the pattern picks,
// removing themselves when done. Models are visual only: physics belongs to
// the match templates. Main thread only.
#include <string_view>

#include <glm/vec4.hpp>

#include "base/GameAssets.h"
#include "engine/mesh/Shapes.h"

namespace engine {
class GameObject;
}

namespace Vantor::ItemModels {

// Builds the item's model under `parent` (null: a root) and returns its root.
engine::GameObject* Build(const UnlockableContentScriptable& item, engine::GameObject* parent = nullptr);

// The bag the opponent's character holds (the opponent's red).
engine::GameObject* BuildOpponentBag(engine::GameObject* parent = nullptr);

// Adds the bag item's pattern to a bag model (the default engine::shapes::Bag
// at the model's origin); used by the match bags as well as by Build.
void AddBagLook(engine::GameObject& bagModel, const UnlockableContentScriptable& item);

// Paints the board item's pattern on a board top whose top face is y = 0 of
// `top`, laid out as `layout` (the paint keeps clear of the hole).
void AddBoardLook(engine::GameObject& top, const UnlockableContentScriptable& item,
                  const engine::shapes::HoleLayout& layout);

// The colour the second-colour details take: the item's secondColor, or a
// shade of its colour when the file gives none.
glm::vec4 SecondColor(const UnlockableContentScriptable& item);

}  // namespace Vantor::ItemModels
