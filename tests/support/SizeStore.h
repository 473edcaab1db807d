#pragma once
// A texture store that remembers only sizes, so a test can release textures
// and see which are still live.
#include <cstddef>
#include <map>
#include <utility>

#include "engine/render/TextureStore.h"

namespace testsupport {

class SizeStore final : public engine::TextureStore {
  public:
    engine::TextureId Create(const engine::Image& image) override {
        m_sizes[++m_lastId] = {image.width, image.height};
        return m_lastId;
    }
    void Update(engine::TextureId id, const engine::Image& image) override {
        m_sizes[id] = {image.width, image.height};
    }
    void Release(engine::TextureId id) override { m_sizes.erase(id); }
    int width(engine::TextureId id) const override {
        auto it = m_sizes.find(id);
        return it == m_sizes.end() ? 0 : it->second.first;
    }
    int height(engine::TextureId id) const override {
        auto it = m_sizes.find(id);
        return it == m_sizes.end() ? 0 : it->second.second;
    }
    std::size_t live() const { return m_sizes.size(); }

  private:
    engine::TextureId m_lastId = 0;
    std::map<engine::TextureId, std::pair<int, int>> m_sizes;
};

}  // namespace testsupport
