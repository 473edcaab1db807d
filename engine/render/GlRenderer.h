#pragma once
// The OpenGL renderer: draws each SceneFrame into the current context's back
// buffer (sky gradient, lit meshes with fog, blob shadows, blended meshes,
// billboards, then the overlay over the whole window) and serves as the
// TextureStore and the SnapshotRenderer (engine/render/Snapshot.h) while it
// lives.
//
// Needs a current OpenGL 3.3 core (or OpenGL ES 3.0) context, such as the
// one a Window creates, for its whole life; it installs itself with
// TextureStore::Install and SnapshotRenderer::Install on construction and
// uninstalls on destruction.
// The 3D scene is drawn into the main camera's view rectangle (its rect
// within the letterboxed view, SceneFrame::viewport), cleared and scissored
// to it; the window pixels outside it are black under the overlay.
// Main thread only.
#include <filesystem>
#include <memory>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Snapshot.h"
#include "engine/render/TextureStore.h"

namespace engine {

class GlRenderer final : public Renderer, public TextureStore, public SnapshotRenderer {
  public:
    GlRenderer();
    ~GlRenderer() override;

    TextureId Create(const Image& image) override;
    void Update(TextureId id, const Image& image) override;
    void Release(TextureId id) override;
    int width(TextureId id) const override;
    int height(TextureId id) const override;

    Image RenderPicture(const GameObject& root, const SnapshotRequest& request) override;

    // The pixels drawn so far this frame (the back buffer, before the swap),
    // at the current Screen size, rows from the top, alpha 255.
    Image ReadPixels() const;
    // ReadPixels written as a PNG.
    [[nodiscard]] bool SaveScreenshot(const std::filesystem::path& path) const;

  protected:
    void Draw(const SceneFrame& frame, const DrawLists& lists) override;

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace engine
