/*
 * Owns the objects and drives them frame by frame. Frame sets the clock, then runs input, queued
 * starts, fixed steps, updates, coroutines, late updates and drawing, and ends with destruction
 * and any scene load. Destroy and LoadScene only record a request, so hooks can call them while
 * lists are being walked. Removal leaves null slots, so each m_slot stays a valid index until
 * CloseHoles packs the lists and renumbers them.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
}  // namespace

// The standard heap keeps its greatest element in front, so this reversed order puts the lowest
// serial, the oldest component, there.
bool Runtime::StartsLater(const Component* a, const Component* b) {
    return a->m_serial > b->m_serial;
}

Runtime::Runtime() {
    assert(!g_current && "only one Runtime may exist at a time");
    g_current = this;
}

Runtime::~Runtime() {
    // Objects unregister through Current() in their destructors, so they must go before g_current
    // is cleared.
    DestroyAll(false);
    g_current = nullptr;
}

Runtime& Runtime::Current() {
    assert(g_current && "no Runtime exists");
    return *g_current;
}

bool Runtime::HasCurrent() {
    return g_current != nullptr;
}

// ---- scenes ----------------------------------------------------------------

void Runtime::RegisterScene(int buildIndex, std::string name, std::function<void()> build) {
    m_scenes[buildIndex] = SceneEntry{std::move(name), std::move(build)};
}

void Runtime::LoadScene(int buildIndex) {
    // A later request in the same frame replaces this one.
    m_pendingScene = buildIndex;
}

void Runtime::LoadSceneNow(int buildIndex) {
    auto it = m_scenes.find(buildIndex);
    if (it == m_scenes.end()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    // The old scene goes while it is still the active one; the index changes before build so that
    // created objects land in the new scene.
    DestroyAll(true);
    m_activeScene = buildIndex;
    Log::Debug("Loading scene " + it->second.name);
    if (it->second.build) it->second.build();
}

std::string Runtime::activeSceneName() const {
    auto it = m_scenes.find(m_activeScene);
    return it == m_scenes.end() ? std::string() : it->second.name;
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->m_parent) object = object->m_parent;
    // The mark sits on the root because scene() reads it there, so the whole tree is kept.
    object->m_scene = GameObject::kPersistentScene;
}

void Runtime::ProcessSceneLoad() {
    if (!m_pendingScene) return;
    const int index = *m_pendingScene;
    // Cleared before loading, so a LoadScene made by the new scene's build stays pending for the
    // next frame.
    m_pendingScene.reset();
    LoadSceneNow(index);
}

// ---- objects ---------------------------------------------------------------

GameObject* Runtime::AdoptObject(std::unique_ptr<GameObject> object) {
    object->m_slot = m_objects.size();
    m_objects.push_back(std::move(object));
    return m_objects.back().get();
}

void Runtime::AdoptComponent(Component* component, std::uint8_t passes) {
    component->m_serial = m_nextSerial++;
    component->m_passes = passes;
    component->m_slot = m_components.size();
    m_components.push_back(component);
    if (passes & Component::kFixedUpdatePass) m_fixedUpdaters.push_back(component);
    if (passes & Component::kUpdatePass) m_updaters.push_back(component);
    if (passes & Component::kLateUpdatePass) m_lateUpdaters.push_back(component);
}

void Runtime::QueueStart(Component& component) {
    if (component.m_started || component.m_startQueued) return;
    component.m_startQueued = true;
    m_startQueue.push_back(&component);
    std::push_heap(m_startQueue.begin(), m_startQueue.end(), StartsLater);
}

std::vector<GameObject*> Runtime::roots() const {
    std::vector<GameObject*> out;
    // Null entries are objects already removed but not yet packed away.
    for (const auto& o : m_objects)
        if (o && !o->m_parent) out.push_back(o.get());
    return out;
}

GameObject* Runtime::FindRoot(std::string_view name) const {
    for (const auto& o : m_objects)
        if (o && !o->m_parent && o->m_name == name && !o->isDestroying()) return o.get();
    return nullptr;
}

void Runtime::Destroy(GameObject* object) {
    if (!object || object->m_destroying) return;
    object->m_destroying = true;
    m_pendingObjects.push_back(object);
}

void Runtime::Destroy(Component* component) {
    if (!component || component->m_destroying) return;
    component->m_destroying = true;
    m_pendingComponents.push_back(component);
}

void Runtime::NotifyEnabled(Component& c) {
    if (!c.m_awoken) {
        // Set before the call, so a nested enable from Awake does not run it again.
        c.m_awoken = true;
        c.Awake();
        // Awake may have disabled the component or deactivated its object.
        if (!c.isActiveAndEnabled() || c.isDestroying()) return;
    }
    if (c.m_enabled && !c.m_enabledNotified) {
        c.m_enabledNotified = true;
        Current().QueueStart(c);
        c.OnEnable();
    }
}

void Runtime::NotifyDisabled(Component& c) {
    // A component that was never told it is enabled gets no OnDisable.
    if (!c.m_enabledNotified) return;
    c.m_enabledNotified = false;
    c.StopAllCoroutines();
    c.OnDisable();
}

void Runtime::DestroyComponentNow(Component* component) {
    NotifyDisabled(*component);
    // Covers a component that was already disabled, and sequences started by OnDisable.
    m_coroutines.StopAll(component);
    if (component->m_awoken && !component->m_destroyNotified) {
        component->m_destroyNotified = true;
        component->OnDestroy();
    }
    m_coroutines.StopAll(component);  // OnDestroy must not leave sequences behind
    // The slot is nulled rather than erased, so index walks in progress and the other slots stay
    // valid.
    m_components[component->m_slot] = nullptr;
    m_hasHoles = true;
    if (component->m_passes & Component::kFixedUpdatePass) std::erase(m_fixedUpdaters, component);
    if (component->m_passes & Component::kUpdatePass) std::erase(m_updaters, component);
    if (component->m_passes & Component::kLateUpdatePass) std::erase(m_lateUpdaters, component);
    if (component->m_startQueued) {
        std::erase(m_startQueue, component);
        // Erasing from the middle breaks the heap order.
        std::make_heap(m_startQueue.begin(), m_startQueue.end(), StartsLater);
        // The m_startQueued flag also stays set while a component is set aside in this list.
        std::erase(m_startLater, component);
    }
    GameObject* owner = component->m_gameObject;
    ++owner->m_componentsVersion;
    // Frees the component, so the owner was read first and the pointer is not dereferenced after
    // this.
    std::erase_if(owner->m_components,
                  [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
    // Another component may share a bit, so the union is rebuilt instead of clearing bits.
    owner->m_kindBits = 0;
    for (const auto& c : owner->m_components) owner->m_kindBits |= c->kindBits();
}

void Runtime::DestroyNow(GameObject* object) {
    object->m_destroying = true;
    // Children go first, so a parent's OnDestroy still sees a consistent object.
    while (!object->m_children.empty()) DestroyNow(object->m_children.back());
    while (!object->m_components.empty()) {
        Component* c = object->m_components.back().get();
        c->m_destroying = true;
        DestroyComponentNow(c);
    }
    if (object->m_parent) std::erase(object->m_parent->m_children, object);
    object->m_parent = nullptr;
    std::erase(m_pendingObjects, object);
    // The object stays allocated until CloseHoles, since ProcessDestruction may still hold a
    // pointer to it.
    m_destroyedObjects.push_back(std::move(m_objects[object->m_slot]));
    m_hasHoles = true;
}

void Runtime::ProcessDestruction() {
    // OnDestroy may destroy more objects: loop until nothing is pending.
    while (!m_pendingObjects.empty() || !m_pendingComponents.empty()) {
        // Taken out first so that requests made by hooks go into fresh lists for a later round.
        // Components of a dying object are left for DestroyNow.
        auto components = std::exchange(m_pendingComponents, {});
        for (Component* c : components)
            if (!c->m_gameObject->m_destroying) DestroyComponentNow(c);
        auto objects = std::exchange(m_pendingObjects, {});
        for (GameObject* o : objects) {
            // Objects destroyed as a child of an earlier one wait in the
            // destroyed list, so `o` is still readable here.
            if (m_objects[o->m_slot].get() == o) DestroyNow(o);
        }
    }
    CloseHoles();
}

void Runtime::CloseHoles() {
    if (!m_hasHoles) return;
    m_hasHoles = false;
    std::erase(m_components, nullptr);
    // Packing shifts entries, so each slot is renumbered; the creation order is kept.
    for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_slot = i;
    std::erase(m_objects, nullptr);
    for (std::size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->m_slot = i;
    // Deleted last: an object's destructor may still look at the runtime.
    auto destroyed = std::exchange(m_destroyedObjects, {});
    destroyed.clear();
}

void Runtime::DestroyAll(bool keepPersistent) {
    // Queueing roots is enough, because DestroyNow takes the children along.
    for (GameObject* root : roots())
        if (!keepPersistent || root->m_scene != GameObject::kPersistentScene) Destroy(root);
    ProcessDestruction();
}

// ---- the frame -------------------------------------------------------------

template <typename Fn>
void Runtime::ForEachLive(const std::vector<Component*>& list, Fn&& fn) {
    // Index loop: hooks may add components (they join the next pass).
    const std::size_t count = list.size();
    // The second bound covers a list that shrinks during the walk.
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (c->m_started && c->m_enabledNotified && !c->m_destroying) fn(*c);
    }
}

// Starts the queued components in creation order. A component queued during
// the pass starts in it when it comes after the one starting now, else at the
// next pass: the order a walk over every component by creation would give.
void Runtime::RunStarts() {
    bool walking = false;
    std::uint64_t position = 0;
    while (!m_startQueue.empty()) {
        std::pop_heap(m_startQueue.begin(), m_startQueue.end(), StartsLater);
        Component* c = m_startQueue.back();
        m_startQueue.pop_back();
        // While 5 is the position, a newly queued 8 still starts in this pass, but 2 is set aside.
        // Its m_startQueued flag stays set, which keeps QueueStart from adding it twice.
        if (walking && c->m_serial < position) {
            m_startLater.push_back(c);
            continue;
        }
        c->m_startQueued = false;
        walking = true;
        position = c->m_serial;
        // A component disabled while queued is dropped here; enabling it again queues it anew.
        if (!c->m_started && c->m_enabledNotified && !c->m_destroying) {
            c->m_started = true;
            c->Start();
        }
    }
    for (Component* c : m_startLater) {
        m_startQueue.push_back(c);
        std::push_heap(m_startQueue.begin(), m_startQueue.end(), StartsLater);
    }
    m_startLater.clear();
}

void Runtime::RunFixedSteps(double scaledDelta) {
    // Time left over carries to the next frame: with a step of 0.02, a frame of 0.05 runs two
    // steps and keeps 0.01. The step must be above zero or the loop would not end.
    m_fixedAccumulator += scaledDelta;
    const double step = m_time.fixedDeltaTime;
    const float frameDelta = m_time.deltaTime;
    // A small tolerance keeps 1/60 s frames from dropping a step to rounding.
    while (m_fixedAccumulator + 1e-9 >= step) {
        m_fixedAccumulator -= step;
        m_time.inFixedTimeStep = true;
        // Hooks read the step as deltaTime; the frame's value returns afterwards.
        m_time.deltaTime = static_cast<float>(step);
        ForEachLive(m_fixedUpdaters, [](Component& c) { c.FixedUpdate(); });
        stage(FrameStage::AfterFixedStep).Invoke();
        m_time.inFixedTimeStep = false;
        m_time.deltaTime = frameDelta;
        // Components added during a step get Start before the next one.
        RunStarts();
    }
}

void Runtime::Frame(double realDeltaSeconds) {
    if (m_shutDown) return;
    // Negative input becomes 0 and a long stall is cut to maximumDeltaTime, which limits the fixed
    // steps needed to catch up.
    const double unscaled = std::clamp(realDeltaSeconds, 0.0, static_cast<double>(m_time.maximumDeltaTime));
    const double scaled = unscaled * m_time.timeScale;
    ++m_time.frameCount;
    m_time.unscaledDeltaTime = static_cast<float>(unscaled);
    m_time.deltaTime = static_cast<float>(scaled);
    m_time.unscaledTime += unscaled;
    m_time.time += scaled;

    stage(FrameStage::Input).Invoke();
    RunStarts();
    RunFixedSteps(scaled);
    ForEachLive(m_updaters, [](Component& c) { c.Update(); });
    m_coroutines.RunFramePass();
    stage(FrameStage::AfterUpdate).Invoke();
    ForEachLive(m_lateUpdaters, [](Component& c) { c.LateUpdate(); });
    stage(FrameStage::AfterLateUpdate).Invoke();
    stage(FrameStage::Draw).Invoke();
    m_coroutines.RunEndOfFramePass();
    // Destruction and loading come last, when the frame's walks over components are done.
    ProcessDestruction();
    ProcessSceneLoad();
}

double Runtime::headlessFrameTime() const {
    // A rate of 50 gives 0.02 s; zero or less falls back to 1/60 s.
    return m_time.targetFrameRate > 0 ? 1.0 / m_time.targetFrameRate : 1.0 / 60.0;
}

void Runtime::RunFrames(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames && !m_quitRequested; ++i) Frame(headlessFrameTime());
}

void Runtime::RunSeconds(double seconds) {
    // Counted in unscaled time, so timeScale has no effect. The tolerance keeps rounding in the
    // sum from adding an extra frame.
    const double end = m_time.unscaledTime + seconds;
    while (!m_quitRequested && m_time.unscaledTime + 1e-9 < end) Frame(headlessFrameTime());
}

// ---- application notices ---------------------------------------------------

void Runtime::SetApplicationPaused(bool paused) {
    if (m_paused == paused) return;
    m_paused = paused;
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count && i < m_components.size(); ++i) {
        Component* c = m_components[i];
        // Disabled components get this too if their object is active and Awake has run.
        if (c && c->m_awoken && !c->m_destroying && c->m_gameObject->activeInHierarchy())
            c->OnApplicationPause(paused);
    }
}

void Runtime::Shutdown() {
    if (m_shutDown) return;
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count && i < m_components.size(); ++i) {
        Component* c = m_components[i];
        if (c && c->m_awoken && !c->m_destroying && c->m_gameObject->activeInHierarchy())
            c->OnApplicationQuit();
    }
    // Quit notices have gone out before anything is destroyed here; persistent objects go too, and
    // later Frame calls return at once.
    DestroyAll(false);
    m_shutDown = true;
}

}  // namespace engine
