/*
 * Keeps the first touch for one frame at a time: a frame without fingers clears it.
 */
#include "match/TouchManager.h"

namespace Vantor {

void TouchManager::Start() {
    m_backgroundMask.tag = kBackgroundTag;
    m_backgroundMask.includeTriggers = true;
}

void TouchManager::Update() {
    if (engine::Input::touchCount() > 0)
        m_lastTouch = engine::Input::GetTouch(0);
    else
        m_lastTouch.reset();
}

}  // namespace Vantor
