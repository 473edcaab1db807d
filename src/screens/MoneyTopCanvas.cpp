/*
 * Keeps the coin and gem amounts in the money bar in step with the saved balances. A balance event
 * fills that currency's Count record and, when none is running, starts a CountUp coroutine that
 * rewrites the text frame by frame from the elapsed time. A running coroutine reads the same
 * record, so a new event restarts the count in place rather than adding a second coroutine. A
 * count that runs out ends on the saved balance, read afresh, and hiding the bar stops the counts
 * and shows the saved balances at once.
 */
#include "screens/MoneyTopCanvas.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/ApplicationManager.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "util/AutoScaleLoop.h"
#include "util/NumberHelpers.h"
#include "util/RectTransformPositionsLerp.h"
#include "util/ShakeRectTfm.h"

namespace Vantor {
namespace {

std::string Engineering(std::uint64_t value) {
    return Helpers::MathHelper::ConvertToEngineeringNotation(value, 3, 3);
}

// The value shown part way through a count: truncated, never below zero.
std::uint64_t CountValue(double start, double change, float t, float duration) {
    // Linear from start to start + change: 100 gaining 25 gives 112.5 at half the duration, shown
    // as 112. The zero check comes before the cast, because converting a negative double to an
    // unsigned integer is undefined.
    const double value = start + (static_cast<double>(t) / static_cast<double>(duration)) * change;
    return value <= 0.0 ? 0u : static_cast<std::uint64_t>(std::floor(value));
}

void Loop(const engine::Ref<Utils::AutoScaleLoop>& loop, bool on) {
    if (auto* l = loop.Get()) {
        if (on)
            l->StartLoop();
        else
            l->StopLoop();
    }
}

void Particles(const engine::Ref<engine::ParticleSystem>& system, bool on) {
    if (auto* s = system.Get()) {
        if (on)
            s->Play();
        else
            s->Stop();
    }
}

}  // namespace

void MoneyTopCanvas::Start() {
    m_counts[kCoin].t = m_counts[kGem].t = kIdle;
    InstantUpdateCoinDisplay();
    m_coinsChange = ApplicationManager::onCoinsChange.Subscribe(
        [this](std::uint64_t oldCoin, std::uint64_t newCoin) { UpdateCoinsDisplay(oldCoin, newCoin); });
    m_hardChange = ApplicationManager::onHardChange.Subscribe(
        [this](std::uint64_t oldHard, std::uint64_t newHard) { UpdateHardDisplay(oldHard, newHard); });
}

void MoneyTopCanvas::OnEnable() {
    // The object can be enabled before the application manager is initialised, and then no balance
    // is read here.
    if (ApplicationManager::isInitialized()) InstantUpdateCoinDisplay();
}

void MoneyTopCanvas::OnDisable() {
    // The counts stop with the object; forget them so the next change starts afresh.
    for (Count& count : m_counts) {
        count.handle = {};
        count.t = kIdle;
        count.wait = 0.0f;
    }
}

void MoneyTopCanvas::OnDestroy() {
    m_coinsChange.Reset();
    m_hardChange.Reset();
}

void MoneyTopCanvas::SetVisible(bool visible) {
    // Worked out before m_visible is overwritten, so it tells a bar that was already up from one
    // just being shown.
    const bool stayingUp = visible && m_visible;
    m_visible = visible;
    if (auto* lerp = m_posLerp.Get()) lerp->SetPos(visible ? 1 : 0, false);
    // A bar that stays up lets its count end on the saved balance by itself;
    // otherwise the count is over and the saved balances show at once.
    if (stayingUp && (isCountingCoins() || isCountingGems())) return;
    // EndCounts leaves the texts as they stand, so the saved balances have to be written after it.
    EndCounts();
    InstantUpdateCoinDisplay();
}

void MoneyTopCanvas::InstantUpdateCoinDisplay() {
    const GameDatas& datas = ApplicationManager::datas();
    m_counts[kCoin].shown = static_cast<double>(datas.softCurrency());
    m_counts[kGem].shown = static_cast<double>(datas.hardCurrency());
    if (auto* text = m_coinText.Get()) text->SetText(Engineering(datas.softCurrency()));
    if (auto* text = m_hardText.Get()) text->SetText(" " + std::to_string(datas.hardCurrency()));
}

void MoneyTopCanvas::SetStarVisible(bool visible) {
    m_starVisible = visible;
    if (auto* lerp = m_starPosLerp.Get()) lerp->SetPos(visible ? 1 : 0, false);
}

void MoneyTopCanvas::ShakeCoinDisplay() {
    if (auto* shake = m_coinShakeTfm.Get()) shake->Shake();
}

void MoneyTopCanvas::ShakeGemDisplay() {
    if (auto* shake = m_gemShakeTfm.Get()) shake->Shake();
}

glm::vec2 MoneyTopCanvas::CoinCounterPosition() const {
    engine::Component* icon = m_IconAutoScaleLoop.Get();
    engine::Component* counter = icon != nullptr ? icon : m_coinText.Get();
    if (counter == nullptr) return {0.0f, 0.0f};
    // The midpoint of the corners is the visual centre whatever the pivot: corners (0, -58) and
    // (116, 58) give (58, 0), which is then converted to canvas space.
    const engine::RectLayout layout = engine::RectTransform::Of(counter->gameObject()).layout();
    return layout.ToCanvas((layout.localMin() + layout.localMax()) * 0.5f);
}

void MoneyTopCanvas::DeferNextCoinGain(float seconds) {
    // The wait stays until the next coin change takes it or EndCounts clears it, so set it after a
    // SetVisible call that ends the counts. A negative time counts as zero.
    m_nextCoinWait = seconds > 0.0f ? seconds : 0.0f;
}

void MoneyTopCanvas::UpdateCoinsDisplay(std::uint64_t oldCoin, std::uint64_t currentCoin) {
    UpdateDisplay(kCoin, oldCoin, currentCoin);
}

void MoneyTopCanvas::UpdateHardDisplay(std::uint64_t oldHard, std::uint64_t currentHard) {
    UpdateDisplay(kGem, oldHard, currentHard);
}

MoneyTopCanvas::Block MoneyTopCanvas::BlockOf(Currency currency) const {
    if (currency == kCoin)
        return {m_coinText, m_IconAutoScaleLoop, m_TextAutoScaleLoop, m_coinParticleSystem};
    return {m_hardText, m_hardIconScaleLoop, m_hardTextScaleLoop, m_hardParticleSystem};
}

std::uint64_t MoneyTopCanvas::Saved(Currency currency) {
    const GameDatas& datas = ApplicationManager::datas();
    return currency == kCoin ? datas.softCurrency() : datas.hardCurrency();
}

void MoneyTopCanvas::UpdateDisplay(Currency currency, std::uint64_t oldValue, std::uint64_t currentValue) {
    Count& count = m_counts[currency];
    const bool running = static_cast<bool>(count.handle);
    count.start = static_cast<double>(oldValue);
    // Signed: a spend is a negative change, not a wrapped unsigned one.
    count.change = static_cast<double>(currentValue) - static_cast<double>(oldValue);
    count.t = 0.0f;
    // Taking the wait also clears it, so it delays one coin change and not the ones after it. Gems
    // are never delayed.
    count.wait = currency == kCoin ? std::exchange(m_nextCoinWait, 0.0f) : 0.0f;
    const bool gain = count.change > 0.0;
    if (!gain)
        count.duration = kSpendDuration;
    else if (currency == kGem && count.change == 1.0)
        count.duration = kSingleGemDuration;
    else
        count.duration = kGainDuration;
    // A deferred gain gets its shower from CountUp once the wait is over. A spend stops a shower
    // left running by an earlier gain.
    Particles(BlockOf(currency).particles, gain && count.wait <= 0.0f);
    if (!running && isActiveAndEnabled()) count.handle = StartCoroutine(CountUp(currency));
}

engine::Coroutine MoneyTopCanvas::CountUp(Currency currency) {
    const Block block = BlockOf(currency);
    // This has to be a reference, since UpdateDisplay changes the record while the coroutine is
    // suspended.
    Count& count = m_counts[currency];
    Loop(block.iconLoop, true);
    Loop(block.textLoop, true);
    while (count.t < count.duration) {
        const std::uint64_t shown = CountValue(count.start, count.change, count.t, count.duration);
        count.shown = static_cast<double>(shown);
        if (auto* text = block.text.Get()) text->SetText(Engineering(shown));
        co_await engine::NextFrame();
        if (count.wait > 0.0f) {
            // A deferred gain holds the old balance, then counts with its shower.
            count.wait -= engine::Time::deltaTime();
            if (count.wait <= 0.0f) Particles(block.particles, count.change > 0.0);
            // Skipping the step below keeps t at 0 during the wait, so CountValue goes on
            // returning the start value.
            continue;
        }
        count.t += engine::Time::deltaTime();
    }
    count.t = kIdle;
    count.handle = {};
    // The loop ends without drawing the exact final value, and large amounts may be rounded as
    // doubles, so the last text comes from the saved integer.
    const std::uint64_t saved = Saved(currency);
    if (auto* text = block.text.Get()) text->SetText(Engineering(saved));
    count.shown = static_cast<double>(saved);
    Settle(currency);
}

void MoneyTopCanvas::Settle(Currency currency) {
    const Block block = BlockOf(currency);
    Loop(block.iconLoop, false);
    Loop(block.textLoop, false);
    Particles(block.particles, false);
}

void MoneyTopCanvas::EndCounts() {
    m_nextCoinWait = 0.0f;
    for (Currency currency : {kCoin, kGem}) {
        Count& count = m_counts[currency];
        count.wait = 0.0f;
        if (count.handle) {
            StopCoroutine(count.handle);
            count.handle = {};
            // A stopped coroutine never reaches its own closing steps, so the pulses and the
            // shower are ended here.
            Settle(currency);
        }
        count.t = kIdle;
    }
}

}  // namespace Vantor
