#pragma once
// Timed sequences as C++20 coroutines.
//
// A member function returning engine::Coroutine is started with
// Component::StartCoroutine(Fn()); it runs at once up to its first co_await,
// then the runtime resumes it on later frames:
//   co_await engine::Seconds(t);          // game time (scaled), at least one frame
//   co_await engine::UnscaledSeconds(t);  // real time, unaffected by the time scale
//   co_await engine::NextFrame();         // the next frame's sequence pass
//   co_await engine::EndOfFrame();        // the end of this frame, after drawing
//   co_await engine::Until(pred);         // the first frame pass where pred() is true
//   co_await OtherSequence();             // runs another sequence to its end
// Sequences resume after the frame hooks (Update) and before the late hooks.
// A sequence stops (its frame is destroyed, locals included) when its component
// is disabled or destroyed, or on StopCoroutine / StopAllCoroutines.
// Main thread only.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class CoroutineScheduler;
struct CoroutineEntry;

class Coroutine {
  public:
    struct promise_type {
        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::coroutine_handle<> continuation;  // the sequence awaiting this one, if nested
        bool finished = false;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine(Coroutine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    // Awaiting a sequence from another runs it nested, inside the same entry.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}

    // Hands the frame over to the scheduler (used by StartCoroutine).
    Handle Release() { return std::exchange(m_handle, {}); }

  private:
    explicit Coroutine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

// What a suspended sequence waits for.
struct WaitCondition {
    enum class Kind { NextFrame, GameTime, RealTime, EndOfFrame, Until };
    Kind kind = Kind::NextFrame;
    double deadline = 0.0;            // GameTime / RealTime
    std::function<bool()> predicate;  // Until
};

// Awaitable that stores its condition on the running entry and suspends.
struct WaitAwaiter {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
};

WaitAwaiter Seconds(double seconds);
WaitAwaiter UnscaledSeconds(double seconds);
WaitAwaiter NextFrame();
WaitAwaiter EndOfFrame();
WaitAwaiter Until(std::function<bool()> predicate);

// Identifies one started sequence; stale handles are ignored by StopCoroutine.
struct CoroutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
