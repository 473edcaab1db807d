#pragma once
// Runs the started sequences of all components. Owned by the Runtime, which
// calls RunFramePass after the frame hooks and RunEndOfFramePass after
// drawing. Entries are resumed in the order they were started.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;

struct CoroutineEntry {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Coroutine::Handle root;
    std::coroutine_handle<> current;  // innermost running frame (nested sequences)
    WaitCondition wait;
    std::uint64_t waitSetFrame = 0;  // a wait never completes in the pass that set it
    bool waitSetInEndPass = false;
    bool finished = false;
    bool stopRequested = false;
};

class CoroutineScheduler {
  public:
    ~CoroutineScheduler();

    CoroutineHandle Start(Component* owner, Coroutine coroutine);
    void Stop(CoroutineHandle handle);
    void StopAll(const Component* owner);
    std::size_t RunningCount(const Component* owner) const;

    void RunFramePass();
    void RunEndOfFramePass();

    // The entry being resumed right now (awaitables record their wait on it).
    static CoroutineEntry* Running();
    static bool InEndOfFramePass();

  private:
    void Resume(CoroutineEntry& entry);
    bool Due(const CoroutineEntry& entry, bool endOfFrame) const;
    void Sweep();
    void DestroyEntry(CoroutineEntry& entry);

    std::vector<std::unique_ptr<CoroutineEntry>> m_entries;
    std::uint64_t m_nextId = 1;
    int m_passDepth = 0;
    std::vector<CoroutineEntry*> m_running;  // resume stack (sequences may start sequences)
};

}  // namespace engine
