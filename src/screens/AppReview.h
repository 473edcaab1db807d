#pragma once
// Asks the store's in-app review library (screens/InAppReview.h) for its
// review sheet. The game manager calls it, through GameManager::appReview,
// when the player wins the fourth and the tenth level outside tournaments;
// this component hooks itself there when it starts.
//
// RequestReview() returns at once and runs, unless the setting appReview is 0
// (then nothing is requested and nothing is logged):
//   log "app review request !!!!", wait 1 s, request a review flow (error:
//   log "ERROR with app review request !!!!" and stop), keep its ticket,
//   launch the flow, wait a frame, drop the ticket; then log "ERROR with app
//   review request !!!!" if the launch failed, else "app review request
//   VALIDATE !!!!".
// Its object must stay active (the sequence stops with the component).
// Main thread only.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "screens/InAppReview.h"

class AppReview : public engine::Component {
  public:
    void RequestReview();
    // True from RequestReview until the sequence ends.
    bool isRequesting() const { return m_requesting; }

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Coroutine RequestReviewCR();

    std::optional<Vantor::ReviewInfo> _playReviewInfo;
    bool m_requesting = false;
    bool m_hooked = false;  // GameManager::appReview calls this component
};
