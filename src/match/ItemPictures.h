#pragma once
// Pictures of the unlockable items for the UI (shop buttons, reward cards):
// the item's 3D model (match/ItemModels.h) rendered once into a texture
// through engine/render/Snapshot.h and cached.
//
// Who calls it: screens that show an item, when they build or refresh a
// button. Main thread only, outside the renderer's Draw.
//
// Cache: one picture per look of an item (kind, model id, pattern and
// colours) and per texture store, at most kMaxCachedPictures of them, well above
// the whole catalogue's pictures that the shop shows at once (the one used longest ago is released first,
// engine/ui/SpriteCache.h). A cached picture is reused while its texture is still live in the current store
// with the picture's size; a released texture, or a renderer change, renders it again.
//
// The model is built under an inactive root, drawn off-screen and destroyed
// at the end of the frame, so it never shows in the main scene. A throw
// effect is a particle burst with no meshes; its picture is a still of the
// burst made of small beads in the item's colours.
//
// Without GL (headless runs) the picture is an empty sprite and nothing is
// built: the caller shows its fallback, the item's `color`.
#include <cstddef>

#include "base/GameAssets.h"
#include "engine/ui/UIImage.h"

namespace Vantor {

class ItemPictures {
  public:
    // Edge of the square picture in pixels: sharp on a shop button of about
    // 220 × 220 px.
    static constexpr int kPictureSize = 256;

    // The picture of `item`, or an empty sprite when no picture can be
    // rendered (headless).
    static engine::Sprite PictureOf(const UnlockableContentScriptable& item);

    // At most this many pictures stay cached (256 KB each on the GPU): a
    // shop page shows a dozen items.
    static constexpr std::size_t kMaxCachedPictures = 256;

    // Releases every cached picture's texture and forgets them.
    static void Clear();
    // How many pictures are cached now.
    static std::size_t CachedCount();
};

}  // namespace Vantor
