#pragma once
// Where the configuration reads its remote values from. The publisher layer
// serves one (Kelvo::KVRemoteConfig::Source()); the configuration only knows
// this interface, so it sits below that layer. Main thread only; the source
// must outlive every configuration registered with it.
#include <cstdint>
#include <string_view>

#include "engine/core/Event.h"

namespace Vantor {

class RemoteValueSource {
  public:
    virtual ~RemoteValueSource() = default;

    // The value of a key, rounded to an integer (0 for an unknown key).
    virtual std::int32_t GetIntValue(std::string_view key) const = 0;
    // Raised once the values are fixed (argument: always true here).
    virtual engine::Event<bool>& OnInitialized() const = 0;
    // The engine-level "remote settings updated" notice, raised right after it.
    virtual engine::Event<>& OnEngineRemoteSettingsUpdated() const = 0;
};

}  // namespace Vantor
