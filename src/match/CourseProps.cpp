/*
 * Makes a spectator prop remove its own object on creation.
 */
#include "match/CourseProps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Vantor {

void BeerGuy::Awake() {
    engine::Runtime::Current().Destroy(&gameObject());
}

}  // namespace Vantor
