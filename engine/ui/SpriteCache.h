#pragma once
// A bounded cache of generated pictures: one sprite per key, each made in the
// texture store that was current then.
//
// A kept sprite is handed back while its store is still the current one (the
// store's generation has not changed) and its texture is still live there
// with the sprite's size. Holds at most `capacity` sprites: putting one more
// releases the texture of the one used longest ago and forgets it. Sprites of
// a store that is no longer current are forgotten first, without release (their
// store is gone). The capacity is chosen by each owner well above what one
// screen shows at once, so the picture released is not on screen.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "engine/render/TextureStore.h"
#include "engine/ui/UIImage.h"

namespace engine {

template <class Key>
class SpriteCache {
  public:
    explicit SpriteCache(std::size_t capacity) : m_capacity(capacity < 1 ? 1 : capacity) {}

    // The kept sprite of `key` when it can still be drawn; counts as a use.
    std::optional<Sprite> Find(const Key& key) {
        auto it = m_entries.find(key);
        if (it == m_entries.end()) return std::nullopt;
        Entry& entry = it->second;
        const TextureStore& store = TextureStore::Current();
        if (entry.generation != TextureStore::generation() || entry.sprite.empty() ||
            store.width(entry.sprite.texture) != static_cast<int>(entry.sprite.size.x) ||
            store.height(entry.sprite.texture) != static_cast<int>(entry.sprite.size.y))
            return std::nullopt;
        entry.lastUse = ++m_uses;
        return entry.sprite;
    }

    // Keeps `sprite` (made in the current store) for `key`, then trims to
    // the capacity. A sprite it replaces is one Find refused: its texture is
    // gone (its id may be another picture's now), so it is not released.
    void Put(const Key& key, const Sprite& sprite) {
        m_entries.insert_or_assign(key, Entry{sprite, TextureStore::generation(), ++m_uses});
        Trim();
    }

    // Releases the current store's textures and forgets every sprite.
    void Clear() {
        for (auto& [key, entry] : m_entries) ReleaseIfCurrent(entry);
        m_entries.clear();
    }

    std::size_t size() const { return m_entries.size(); }
    std::size_t capacity() const { return m_capacity; }

  private:
    struct Entry {
        Sprite sprite;
        std::uint64_t generation = 0;
        std::uint64_t lastUse = 0;
    };

    // Releases the texture while it is still the one this entry made (live in
    // the same store with the sprite's size).
    static void ReleaseIfCurrent(const Entry& entry) {
        TextureStore& store = TextureStore::Current();
        if (entry.generation == TextureStore::generation() && !entry.sprite.empty() &&
            store.width(entry.sprite.texture) == static_cast<int>(entry.sprite.size.x) &&
            store.height(entry.sprite.texture) == static_cast<int>(entry.sprite.size.y))
            store.Release(entry.sprite.texture);
    }

    void Trim() {
        if (m_entries.size() <= m_capacity) return;
        std::erase_if(m_entries,
                      [](const auto& kept) { return kept.second.generation != TextureStore::generation(); });
        while (m_entries.size() > m_capacity) {
            auto oldest = m_entries.begin();
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
                if (it->second.lastUse < oldest->second.lastUse) oldest = it;
            ReleaseIfCurrent(oldest->second);
            m_entries.erase(oldest);
        }
    }

    std::size_t m_capacity;
    std::map<Key, Entry> m_entries;
    std::uint64_t m_uses = 0;
};

}  // namespace engine
