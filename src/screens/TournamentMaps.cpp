/*
 * Paints the two tournament maps from formulas and supplies the places of their markers. Each map
 * has a distance function, negative on land, and a colour function built on it; Paint samples the
 * colour function over the whole canvas rectangle, and Cached keeps the resulting sprite for each
 * texture store. The land tests use the same distance functions, so they agree with the painted
 * coast. Coordinates have their origin at the map's centre with y growing upwards. The national
 * markers also shape the regions, so moving one changes the picture as well.
 */
#include "screens/TournamentMaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/render/TextureStore.h"
#include "ui/UiKit.h"

namespace Vantor::Scene::MainScene::UI {

namespace {

namespace Kit = Vantor::UI::Kit;

constexpr float kPi = 3.14159265f;
constexpr float kBeach = 12.0f;    // sand band round the land (canvas units)
constexpr float kShallow = 36.0f;  // light water band past the sand
constexpr float kBorder = 4.0f;    // half-width of a region border

const glm::vec4 kSand = Kit::Hex(0xF4E3B1);
const glm::vec4 kShallows = Kit::Hex(0xBFE6FF, 0.55f);
const glm::vec4 kBorderColor = Kit::Hex(0xFFFFFF, 0.9f);
const std::array<glm::vec4, 6> kRegionColors = {Kit::Hex(0x9BD77E), Kit::Hex(0xC9E38A), Kit::Hex(0x7FC97A),
                                                Kit::Hex(0xE3DC8F), Kit::Hex(0xA9DB9A), Kit::Hex(0xB7D66E)};

// ---- the country ----

constexpr glm::vec2 kCountryRadii{500.0f, 480.0f};

// The coast's wobble at angle `a`: capes and bays around an oval.
float Wobble(float a) {
    // The three waves reach at most 0.07 + 0.05 + 0.03 = 0.15 either way. Whole-number multiples
    // of the angle make the outline close without a step where atan2 jumps from pi to -pi.
    return 0.07f * std::sin(3.0f * a + 1.0f) + 0.05f * std::sin(5.0f * a + 2.3f) +
           0.03f * std::cos(8.0f * a + 0.4f);
}

// Approximate signed distance to the coast (negative on land).
float CountryDistance(glm::vec2 p) {
    // Dividing by the radii turns the oval into a unit circle, where the coast lies at 0.94 plus
    // the wobble; the smaller radius scales the result back to canvas units. At (500, 0) the
    // wobble is about 0.124, giving (1 - 1.064) * 480, or some 31 units inland.
    const glm::vec2 q = p / kCountryRadii;
    const float length = glm::length(q);
    const float angle = std::atan2(q.y, q.x);
    return (length - (0.94f + Wobble(angle))) * std::min(kCountryRadii.x, kCountryRadii.y);
}

// ---- the world ----

struct Blob {
    glm::vec2 centre, radii;
};
struct Continent {
    std::vector<Blob> blobs;
};

const std::vector<Continent>& Continents() {
    // A continent is the union of its overlapping ovals. Its position in this list is what
    // WorldDistance returns and what picks its colour.
    static const std::vector<Continent> continents = {
        {{{{-300.0f, 290.0f}, {210.0f, 150.0f}},
          {{-400.0f, 180.0f}, {120.0f, 130.0f}},
          {{-230.0f, 390.0f}, {150.0f, 90.0f}}}},
        {{{{260.0f, 320.0f}, {260.0f, 140.0f}},
          {{380.0f, 200.0f}, {130.0f, 120.0f}},
          {{150.0f, 400.0f}, {130.0f, 80.0f}}}},
        {{{{-340.0f, -120.0f}, {150.0f, 200.0f}}, {{-290.0f, -290.0f}, {110.0f, 110.0f}}}},
        {{{{40.0f, 30.0f}, {160.0f, 120.0f}}, {{100.0f, -70.0f}, {100.0f, 90.0f}}}},
        {{{{330.0f, -150.0f}, {170.0f, 170.0f}}, {{410.0f, -300.0f}, {100.0f, 85.0f}}}},
        {{{{-20.0f, -390.0f}, {180.0f, 90.0f}}}},
    };
    return continents;
}

// Approximate signed distance to the nearest coast, and the continent it belongs to.
std::pair<float, std::size_t> WorldDistance(glm::vec2 p) {
    float best = std::numeric_limits<float>::max();
    std::size_t which = 0;
    const std::vector<Continent>& continents = Continents();
    for (std::size_t c = 0; c < continents.size(); ++c)
        for (const Blob& blob : continents[c].blobs) {
            // Exact only along the shorter radius. East of the last blob (radii 180 and 90) a
            // point 24 units off the coast counts as 24 / 180 * 90 = 12, so sand and shallows come
            // out twice as wide there.
            const float d =
                (glm::length((p - blob.centre) / blob.radii) - 1.0f) * std::min(blob.radii.x, blob.radii.y);
            if (d < best) {
                best = d;
                which = c;
            }
        }
    return {best, which};
}

// The sea round a coast at signed distance `d`: sand, shallows, then nothing.
glm::vec4 Coast(float d) {
    // Callers pass only distances of 0 or more. Past the shallows the colour is fully transparent,
    // so what lies behind the map shows.
    if (d < kBeach) return kSand;
    if (d < kShallow) return kShallows;
    return glm::vec4(0.0f);
}

glm::vec4 NationalColor(glm::vec2 p) {
    const float coast = CountryDistance(p);
    if (coast >= 0.0f) return Coast(coast);
    // The nearest and second nearest federation: the region and its border.
    const std::vector<glm::vec2>& seeds = TournamentMaps::NationalMarkers();
    // Starting both at the largest float lets the first seed take `first` without a special case.
    // When a nearer seed turns up, the old nearest becomes the second, so one pass finds both.
    float first = std::numeric_limits<float>::max(), second = first;
    std::size_t region = 0;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const float d = glm::length(p - seeds[i]);
        if (d < first) {
            second = first;
            first = d;
            region = i;
        } else if (d < second) {
            second = d;
        }
    }
    // (second − first) / 2 is about the distance to the bisector between the two.
    if ((second - first) * 0.5f < kBorder) return kBorderColor;
    glm::vec4 color = kRegionColors[region % kRegionColors.size()];
    // A darker rim along the coast gives the land some relief.
    if (coast > -10.0f) color = Kit::Darker(color, 0.85f);
    return color;
}

glm::vec4 WorldColor(glm::vec2 p) {
    const auto [d, continent] = WorldDistance(p);
    if (d >= 0.0f) return Coast(d);
    // The index steps through 1, 3 and 5 and then repeats, so six continents share three colours.
    glm::vec4 color = kRegionColors[(continent * 2 + 1) % kRegionColors.size()];
    if (d > -10.0f) color = Kit::Darker(color, 0.85f);
    return color;
}

// Paints `sample` (canvas point → colour) over the map rectangle, 2 × 2 samples a pixel.
engine::Image Paint(int width, int height, const std::function<glm::vec4(glm::vec2)>& sample) {
    engine::Image image;
    // A size of zero or less gives back the image without pixels, which Cached turns into texture
    // 0.
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    const glm::vec2 size = TournamentMaps::kMapSize;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            glm::vec4 sum{0.0f};  // premultiplied
            for (int s = 0; s < 4; ++s) {
                const float u = (static_cast<float>(px) + 0.25f + 0.5f * static_cast<float>(s % 2)) / w;
                const float v = (static_cast<float>(py) + 0.25f + 0.5f * static_cast<float>(s / 2)) / h;
                // v runs down the picture while canvas y runs up, hence 0.5 - v for y and u - 0.5
                // for x.
                const glm::vec4 c = sample({(u - 0.5f) * size.x, (0.5f - v) * size.y});
                // Colours are weighted by alpha and divided by it again below. Two sand samples
                // and two transparent ones therefore stay sand coloured at alpha 128, where a
                // plain average would darken the edge. The test for alpha 0 avoids a division by
                // zero.
                sum += glm::vec4(glm::vec3(c) * c.a, c.a);
            }
            sum *= 0.25f;
            const glm::vec3 rgb = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
            const std::size_t at = (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(px)) *
                                   4;
            const auto byte = [](float x) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f));
            };
            image.rgba[at] = byte(rgb.r);
            image.rgba[at + 1] = byte(rgb.g);
            image.rgba[at + 2] = byte(rgb.b);
            image.rgba[at + 3] = byte(sum.a);
        }
    return image;
}

