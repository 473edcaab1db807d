#pragma once
// Identity and weak references for everything that lives in the runtime.
//
// Every GameObject and Component is an Object with an ObjectId: a slot index
// and the generation of that slot. When the object is destroyed its slot's
// generation moves on, so every Ref<T> that named it reads as empty from then
// on and nothing dangles. Id {0, 0} is the null id.
#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool isNull() const { return generation == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId instanceId() const { return m_id; }
    // True once Destroy was requested; the object still lives until the end of the frame.
    bool isDestroying() const { return m_destroying; }

  private:
    friend class Runtime;
    ObjectId m_id;
    bool m_destroying = false;
};

// Slot table of live objects. Owned by the Runtime; Ref<T> looks objects up here.
class ObjectRegistry {
  public:
    ObjectId Register(Object* object);
    void Unregister(ObjectId id);
    Object* Find(ObjectId id) const;
    std::size_t liveCount() const { return m_live; }

  private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> m_slots{Slot{}};  // slot 0 stays null
    std::vector<std::uint32_t> m_free;
    std::size_t m_live = 0;
};

// The registry of the current runtime (the one Runtime::Current() names).
ObjectRegistry& CurrentRegistry();

// A weak handle: empty when null or when its target has been destroyed.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target)
        : m_id(target ? static_cast<const Object*>(target)->instanceId() : ObjectId{}) {}  // NOLINT

    T* Get() const {
        if (m_id.isNull()) return nullptr;
        return static_cast<T*>(CurrentRegistry().Find(m_id));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId id() const { return m_id; }
    void Reset() { m_id = {}; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

  private:
    ObjectId m_id;
};

}  // namespace engine
