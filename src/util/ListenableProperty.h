#pragma once
// A value that tells its listeners when it changes.
//
// Writing a value equal to the current one (by the type's own ==) calls no
// one; writing a different one calls every listener once with the new value.
// The callback given at construction is a listener for the property's whole
// life; it is not called by the construction. Listeners added with
// AddListener stay for as long as their token lives (engine/core/Event.h).
// Main thread only.
#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace Vantor::Utils {

template <typename T>
class ListenableProperty {
  public:
    using Callback = std::function<void(const T&)>;

    explicit ListenableProperty(T value = T{}, Callback callback = {}) : m_value(std::move(value)) {
        if (callback) m_constructed = m_onChanged.Subscribe(std::move(callback));
    }
    ListenableProperty(const ListenableProperty&) = delete;
    ListenableProperty& operator=(const ListenableProperty&) = delete;

    const T& value() const { return m_value; }
    void SetValue(T value) {
        const T old = std::exchange(m_value, std::move(value));
        if (m_value == old) return;
        if (m_onChanged.HasSubscribers()) m_onChanged.Invoke(m_value);
    }
    ListenableProperty& operator=(T value) {
        SetValue(std::move(value));
        return *this;
    }
    operator const T&() const { return m_value; }  // NOLINT: reads as its value

    [[nodiscard]] engine::Subscription AddListener(Callback callback) {
        return m_onChanged.Subscribe(std::move(callback));
    }
    static void RemoveListener(engine::Subscription& listener) { listener.Reset(); }
    // Every listener, the construction callback included.
    void RemoveAllListeners() {
        m_onChanged.Clear();
        m_constructed = {};
    }
    std::size_t listenerCount() const { return m_onChanged.SubscriberCount(); }

  private:
    engine::Event<const T&> m_onChanged;
    engine::Subscription m_constructed;
    T m_value;
};

}  // namespace Vantor::Utils