engine::Sprite Cached(bool international) {
    static std::map<std::pair<const engine::TextureStore*, bool>, engine::Sprite> cache;
    engine::TextureStore& store = engine::TextureStore::Current();
    engine::Sprite& sprite = cache[{&store, international}];
    // The cached sprite is reused only while the store still reports the texture with the stored
    // width and height; otherwise the map is painted again, four samples for every pixel.
    if (!sprite.empty() && store.width(sprite.texture) == static_cast<int>(sprite.size.x) &&
        store.height(sprite.texture) == static_cast<int>(sprite.size.y))
        return sprite;
    const engine::Image image =
        international ? TournamentMaps::PaintWorldMap() : TournamentMaps::PaintNationalMap();
    sprite = engine::Sprite::FromTexture(image.empty() ? 0 : store.Create(image));
    sprite.size = {static_cast<float>(image.width), static_cast<float>(image.height)};
    return sprite;
}

}  // namespace

const std::vector<glm::vec2>& TournamentMaps::NationalMarkers() {
    static const std::vector<glm::vec2> markers = {
        {-250.0f, 300.0f}, {0.0f, 330.0f},    {250.0f, 300.0f},   {-370.0f, 100.0f},
        {-125.0f, 110.0f}, {125.0f, 110.0f},  {370.0f, 100.0f},   {-290.0f, -120.0f},
        {-30.0f, -110.0f}, {230.0f, -120.0f}, {-150.0f, -320.0f}, {130.0f, -320.0f},
    };
    return markers;
}

