/*
 * Paints a white disc with a soft alpha edge in memory and keeps one uploaded copy of it for the
 * texture store in use. The getter calls the painter when its remembered id does not serve the
 * current store, and otherwise returns that id.
 */
#include "engine/particles/ParticleTexture.h"

#include <algorithm>
#include <cmath>

namespace engine {

Image MakeSoftParticleImage(int size) {
    Image image;
    image.width = std::max(size, 1);
    image.height = image.width;
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    const float half = static_cast<float>(image.width) * 0.5f;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Sampling at pixel centres keeps the disc symmetric: at size 64 the first column
            // gives -31.5 / 32 = -0.984, the last +0.984.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // Without the cap the curve would rise again past the rim, leaving the corners (r
            // about 1.39) over half opaque.
            const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
            const float a = 1.0f - r * r * (3.0f - 2.0f * r);  // smoothstep from the centre to the rim
            const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 4;
            image.rgba[at + 0] = 255;
            image.rgba[at + 1] = 255;
            image.rgba[at + 2] = 255;
            image.rgba[at + 3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    }
    return image;
}

TextureId SoftParticleTexture() {
    static TextureStore* store = nullptr;
    static TextureId id = 0;
    TextureStore& current = TextureStore::Current();
    // The width test also replaces an id that the store reports as having no size.
    if (store != &current || id == 0 || current.width(id) == 0) {
        store = &current;
        id = current.Create(MakeSoftParticleImage());
    }
    return id;
}

}  // namespace engine
