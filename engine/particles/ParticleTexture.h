#pragma once
// The default particle picture: a white disc whose alpha falls smoothly from
// opaque at the centre to clear at the rim, so tinted particles read as soft
// dots, puffs or glows.
#include "engine/render/Image.h"
#include "engine/render/TextureStore.h"

namespace engine {

// A size × size soft disc.
Image MakeSoftParticleImage(int size = 64);
// The soft disc as a texture of the current TextureStore, made on first use
// (and again after another store is installed).
TextureId SoftParticleTexture();

}  // namespace engine
