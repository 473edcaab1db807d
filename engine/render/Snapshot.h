#pragma once
// Render-to-texture: a picture of a small object tree (an item model, a
// prop) seen from its own camera, drawn into an offscreen framebuffer and
// handed back as an Image or as a texture of the current TextureStore that a
// UIImage shows through Sprite::FromTexture.
//
// Who calls it: UI code that wants a still picture of a 3D model (shop
// buttons, cards). Main thread only, outside the renderer's own Draw.
//
// What is drawn: the enabled MeshRenderers of `root` and its descendants,
// lit by a studio light or the scene's sun and ambient light, over a plain or
// transparent background. The root's own active flag and its ancestors' are
// ignored (every descendant must be active itself), so the usual way is to
// build the model under a root that is inactive from the start: its renderers
// never enable, the main scene's frame never sees them, and the tree is then
// destroyed. Blob shadows, particles and billboards are not drawn.
//
// State: the snapshot renders into framebuffers of its own and puts back the
// framebuffer bindings, viewport, scissor, clear colour and the capabilities
// it touches, so the main frame drawn before or after is unchanged.
//
// Without GL (headless runs, the null renderer) no SnapshotRenderer is
// installed: RenderToImage returns an empty Image and RenderToTexture 0, and
// callers show a fallback (a plain colour).
//
// Redrawing: RenderIntoTexture draws a new picture into a texture the caller
// already has (of the request's size), so a view that turns a model and
// redraws it many times a second keeps one texture instead of making one per
// picture.
//
// Lifetime: a texture from RenderToTexture belongs to the caller, who
// releases it with TextureStore::Current().Release; it also goes when its
// renderer is destroyed, so a cache checks that it is still live
// (TextureStore::width/height) before reusing it.
#include <functional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Image.h"
#include "engine/render/TextureStore.h"

namespace engine {

class GameObject;
class MeshRenderer;

// The snapshot's camera: from `eye` looking at `target`. Degrees and metres.
struct SnapshotView {
    glm::vec3 eye{0.0f, 0.0f, -3.0f};
    glm::vec3 target{0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float fieldOfView = 30.0f;  // vertical
    float nearClipPlane = 0.05f;
    float farClipPlane = 100.0f;

    // A view from `direction` (towards the object, need not be unit length)
    // that fits the world bounds of the meshes under `root` (the same ones a
    // snapshot draws) in a square picture, leaving `margin` (a fraction of the
    // picture, 0..0.45) free on each side. A tree without meshes gets the
    // default view.
    static SnapshotView Framing(const GameObject& root, const glm::vec3& direction, float margin = 0.08f,
                                float fieldOfView = 30.0f);
};

struct SnapshotRequest {
    int width = 256;  // pixels
    int height = 256;
    SnapshotView view;
    // Straight-alpha colour behind the object; alpha 0 leaves it transparent.
    glm::vec4 background{0.0f};
    // The scene's sun and ambient light (engine/render/Lighting.h) instead of
    // the studio light below.
    bool useSceneLight = false;
    glm::vec3 lightDirection{0.45f, -0.7f, 0.55f};  // the way the studio light shines
    glm::vec3 lightColor{0.75f};
    glm::vec3 ambientLight{0.5f};
};

// Draws snapshots; GlRenderer is one and installs itself while it lives.
class SnapshotRenderer {
  public:
    virtual ~SnapshotRenderer() = default;
    // The picture of `root`'s tree: request.width × request.height, rows
    // from the top, straight alpha. Empty when the size is not positive.
    virtual Image RenderPicture(const GameObject& root, const SnapshotRequest& request) = 0;
    // Draws the picture into `texture` of TextureStore::Current(), which the
    // caller has checked is live and of the request's size. The base renders
    // the picture and replaces the texture's pixels with it.
    virtual void RenderInto(const GameObject& root, const SnapshotRequest& request, TextureId texture);

    // The installed renderer, or null (headless).
    static SnapshotRenderer* Current();
    // Installs `renderer` (null uninstalls); the caller keeps ownership and
    // uninstalls before destroying it.
    static void Install(SnapshotRenderer* renderer);
};

// Calls `visit` for each MeshRenderer a snapshot of `root` draws (for
// renderers and framing).
void ForEachSnapshotMesh(const GameObject& root, const std::function<void(const MeshRenderer&)>& visit);

// The picture through the installed renderer; empty when none is installed.
Image RenderToImage(const GameObject& root, const SnapshotRequest& request);
// The picture as a new texture of TextureStore::Current(); 0 when no
// renderer is installed or the picture is empty.
TextureId RenderToTexture(const GameObject& root, const SnapshotRequest& request);
// Draws the picture into `texture`, an existing texture of
// TextureStore::Current() exactly request.width × request.height (such as
// one RenderToTexture made). True when drawn; false, with the texture left as
// it was, when no renderer is installed, the size is not positive, or the
// texture is not live or has another size.
bool RenderIntoTexture(const GameObject& root, const SnapshotRequest& request, TextureId texture);

}  // namespace engine
