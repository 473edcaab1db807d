/*
 * Turns changes of a component's enabled flag into runtime notices, and passes sequence calls to
 * the current runtime's scheduler with this component as the owner.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return m_gameObject->transform();
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // The new flag is kept even when no notice is sent, so it still counts once the object becomes
    // active.
    if (!m_gameObject->activeInHierarchy() || isDestroying()) return;
    if (enabled)
        Runtime::NotifyEnabled(*this);
    else
        Runtime::NotifyDisabled(*this);
}

CoroutineHandle Component::StartCoroutine(Coroutine coroutine) {
    // The refused sequence is destroyed on return without running any of its body, because
    // coroutines start suspended. The empty handle tests false.
    if (!isActiveAndEnabled() || isDestroying())
        return {};  // like the engine: inactive components cannot run sequences
    return Runtime::Current().coroutines().Start(this, std::move(coroutine));
}

void Component::StopCoroutine(CoroutineHandle handle) {
    Runtime::Current().coroutines().Stop(handle);
}

void Component::StopAllCoroutines() {
    Runtime::Current().coroutines().StopAll(this);
}

std::size_t Component::runningCoroutineCount() const {
    return Runtime::Current().coroutines().RunningCount(this);
}

}  // namespace engine
