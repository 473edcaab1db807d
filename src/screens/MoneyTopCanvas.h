#pragma once
// The money bar across the top of the screen: the player's coins and gems.
//
// It never changes a balance: it listens to the application manager's
// currency notices and animates each change in the same place. On a coin
// change the number counts linearly from the old to the new balance, over
// 1.75 s with a coin shower and pulsing for a gain, over 1 s without
// particles for a spend (the change is signed: a spend counts down, it never
// wraps), and always ends on the saved balance. A change while a count runs
// restarts that count from the new change's old balance. Gems count the same
// way (a gain of exactly one over 0.5 s). Numbers show in engineering
// notation with 3 significant digits and at most 3 decimals ("1.35K").
//
// The bar slides in (Visible true) and out through its position lerp. Hiding
// it, or showing it when it was hidden, ends any running count and shows the
// saved balances at once, so the bar never shows a stale number after it
// comes back; showing a bar that is already up leaves a running count to end
// by itself (no jump forward and back).
//
// A reward that flies into the counter first asks for its gain to wait
// (DeferNextCoinGain): the next coin change then shows the old balance for
// that long before it counts, so the number rolls up as the coins land.
//
// Editor fields are set by the builder (screens/MenuScreens.h) before the
// component first runs; it subscribes to the notices at its start and ends
// the subscriptions when destroyed. Main thread only.
#include <cstddef>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/AUITopCanvas.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine

namespace Vantor::Utils {
class AutoScaleLoop;
class RectTransformPositionsLerp;
class ShakeRectTfm;
}  // namespace Vantor::Utils

namespace Vantor {

class MoneyTopCanvas : public UI::AUITopCanvas {
  public:
    static constexpr float kGainDuration = 1.75f;
    static constexpr float kSpendDuration = 1.0f;
    static constexpr float kSingleGemDuration = 0.5f;
    static constexpr float kIdle = 99.0f;

    // ---- editor fields ----
    engine::Ref<engine::Text> m_coinText;
    engine::Ref<engine::Text> m_hardText;
    engine::Ref<Utils::RectTransformPositionsLerp> m_posLerp;
    engine::Ref<Utils::RectTransformPositionsLerp> m_starPosLerp;
    engine::Ref<Utils::AutoScaleLoop> m_IconAutoScaleLoop;
    engine::Ref<Utils::AutoScaleLoop> m_TextAutoScaleLoop;
    engine::Ref<engine::ParticleSystem> m_coinParticleSystem;
    engine::Ref<Utils::AutoScaleLoop> m_hardIconScaleLoop;
    engine::Ref<Utils::AutoScaleLoop> m_hardTextScaleLoop;
    engine::Ref<engine::ParticleSystem> m_hardParticleSystem;
    engine::Ref<Utils::ShakeRectTfm> m_coinShakeTfm;
    engine::Ref<Utils::ShakeRectTfm> m_gemShakeTfm;

    bool Visible() const override { return m_visible; }
    // Slides the bar in (true) or out; see the header comment for the counts.
    void SetVisible(bool visible) override;

    // Coin text: the saved soft currency in engineering notation (3, 3); gem
    // text: a space and the saved hard currency in plain digits.
    void InstantUpdateCoinDisplay();

    bool StarVisible() const { return m_starVisible; }
    void SetStarVisible(bool visible);

    // Subscribed to ApplicationManager::onCoinsChange / onHardChange.
    void UpdateCoinsDisplay(std::uint64_t oldCoin, std::uint64_t currentCoin);
    void UpdateHardDisplay(std::uint64_t oldHard, std::uint64_t currentHard);

    void ShakeCoinDisplay();
    void ShakeGemDisplay();

    // The centre of the coin counter's icon in canvas units (the point rewards
    // fly to), where the bar is now; the coin text's centre without an icon.
    glm::vec2 CoinCounterPosition() const;
    // The next coin change waits `seconds` (showing the old balance, no shower)
    // before its count starts; used up by that change, forgotten when the bar
    // is hidden.
    void DeferNextCoinGain(float seconds);

    // ---- state, for the screens and tests that follow a count ----
    // The coin value last shown.
    double currentCoin() const { return m_counts[kCoin].shown; }
    double currentHard() const { return m_counts[kGem].shown; }
    // Seconds into the running coin / gem count (kIdle when none runs).
    float coinT() const { return m_counts[kCoin].t; }
    float hardT() const { return m_counts[kGem].t; }
    // Duration of the running coin count.
    float coinDuration() const { return m_counts[kCoin].duration; }
    float hardDuration() const { return m_counts[kGem].duration; }
    bool isCountingCoins() const { return static_cast<bool>(m_counts[kCoin].handle); }
    bool isCountingGems() const { return static_cast<bool>(m_counts[kGem].handle); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // The two currencies count alike, each with its own state: a gem count
    // must not stretch or cut a running coin count.
    enum Currency : std::size_t { kCoin, kGem };
    struct Count {
        double start = 0.0, change = 0.0, shown = 0.0;
        float duration = kGainDuration;
        float t = kIdle;
        float wait = 0.0f;  // seconds left before the count moves
        engine::CoroutineHandle handle;
    };
    // The pieces of one currency's block.
    struct Block {
        const engine::Ref<engine::Text>& text;
        const engine::Ref<Utils::AutoScaleLoop>& iconLoop;
        const engine::Ref<Utils::AutoScaleLoop>& textLoop;
        const engine::Ref<engine::ParticleSystem>& particles;
    };

    Block BlockOf(Currency currency) const;
    static std::uint64_t Saved(Currency currency);
    void UpdateDisplay(Currency currency, std::uint64_t oldValue, std::uint64_t currentValue);
    engine::Coroutine CountUp(Currency currency);
    // Stops the count's pulsing and particles.
    void Settle(Currency currency);
    void EndCounts();

    Count m_counts[2];
    float m_nextCoinWait = 0.0f;
    bool m_starVisible = false;

    engine::Subscription m_coinsChange;
    engine::Subscription m_hardChange;
};

}  // namespace Vantor
