/*
 * Builds small pictures from integer noise and caches their texture ids. Paint walks the pixels
 * and calls a kind's shade function, which mixes noise and simple curves into four floats that
 * Byte turns into channels. ProceduralTextureId makes a picture when its kind has no id yet and
 * hands it to the current TextureStore. The ids share one static cache tied to the store's
 * generation, so lookups must go through CurrentCache.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Unsigned arithmetic wraps by definition, so negative coordinates and large products are fine.
// The shifts fold high bits down, which matters because Lattice keeps just the low 16.
std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// 0..1 per lattice point.
float Lattice(int x, int y, std::uint32_t seed) {
    return static_cast<float>(Hash(x, y, seed) & 0xFFFFu) / 65535.0f;
}

// Smoothstep: the slope is zero at 0 and 1, so neighbouring noise cells join without a visible
// crease.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// The % operator keeps the dividend's sign, so -1 % 4 is -1 and needs the period added to give 3.
int Wrap(int i, int period) {
    const int m = i % period;
    return m < 0 ? m + period : m;
}

// Value noise on a lattice of `period` × `period` cells over the unit square,
// wrapping at its edges so the picture tiles. 0..1.
float TileNoise(float u, float v, int period, std::uint32_t seed) {
    // Scales to lattice units, then blends the four corner values of the cell. With period 4, u =
    // 0.9 gives x = 3.6: the left corner is 3 and the right one, 4, wraps to 0, the column that
    // the picture's left edge starts from.
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
    auto at = [&](int dx, int dy) { return Lattice(Wrap(x0 + dx, period), Wrap(y0 + dy, period), seed); };
    const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * fx;
    const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
    return top + (bottom - top) * fy;
}

// Octaves of TileNoise from `period` up, each half as strong. 0..1.
float Fractal(float u, float v, int period, int octaves, std::uint32_t seed) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Doubling the period keeps it whole, so the octaves still tile; the seed step keeps them
        // from sharing one pattern.
        sum += weight * TileNoise(u, v, period << o, seed + static_cast<std::uint32_t>(o) * 101u);
        total += weight;
        weight *= 0.5f;
    }
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75, so dividing by the total brings the sum back to
    // 0..1.
    return sum / total;
}

std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

template <typename Shade>
Image Paint(int width, int height, Shade shade) {
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            const std::array<float, 4> c = shade(u, v, x, y);
            std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            for (int i = 0; i < 4; ++i) p[i] = Byte(c[static_cast<std::size_t>(i)]);
        }
    return image;
}

std::array<float, 4> Grey(float value) {
    return {value, value, value, 1.0f};
}

Image WoodGrain() {
    return Paint(64, 256, [](float u, float v, int, int) {
        // Lines across u, bent by slow noise along v so they wander like grain.
        const float warp = Fractal(u, v, 4, 3, 7u) * 1.1f;
        // Twelve whole rings across, bent by a warp that itself tiles, let the left and right
        // edges meet.
        const float rings = u * 12.0f + warp;
        const float line = 0.5f + 0.5f * std::cos(rings * 2.0f * std::numbers::pi_v<float>);
        const float fine = TileNoise(u, v, 32, 11u);
        // The sixth power narrows the cosine's peaks to thin dark lines: where line is 0.5 the
        // power is already down to about 0.016.
        float value = 0.97f - 0.11f * std::pow(line, 6.0f) - 0.05f * fine;
        // A soft knot.
        const float dx = u - 0.7f, dy = (v - 0.35f) * 0.25f;
        const float knot = std::exp(-(dx * dx + dy * dy) / 0.0016f);
        value -= 0.12f * knot;
        return Grey(std::clamp(value, 0.78f, 1.0f));
    });
}

Image Turf() {
    return Paint(128, 128, [](float u, float v, int x, int y) {
        const float patches = Fractal(u, v, 4, 3, 21u);
        const float blades = Lattice(x, y, 23u);
        const float value = 0.84f + 0.1f * patches + 0.06f * blades;
        // Green channel varies a little less, so the lawn stays green in the darks.
        return std::array<float, 4>{value, std::min(1.0f, value + 0.03f), value, 1.0f};
    });
}

Image Sand() {
    return Paint(128, 128, [](float u, float v, int x, int y) {
        const float ripples = 0.5f + 0.5f * std::sin((v * 6.0f + Fractal(u, v, 4, 2, 31u) * 1.5f) * 2.0f *
                                                     std::numbers::pi_v<float>);
        const float grains = Lattice(x, y, 37u);
        return Grey(0.88f + 0.04f * ripples + 0.08f * grains);
    });
}

Image Fabric() {
    return Paint(64, 64, [](float u, float v, int x, int y) {
        // Threads four pixels wide, over and under in a checker.
        const bool over = ((x / 4) + (y / 4)) % 2 == 0;
        const int along = over ? x % 4 : y % 4;
        // The two middle pixels of a thread are dimmed by 0.04 and the two outer ones by 0.12,
        // which makes it look round.
        const float thread = 1.0f - 0.08f * std::abs(static_cast<float>(along) - 1.5f);
        const float fuzz = TileNoise(u, v, 16, 41u);
        return Grey((over ? 0.97f : 0.9f) * thread - 0.04f * fuzz);
    });
}

Image Glow() {
    return Paint(64, 64, [](float u, float v, int, int) {
        // Scaled so the outermost pixels are already clear.
        const float r = std::min(1.0f, 2.1f * std::hypot(u - 0.5f, v - 0.5f));
        // Together with the factor below, alpha is 1 in the middle, 0.25 * 0.8 = 0.2 at r = 0.5,
        // and 0 from r = 1 outwards.
        const float a = (1.0f - r) * (1.0f - r);
        return std::array<float, 4>{1.0f, 1.0f, 1.0f, a * (0.6f + 0.4f * (1.0f - r))};
    });
}

Image MoonFace() {
    return Paint(128, 128, [](float u, float v, int, int) {
        // Scaled so the outermost pixels are already clear.
        const float r = 2.1f * std::hypot(u - 0.5f, v - 0.5f);
        // Opaque up to r = 0.88, then a smooth fade to clear at 0.98.
        const float edge = 1.0f - Smooth(std::clamp((r - 0.88f) / 0.1f, 0.0f, 1.0f));
        const float seas = Fractal(u, v, 3, 3, 53u);
        const float limb = 1.0f - 0.18f * r * r;
        // Noise up to 0.45 gives 0.98 and noise from about 0.783 gives the darkest sea, 0.78,
        // before limb dims both towards the rim.
        const float light = (0.98f - 0.2f * Smooth(std::clamp((seas - 0.45f) * 3.0f, 0.0f, 1.0f))) * limb;
        return std::array<float, 4>{light, light * 0.98f, light * 0.9f, edge};
    });
}

struct Cache {
    std::uint64_t generation = 0;
    std::array<TextureId, kProceduralTextureCount> ids{};
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Forgets the ids of a store that has been replaced since they were made.
Cache& CurrentCache() {
    Cache& cache = TheCache();
    if (cache.generation != TextureStore::generation()) {
        // These ids belong to the former store and mean nothing to the new one, so they are
        // dropped without a Release.
        cache.ids.fill(0);
        cache.generation = TextureStore::generation();
    }
    return cache;
}

}  // namespace

Image GenerateProceduralTexture(ProceduralTexture kind) {
    switch (kind) {
        case ProceduralTexture::WoodGrain:
            return WoodGrain();
        case ProceduralTexture::Turf:
            return Turf();
        case ProceduralTexture::Sand:
            return Sand();
        case ProceduralTexture::Fabric:
            return Fabric();
        case ProceduralTexture::Glow:
            return Glow();
        case ProceduralTexture::MoonFace:
            return MoonFace();
    }
    return {};
}

TextureId ProceduralTextureId(ProceduralTexture kind) {
    if (TextureStore::headless()) return 0;
    const auto index = static_cast<std::size_t>(kind);
    if (index >= kProceduralTextureCount) return 0;
    Cache& cache = CurrentCache();
    // 0 marks a slot not yet built; a slot with an id is returned without painting again.
    if (cache.ids[index] == 0)
        cache.ids[index] = TextureStore::Current().Create(GenerateProceduralTexture(kind));
    return cache.ids[index];
}

std::size_t CachedProceduralTextureCount() {
    // Going through CurrentCache drops the ids of a replaced store before counting.
    const Cache& cache = CurrentCache();
    return static_cast<std::size_t>(
        std::count_if(cache.ids.begin(), cache.ids.end(), [](TextureId id) { return id != 0; }));
}

}  // namespace engine
