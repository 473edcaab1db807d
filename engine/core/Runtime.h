#pragma once
// The running game world: objects and components, scenes, frame time and
// timed sequences, stepped one frame at a time.
//
// Frame order (Frame()): advance time → [Input] → Start for new components →
// fixed steps from the accumulator (FixedUpdate, then [AfterFixedStep] once per
// step) → Update → timed sequences → [AfterUpdate] → LateUpdate → [AfterLateUpdate]
// → [Draw] → end-of-frame sequences → deferred destruction → pending scene load.
// The bracketed stages are where engine systems that know nothing of
// components (input, physics, tweens, camera brain, renderer) plug in.
// Exactly one Runtime exists at a time; Runtime::Current() names it and the
// static accessors (Time, Ref, GameObject::Create) go through it.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;

enum class FrameStage { Input, AfterFixedStep, AfterUpdate, AfterLateUpdate, Draw, Count };

class Runtime {
  public:
    Runtime();
    // Destroys every remaining object (OnDisable / OnDestroy run) without the quit notice.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    ObjectRegistry& registry() { return m_registry; }
    CoroutineScheduler& coroutines() { return m_coroutines; }
    TimeState& timeState() { return m_time; }

    // Scenes by build index; `build` creates the scene's objects.
    void RegisterScene(int buildIndex, std::string name, std::function<void()> build);
    // Unloads the active scene (all objects not kept with DontDestroyOnLoad) and
    // builds the new one, at the end of the current frame.
    void LoadScene(int buildIndex);
    // The same, at once (start-up and tests).
    void LoadSceneNow(int buildIndex);
    int activeScene() const { return m_activeScene; }
    std::string activeSceneName() const;
    int sceneCountInBuild() const { return static_cast<int>(m_scenes.size()); }
    // Keeps the object's root alive across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // Deferred destruction at the end of the frame; destroying a GameObject
    // destroys its children and components.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    std::vector<GameObject*> roots() const;
    // The first root (in creation order) with that name, or null.
    GameObject* FindRoot(std::string_view name) const;
    std::size_t objectCount() const { return m_objects.size(); }

    // One frame of `realDeltaSeconds` (clamped to the maximum frame time).
    void Frame(double realDeltaSeconds);
    // The fixed frame time of headless runs: 1 / target frame rate (60 when unset).
    double headlessFrameTime() const;
    // Headless stepping with the fixed frame time; stops early when quit is requested.
    void RunFrames(std::uint64_t frames);
    void RunSeconds(double seconds);

    // Engine systems subscribe to a stage of every frame; the handler runs for
    // as long as the returned token lives. Handlers of one stage run in
    // subscription order.
    Event<>& stage(FrameStage which) { return m_stages[static_cast<std::size_t>(which)]; }

    // Application notices.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return m_paused; }
    // Asks the loop to end after the current frame.
    void Quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }
    // Sends OnApplicationQuit, then destroys every object. Idempotent.
    void Shutdown();

  private:
    friend class GameObject;
    friend class Component;

    GameObject* AdoptObject(std::unique_ptr<GameObject> object);
    void AdoptComponent(Component* component, std::uint8_t passes);
    // Queues a component that became enabled for its Start (once).
    void QueueStart(Component& component);
    // The start queue's heap order: later creation first out last.
    static bool StartsLater(const Component* a, const Component* b);
    void RunStarts();
    void RunFixedSteps(double scaledDelta);
    template <typename Fn>
    void ForEachLive(const std::vector<Component*>& list, Fn&& fn);
    void ProcessDestruction();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void ProcessSceneLoad();
    void DestroyAll(bool keepPersistent);

    // Lifecycle transitions shared by activation, enabling and destruction.
    static void NotifyEnabled(Component& component);
    static void NotifyDisabled(Component& component);

    ObjectRegistry m_registry;
    CoroutineScheduler m_coroutines;
    TimeState m_time;
    double m_fixedAccumulator = 0.0;

    // Every object and every component, creation order. Destruction leaves a
    // null hole (the object itself waits in m_destroyedObjects) and the lists
    // are closed up once at the end of ProcessDestruction: destroying a level
    // of thousands of parts stays linear.
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_components;
    std::vector<std::unique_ptr<GameObject>> m_destroyedObjects;
    bool m_hasHoles = false;
    void CloseHoles();
    // The components whose class overrides each per-frame pass, creation order:
    // the frame walks these instead of every component.
    std::vector<Component*> m_fixedUpdaters;
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_lateUpdaters;
    // Enabled components not started yet, as a min-heap on creation order;
    // those queued behind the pass's position wait for the next pass, as an
    // index walk over m_components would.
    std::vector<Component*> m_startQueue;
    std::vector<Component*> m_startLater;
    std::uint64_t m_nextSerial = 0;
    std::vector<GameObject*> m_pendingObjects;
    std::vector<Component*> m_pendingComponents;

    struct SceneEntry {
        std::string name;
        std::function<void()> build;
    };
    std::map<int, SceneEntry> m_scenes;
    int m_activeScene = 0;
    std::optional<int> m_pendingScene;

    std::array<Event<>, static_cast<std::size_t>(FrameStage::Count)> m_stages;

    bool m_paused = false;
    bool m_quitRequested = false;
    bool m_shutDown = false;
};

}  // namespace engine
