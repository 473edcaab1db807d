/*
 * Connects coroutine frames to the scheduler entry that runs them. A started sequence and those
 * nested in it share one entry, whose current handle moves to the child on await and back to the
 * parent when the child ends. Wait awaiters leave their condition on that same entry before
 * suspending.
 */
#include "engine/core/Coroutine.h"

#include <cassert>
#include <exception>

#include "engine/core/CoroutineScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Returning the parent's handle resumes it directly, without deepening the stack. Only a sequence
// with no parent marks the entry finished; the no-op handle then returns control to whoever
// resumed it.
std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& promise = h.promise();
    promise.finished = true;
    CoroutineEntry* entry = CoroutineScheduler::Running();
    if (promise.continuation) {
        if (entry) entry->current = promise.continuation;
        return promise.continuation;
    }
    if (entry) entry->finished = true;
    return std::noop_coroutine();
}

void Coroutine::promise_type::unhandled_exception() {
    // Rethrowing gives access to the exception's type. As nothing leaves this function, the
    // sequence goes on to its final suspend, and a parent awaiting it resumes as if it had ended
    // normally.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Timed sequence stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Timed sequence stopped by an unknown exception");
    }
}

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    // Without this test a self-move would destroy the frame it is meant to keep.
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (m_handle) m_handle.destroy();
}

std::coroutine_handle<> Coroutine::await_suspend(std::coroutine_handle<> parent) noexcept {
    CoroutineEntry* entry = CoroutineScheduler::Running();
    assert(entry && "a sequence can only be awaited from a running sequence");
    // Must be set before the child runs, since FinalAwaiter reads it to find the way back.
    m_handle.promise().continuation = parent;
    if (entry) entry->current = m_handle;
    return m_handle;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    CoroutineEntry* entry = CoroutineScheduler::Running();
    assert(entry && "wait awaited outside a running sequence");
    if (!entry) return;
    entry->wait = std::move(condition);
    entry->waitSetFrame = Time::frameCount();
    entry->waitSetInEndPass = CoroutineScheduler::InEndOfFramePass();
}

WaitAwaiter Seconds(double seconds) {
    // The deadline is fixed when this is called, not when it is awaited: at game time 10.0,
    // Seconds(0.5) stores 10.5.
    return {{WaitCondition::Kind::GameTime, Time::timeAsDouble() + seconds, {}}};
}
WaitAwaiter UnscaledSeconds(double seconds) {
    return {{WaitCondition::Kind::RealTime, Time::unscaledTimeAsDouble() + seconds, {}}};
}
WaitAwaiter NextFrame() {
    return {{WaitCondition::Kind::NextFrame, 0.0, {}}};
}
WaitAwaiter EndOfFrame() {
    return {{WaitCondition::Kind::EndOfFrame, 0.0, {}}};
}
// The predicate is stored for later calls, so whatever it captures by reference must stay valid
// while the wait is pending.
WaitAwaiter Until(std::function<bool()> predicate) {
    return {{WaitCondition::Kind::Until, 0.0, std::move(predicate)}};
}

}  // namespace engine
