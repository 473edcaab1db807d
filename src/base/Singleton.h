#pragma once
// The single-instance base of the game's managers: the first component of type
// T to be created registers as Instance(); a later one destroys its whole
// object. There is no lazy creation and no survival across scene loads: the
// instance is cleared when its object is destroyed, so Instance() never
// dangles. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Vantor {

template <typename T>
class Singleton : public engine::Component {
  public:
    // The registered instance, or null before the first one and after its destruction.
    static T* Instance() { return s_instance; }

    // The creation hook: registers this component, or destroys its object when
    // an instance already exists. A subclass that overrides it calls this one
    // first and stops when isInstance() is false.
    void Awake() override {
        if (s_instance != nullptr && s_instance != this) {
            engine::Runtime::Current().Destroy(&gameObject());
            return;
        }
        s_instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (s_instance == this) s_instance = nullptr;
    }

  protected:
    bool isInstance() const { return s_instance == this; }

  private:
    static inline T* s_instance = nullptr;
};

}  // namespace Vantor
