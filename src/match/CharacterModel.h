#pragma once
// The figure of a CHARACTER item, built from the engine's primitives: a
// stylised, friendly person about 1.6 m tall with a painted face
// (CharacterFace), hair, the headwear of the item's `pattern`, a torso in
// the item's colour, arms with hands and legs in the item's second colour
// with shoes. The build, skin, hair style, clothes, glasses and facial hair
// come from the character's `contentToLoad` (each catalogue character has
// its own); an id the table does not know gets a mix picked from its name.
// Static pieces are merged into one mesh per moving part, one sub-mesh per
// colour.
//
// The parts, by path from the root "CharacterModel" (animation tracks use
// these): "Legs" (hips, legs and shoes), "Body" (the torso, pivoting at the
// hips), "Body/Head" (pivoting at the neck; its child "Face" carries the
// CharacterFace), "Body/LeftArm" and "Body/RightArm" (pivoting at the
// shoulders, hanging along −y; the right arm's child "Hand" is where a held
// thing goes). Headwear parts keep the names "Cap", "HatCrown", "HatBrim",
// "Beanie", "Crown", "Headband" and are drawn in the item's second colour.
// The figure faces +z; its right side is −x. Visual only. Main thread only.
#include "base/GameAssets.h"

namespace engine {
class GameObject;
}

namespace Vantor {

class CharacterFace;

struct CharacterParts {
    engine::GameObject* root = nullptr;  // "CharacterModel"
    engine::GameObject* rightArm = nullptr;
    engine::GameObject* hand = nullptr;
    CharacterFace* face = nullptr;
};

namespace CharacterModel {

// Builds the figure of `item` under `parent` (null: a root).
CharacterParts Build(const UnlockableContentScriptable& item, engine::GameObject* parent = nullptr);

}  // namespace CharacterModel
}  // namespace Vantor
