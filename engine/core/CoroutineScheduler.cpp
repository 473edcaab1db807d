/*
 * Drives coroutine sequences by resuming the ones whose wait has ended. Start runs a sequence at
 * once up to its first wait; after that the two passes ask Due and call Resume. Stopping a
 * sequence that is on the resume stack only marks it, and its frame is destroyed once it suspends.
 * Emptied entries leave the list in Sweep, which is held back while a pass walks that list.
 */
#include "engine/core/CoroutineScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {
namespace {
CoroutineScheduler* g_active = nullptr;  // the scheduler resuming right now
bool g_inEndPass = false;
}  // namespace

CoroutineScheduler::~CoroutineScheduler() {
    for (auto& entry : m_entries) DestroyEntry(*entry);
}

CoroutineEntry* CoroutineScheduler::Running() {
    if (!g_active || g_active->m_running.empty()) return nullptr;
    return g_active->m_running.back();
}

bool CoroutineScheduler::InEndOfFramePass() {
    return g_inEndPass;
}

CoroutineHandle CoroutineScheduler::Start(Component* owner, Coroutine coroutine) {
    auto entry = std::make_unique<CoroutineEntry>();
    entry->id = m_nextId++;
    entry->owner = owner;
    entry->root = coroutine.Release();
    entry->current = entry->root;
    if (!entry->root) return {};
    CoroutineEntry& ref = *entry;
    m_entries.push_back(std::move(entry));
    Resume(ref);  // runs synchronously up to its first wait
    // The id is copied before Sweep, which frees the entry if the sequence has already ended.
    const CoroutineHandle handle{ref.id};
    if (m_passDepth == 0) Sweep();
    return handle;
}

void CoroutineScheduler::Resume(CoroutineEntry& entry) {
    if (entry.finished || entry.stopRequested || !entry.current) return;
    // Kept and put back because a running sequence may start another, which nests a Resume inside
    // this one.
    CoroutineScheduler* previous = g_active;
    g_active = this;
    m_running.push_back(&entry);
    entry.current.resume();
    m_running.pop_back();
    g_active = previous;
    // A sequence stopped while it ran is destroyed now that it is suspended.
    if (entry.stopRequested || entry.finished) DestroyEntry(entry);
}

void CoroutineScheduler::DestroyEntry(CoroutineEntry& entry) {
    entry.stopRequested = true;
    // A frame must not be destroyed while it executes, so only the flag is set and Resume calls
    // back here after popping the entry.
    if (std::ranges::find(m_running, &entry) != m_running.end()) return;  // still on the stack
    if (entry.root) {
        // Destroying the root frame destroys any nested sequence it is awaiting.
        std::exchange(entry.root, {}).destroy();
    }
    entry.current = {};
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
    for (auto& entry : m_entries)
        if (entry->id == handle.id) DestroyEntry(*entry);
    if (m_passDepth == 0) Sweep();
}

void CoroutineScheduler::StopAll(const Component* owner) {
    for (auto& entry : m_entries)
        if (entry->owner == owner) DestroyEntry(*entry);
    if (m_passDepth == 0) Sweep();
}

std::size_t CoroutineScheduler::RunningCount(const Component* owner) const {
    return static_cast<std::size_t>(std::ranges::count_if(m_entries, [owner](const auto& e) {
        return e->owner == owner && !e->stopRequested && !e->finished;
    }));
}

bool CoroutineScheduler::Due(const CoroutineEntry& entry, bool endOfFrame) const {
    const WaitCondition& wait = entry.wait;
    // An end-of-frame wait set in frame 10 before the end pass completes in that pass; one set
    // inside the pass completes in frame 11.
    if (wait.kind == WaitCondition::Kind::EndOfFrame)
        return endOfFrame && (entry.waitSetFrame < Time::frameCount() || !entry.waitSetInEndPass);
    // The other waits end only in the frame pass, at the earliest one frame after they were set.
    if (endOfFrame || entry.waitSetFrame >= Time::frameCount()) return false;
    switch (wait.kind) {
        case WaitCondition::Kind::NextFrame:
            return true;
        case WaitCondition::Kind::GameTime:
            return Time::timeAsDouble() >= wait.deadline;
        case WaitCondition::Kind::RealTime:
            return Time::unscaledTimeAsDouble() >= wait.deadline;
        case WaitCondition::Kind::Until:
            // An empty predicate counts as met.
            return !wait.predicate || wait.predicate();
        case WaitCondition::Kind::EndOfFrame:
            break;
    }
    return false;
}

void CoroutineScheduler::RunFramePass() {
    ++m_passDepth;
    // Entries started during the pass are not resumed by it (their wait was set this frame).
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // The reference survives growth of the list, since entries are held by pointer.
        CoroutineEntry& entry = *m_entries[i];
        if (!entry.stopRequested && !entry.finished && Due(entry, false)) Resume(entry);
    }
    --m_passDepth;
    if (m_passDepth == 0) Sweep();
}

void CoroutineScheduler::RunEndOfFramePass() {
    ++m_passDepth;
    g_inEndPass = true;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        CoroutineEntry& entry = *m_entries[i];
        if (!entry.stopRequested && !entry.finished && Due(entry, true)) Resume(entry);
    }
    g_inEndPass = false;
    --m_passDepth;
    if (m_passDepth == 0) Sweep();
}

void CoroutineScheduler::Sweep() {
    std::erase_if(m_entries, [](const std::unique_ptr<CoroutineEntry>& e) {
        // A stopped entry that is still running keeps its root, so it stays until Resume has
        // destroyed the frame.
        return (e->stopRequested || e->finished) && !e->root;
    });
}

}  // namespace engine
