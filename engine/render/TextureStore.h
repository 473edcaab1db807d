#pragma once
// Textures as small integer ids, owned by whichever renderer is current.
//
// Id 0 is "no texture": drawing with it uses plain white, so a colour alone
// shows. The GL renderer uploads pictures to the GPU; the headless store only
// remembers sizes, so code that makes textures runs the same without a window.
// A store holds exactly the textures its callers have not released: each
// owner bounds its own (a text keeps two, the rounded-rectangle cache one per
// style, see their headers). Main thread only.
#include <cstdint>

#include "engine/render/Image.h"

namespace engine {

using TextureId = std::uint32_t;

class TextureStore {
  public:
    virtual ~TextureStore() = default;

    // A new texture holding `image`; 0 when the image is empty.
    virtual TextureId Create(const Image& image) = 0;
    // Replaces the picture of an existing texture (its size may change).
    virtual void Update(TextureId id, const Image& image) = 0;
    // Frees the texture; unknown ids and 0 are ignored.
    virtual void Release(TextureId id) = 0;
    // The picture size of a live texture, {0, 0} otherwise.
    virtual int width(TextureId id) const = 0;
    virtual int height(TextureId id) const = 0;

    // The store of the current renderer; a headless store until a renderer
    // installs its own.
    static TextureStore& Current();
    // Installs `store` as current (null restores the headless store). The
    // caller keeps ownership and uninstalls before destroying it.
    static void Install(TextureStore* store);
    // True while no renderer has installed its store: textures made now would
    // never be drawn, so callers that generate pictures can skip the work.
    static bool headless();
    // Changes at every Install, so a cache of ids can tell that the store it
    // filled is gone.
    static std::uint64_t generation();
};

}  // namespace engine