const std::vector<glm::vec2>& TournamentMaps::WorldMarkers() {
    static const std::vector<glm::vec2> markers = {
        // north-west
        {-400.0f, 270.0f},
        {-270.0f, 360.0f},
        {-260.0f, 230.0f},
        {-420.0f, 130.0f},
        // north-east
        {140.0f, 390.0f},
        {280.0f, 350.0f},
        {420.0f, 270.0f},
        {210.0f, 230.0f},
        {370.0f, 140.0f},
        // south-west
        {-350.0f, -30.0f},
        {-300.0f, -170.0f},
        {-280.0f, -320.0f},
        {-430.0f, -200.0f},
        // the middle
        {-20.0f, 60.0f},
        {120.0f, 80.0f},
        {100.0f, -70.0f},
        // south-east
        {260.0f, -90.0f},
        {410.0f, -120.0f},
        {320.0f, -240.0f},
        {450.0f, -310.0f},
        // south
        {-100.0f, -390.0f},
        {60.0f, -380.0f},
    };
    return markers;
}

glm::vec2 TournamentMaps::MarkerPosition(bool international, std::size_t index) {
    const std::vector<glm::vec2>& laid = international ? WorldMarkers() : NationalMarkers();
    if (index < laid.size()) return laid[index];
    // Markers past the laid out ones go on a circle of radius 180, 0.9 radians apart. On the
    // national map index 12 lands at (180, 0) and index 13 near (112, 141). Seven steps make about
    // a full turn.
    const float angle = static_cast<float>(index - laid.size()) * 0.9f;
    return glm::vec2(std::cos(angle), std::sin(angle)) * 180.0f;
}

bool TournamentMaps::OnNationalLand(glm::vec2 point) {
    // A point exactly on the coast has distance 0 and counts as sea, as it does in NationalColor.
    return CountryDistance(point) < 0.0f;
}

bool TournamentMaps::OnWorldLand(glm::vec2 point) {
    return WorldDistance(point).first < 0.0f;
}

engine::Image TournamentMaps::PaintNationalMap(int width, int height) {
    return Paint(width, height, NationalColor);
}

engine::Image TournamentMaps::PaintWorldMap(int width, int height) {
    return Paint(width, height, WorldColor);
}

engine::Sprite TournamentMaps::NationalMap() {
    return Cached(false);
}

engine::Sprite TournamentMaps::WorldMap() {
    return Cached(true);
}

}  // namespace Vantor::Scene::MainScene::UI
