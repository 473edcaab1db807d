/*
 * Keeps track of which texture store is current and supplies a size-only store when none is
 * installed. Current() picks between the two on each call, and Install bumps a generation counter
 * so id caches can notice the switch. The headless store is never cleared by Install, so its
 * entries last until released.
 */
#include "engine/render/TextureStore.h"

#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// Without a GPU a texture is just its size, so layout that measures pictures
// (text, sprites) works headless.
class HeadlessTextureStore final : public TextureStore {
  public:
    TextureId Create(const Image& image) override {
        if (image.empty()) return 0;
        // Counting up before use makes the first id 1, leaving 0 for "no texture"; released ids
        // are not handed out again.
        const TextureId id = ++m_lastId;
        m_sizes[id] = {image.width, image.height};
        return id;
    }
    void Update(TextureId id, const Image& image) override {
        if (auto it = m_sizes.find(id); it != m_sizes.end()) it->second = {image.width, image.height};
    }
    void Release(TextureId id) override { m_sizes.erase(id); }
    int width(TextureId id) const override {
        auto it = m_sizes.find(id);
        return it == m_sizes.end() ? 0 : it->second.first;
    }
    int height(TextureId id) const override {
        auto it = m_sizes.find(id);
        return it == m_sizes.end() ? 0 : it->second.second;
    }

  private:
    TextureId m_lastId = 0;
    std::unordered_map<TextureId, std::pair<int, int>> m_sizes;
};

HeadlessTextureStore& Headless() {
    // Built on first use, so it does not depend on the initialization order of other globals.
    static HeadlessTextureStore store;
    return store;
}

TextureStore* g_current = nullptr;
std::uint64_t g_generation = 0;

}  // namespace

TextureStore& TextureStore::Current() {
    return g_current ? *g_current : Headless();
}

void TextureStore::Install(TextureStore* store) {
    g_current = store;
    ++g_generation;
}

bool TextureStore::headless() {
    return g_current == nullptr;
}

std::uint64_t TextureStore::generation() {
    return g_generation;
}

}  // namespace engine
