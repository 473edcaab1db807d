#pragma once
// The two maps of the tournament page, painted on the CPU: the national map
// (one fictional country cut into twelve regions, a region around each
// federation's marker) and the world map (six continents of rounded shapes,
// the nations' markers spread over them). Both are drawn over a sea-blue
// panel, so the sea is left transparent.
//
// Who calls it: the tournament page's builder, which lays the map picture and
// one marker per opponent at MarkerPosition; the world map's per-nation zoom
// settings (nationsZoomLvls / nationsZoomOffsets in the game configuration)
// are chosen to centre these marker positions.
//
// Units: positions are canvas units from the map's centre (y up) on a map of
// kMapSize. The Paint* functions return 8-bit straight-alpha RGBA pictures
// (rows from the top), edges smoothed by 2 × 2 supersampling; the sprite
// functions upload them to TextureStore::Current() once per store (the
// headless store only records the size). Main thread only.
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"
#include "engine/ui/UIImage.h"

namespace Vantor::Scene::MainScene::UI {

class TournamentMaps {
  public:
    // The map rectangle both maps fill (canvas units).
    static constexpr glm::vec2 kMapSize{1100.0f, 1060.0f};
    // Picture sizes in pixels (half the canvas size: sharp on a phone).
    static constexpr int kPictureWidth = 550;
    static constexpr int kPictureHeight = 530;

    // The laid-out marker places: 12 federations, 22 nations.
    static const std::vector<glm::vec2>& NationalMarkers();
    static const std::vector<glm::vec2>& WorldMarkers();
    // The place of marker `index`: the laid-out one, or for an opponent past
    // the layout a place on a ring round the map's middle.
    static glm::vec2 MarkerPosition(bool international, std::size_t index);

    // Whether a point (canvas units from the centre) is land.
    static bool OnNationalLand(glm::vec2 point);
    static bool OnWorldLand(glm::vec2 point);

    static engine::Image PaintNationalMap(int width = kPictureWidth, int height = kPictureHeight);
    static engine::Image PaintWorldMap(int width = kPictureWidth, int height = kPictureHeight);
    // Cached sprites of the two pictures.
    static engine::Sprite NationalMap();
    static engine::Sprite WorldMap();
};

}  // namespace Vantor::Scene::MainScene::UI
