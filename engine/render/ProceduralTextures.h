#pragma once
// Small pictures generated from noise instead of loaded from files: wood
// grain, mown turf, sand, woven fabric, a soft round glow and a moon face.
//
// The surface ones (wood, turf, sand, fabric) are light greys (every channel
// between about 0.8 and 1) that multiply a material's colour, so a surface
// keeps its palette colour and gains texture; they tile seamlessly. The glow
// and the moon are white or cream with an alpha that falls to 0 before the
// picture's edge, for blended quads.
//
// ProceduralTextureId builds each kind at most once per installed texture
// store and keeps the id (so the cache never holds more than
// kProceduralTextureCount textures); while no renderer has installed a store
// it builds nothing and returns 0, so headless runs spend no time on
// pictures nobody sees. Main thread only.
#include <cstddef>
#include <cstdint>

#include "engine/render/Image.h"
#include "engine/render/TextureStore.h"

namespace engine {

enum class ProceduralTexture : std::uint8_t {
    WoodGrain,  // grain lines running along the picture's v (rows), knots here and there
    Turf,       // mottled grass with fine blade speckle
    Sand,       // fine grains over soft ripples
    Fabric,     // a plain weave
    Glow,       // white, alpha falling smoothly from the middle to 0 at the rim
    MoonFace,   // a cream disc with soft grey seas, darker at its limb, transparent outside
};
inline constexpr std::size_t kProceduralTextureCount = 6;

// The picture of a kind, generated afresh (deterministic: the same every call).
Image GenerateProceduralTexture(ProceduralTexture kind);

// The texture of a kind in the current store, built on first use; 0 while
// the store is headless.
TextureId ProceduralTextureId(ProceduralTexture kind);

// How many textures the cache holds for the current store.
std::size_t CachedProceduralTextureCount();

}  // namespace engine
