#pragma once
// The pictures of a tournament opponent, painted on the CPU from its flag
// design (FederationInfo::flag): the flag itself, the large emblem (the flag
// on a rounded gold-rimmed shield with the short name), the small flag of
// player cards, the stadium banner and the board's artwork.
//
// Who calls it: screens and cards that show an opponent or the player's own
// federation (flag popup, tournament page, result popups, player cards) and
// the tournament level (banner, board art). Main thread only.
//
// Painting needs no GL: the Paint* functions return an engine::Image (8-bit
// straight-alpha RGBA, rows from the top), edges anti-aliased by 4 × 4
// supersampling. The sprite functions upload the picture to
// TextureStore::Current() (the headless store only records its size, so they
// work the same headless, where nothing is painted: the headless store keeps
// sizes only) and cache one texture per picture kind, size and look, at most
// kMaxCachedPictures of them, well above every flag, emblem, banner and board
// art all the screens show together (engine/ui/SpriteCache.h: the one used
// longest ago is released first). A cached texture is reused while it is still live
// in the current store with the picture's size; a released texture, or a
// renderer change, paints it again.
#include <cstddef>

#include <glm/vec4.hpp>

#include "base/GameAssets.h"
#include "engine/render/Image.h"
#include "engine/ui/UIImage.h"

namespace Vantor::UI {

class FlagPictures {
  public:
    // Picture sizes in pixels.
    static constexpr int kMiniFlagWidth = 192;  // 3:2, sharp on a 150 × 100 card flag
    static constexpr int kMiniFlagHeight = 128;
    static constexpr int kEmblemSize = 320;  // square, shown up to about 400 × 400 canvas units
    static constexpr int kBannerWidth = 512;
    static constexpr int kBannerHeight = 256;
    static constexpr int kBoardArtWidth = 256;  // the board's top, 1 : 2
    static constexpr int kBoardArtHeight = 512;

    // The colour of the flag at (x, y): x from the hoist in units of the
    // flag's height (0 .. aspect), y from the top (0 .. 1).
    static glm::vec4 ColorAt(const FlagDesign& flag, float x, float y, float aspect);

    // The flag over the whole picture. Empty when a size is not positive.
    static engine::Image PaintFlag(const FlagDesign& flag, int width, int height);
    // The flag on a shield with a gold rim, the short name on a dark band at
    // its foot; transparent around the shield.
    static engine::Image PaintEmblem(const FederationInfo& info, int size = kEmblemSize);
    // The flag with a dark strip along the bottom holding the name in capitals.
    static engine::Image PaintBanner(const FederationInfo& info, int width = kBannerWidth,
                                     int height = kBannerHeight);
    // The flag along the board's length (hoist at the far end) in a white
    // frame, the short name on a dark plaque near the front end.
    static engine::Image PaintBoardArt(const FederationInfo& info, int width = kBoardArtWidth,
                                       int height = kBoardArtHeight);

    // Cached sprites of the pictures above (empty only when painting failed).
    static engine::Sprite Flag(const FederationInfo& info, int width, int height);
    static engine::Sprite MiniFlag(const FederationInfo& info);
    static engine::Sprite Emblem(const FederationInfo& info);
    static engine::Sprite Banner(const FederationInfo& info);
    static engine::Sprite BoardArt(const FederationInfo& info);

    // At most this many pictures stay cached: a tournament page or popup
    // shows a few dozen flags at most.
    static constexpr std::size_t kMaxCachedPictures = 512;

    // Releases every cached texture of the current store and forgets them all.
    static void Clear();
    // How many pictures are cached now.
    static std::size_t CachedCount();
};

}  // namespace Vantor::UI
