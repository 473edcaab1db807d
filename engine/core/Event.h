#pragma once
// Multicast callbacks.
//
// Event<Args...>::Subscribe returns a Subscription token; the handler stays
// registered for as long as the token lives, so a component that keeps its
// tokens as members is never called after it is destroyed. Invoking is safe
// while handlers subscribe or unsubscribe: handlers added during a call are
// not called by it, handlers removed during a call are skipped if not yet
// reached. Main thread only.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Move-only token that ends one subscription when reset or destroyed.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            m_cancel = std::exchange(other.m_cancel, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (m_cancel) std::exchange(m_cancel, nullptr)();
    }
    bool active() const { return static_cast<bool>(m_cancel); }

  private:
    std::function<void()> m_cancel;
};

template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() : m_state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{std::move(handler), true});
        m_state->entries.push_back(entry);
        std::weak_ptr<State> weakState = m_state;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakState, weakEntry] {
            auto entryPtr = weakEntry.lock();
            if (!entryPtr) return;
            entryPtr->alive = false;
            if (auto state = weakState.lock()) std::erase(state->entries, entryPtr);
        });
    }

    // Calls every live handler in subscription order.
    void Invoke(Args... args) {
        auto snapshot = m_state->entries;
        for (const auto& entry : snapshot)
            if (entry->alive) entry->handler(args...);
    }

    // One-shot lists: call every handler, then drop them all (handlers added
    // while firing survive for the next call).
    void InvokeOnce(Args... args) {
        auto snapshot = std::exchange(m_state->entries, {});
        for (const auto& entry : snapshot) {
            if (!entry->alive) continue;
            entry->alive = false;
            entry->handler(args...);
        }
    }

    bool HasSubscribers() const { return !m_state->entries.empty(); }
    std::size_t SubscriberCount() const { return m_state->entries.size(); }

    void Clear() {
        for (const auto& entry : m_state->entries) entry->alive = false;
        m_state->entries.clear();
    }

  private:
    struct Entry {
        Handler handler;
        bool alive;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> m_state;
};

}  // namespace engine
