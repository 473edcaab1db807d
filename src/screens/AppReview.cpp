/*
 * Gives the game manager a callback that starts an in-app review, and runs the review as a
 * coroutine. Start claims the callback slot, OnDestroy frees it, and RequestReview checks the
 * setting and the component's state before the coroutine takes over.
 */
#include "screens/AppReview.h"

#include <string>

#include "core/ApplicationManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "flow/GameManager.h"

void AppReview::Start() {
    Vantor::GameManager* manager = Vantor::GameManager::Instance();
    // A slot that is already filled is left alone. m_hooked then stays false, so OnDestroy does
    // not clear a callback that belongs to someone else.
    if (manager == nullptr || manager->appReview) return;
    engine::Ref<AppReview> self(this);
    manager->appReview = [self] {
        if (AppReview* review = self.Get()) review->RequestReview();
    };
    m_hooked = true;
}

void AppReview::OnDisable() {
    // A sequence cut short by disabling does not reach its own reset of the flag.
    m_requesting = false;
}

void AppReview::OnDestroy() {
    if (!m_hooked) return;
    if (Vantor::GameManager* manager = Vantor::GameManager::Instance()) manager->appReview = nullptr;
    m_hooked = false;
}

void AppReview::RequestReview() {
    if (Vantor::ApplicationManager::config().game.appReview == 0) return;
    if (!isActiveAndEnabled()) {
        engine::Log::Warning("AppReview - inactive: no review requested");
        return;
    }
    StartCoroutine(RequestReviewCR());
}

engine::Coroutine AppReview::RequestReviewCR() {
    m_requesting = true;
    engine::Log::Debug("app review request !!!!");
    co_await engine::Seconds(1.0);

    std::string error;
    std::optional<Vantor::ReviewInfo> info = Vantor::InAppReview::RequestReviewFlow(&error);
    if (!info) {
        engine::Log::Error("ERROR with app review request !!!!");
        if (!error.empty()) engine::Log::Info("AppReview - " + error);
        m_requesting = false;
        co_return;
    }
    _playReviewInfo = info;
    // The outcome stays in a local across the wait and is logged after the ticket is dropped.
    const bool launched = Vantor::InAppReview::LaunchReviewFlow(*_playReviewInfo, &error);
    co_await engine::NextFrame();
    _playReviewInfo.reset();
    if (launched)
        engine::Log::Debug("app review request VALIDATE !!!!");
    else {
        engine::Log::Error("ERROR with app review request !!!!");
        engine::Log::Info("AppReview - " + error);
    }
    m_requesting = false;
}
