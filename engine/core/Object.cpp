/*
 * Gives each Object an id on construction and withdraws it on destruction, through the slot table
 * of the current Runtime, which must therefore exist at both times.
 */
#include "engine/core/Object.h"

#include <cassert>

#include "engine/core/Runtime.h"

namespace engine {

Object::Object() : m_id(Runtime::Current().registry().Register(this)) {}

Object::~Object() {
    Runtime::Current().registry().Unregister(m_id);
}

ObjectId ObjectRegistry::Register(Object* object) {
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.push_back({});
    }
    Slot& slot = m_slots[index];
    slot.object = object;
    // Generations move on at both ends of a life: a fresh slot gets 1, goes to 2 when freed and 3
    // when reused, so an id holding 1 no longer matches.
    if (++slot.generation == 0) slot.generation = 1;  // generation 0 is reserved for null
    ++m_live;
    return {index, slot.generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    if (id.index >= m_slots.size()) return;
    Slot& slot = m_slots[id.index];
    // A stale or repeated id changes nothing.
    if (slot.generation != id.generation || !slot.object) return;
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    m_free.push_back(id.index);
    --m_live;
}

Object* ObjectRegistry::Find(ObjectId id) const {
    if (id.index >= m_slots.size()) return nullptr;
    const Slot& slot = m_slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

ObjectRegistry& CurrentRegistry() {
    return Runtime::Current().registry();
}

}  // namespace engine
