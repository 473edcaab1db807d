#include "screens/MoneyTopCanvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ApplicationManager.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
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
    m_coinT = m_hardT = kIdle;
    m_currentCoin = static_cast<double>(ApplicationManager::datas().softCurrency());
    m_currentHard = static_cast<double>(ApplicationManager::datas().hardCurrency());
    InstantUpdateCoinDisplay();
    m_coinsChange = ApplicationManager::onCoinsChange.Subscribe(
        [this](std::uint64_t oldCoin, std::uint64_t newCoin) { UpdateCoinsDisplay(oldCoin, newCoin); });
    m_hardChange = ApplicationManager::onHardChange.Subscribe(
        [this](std::uint64_t oldHard, std::uint64_t newHard) { UpdateHardDisplay(oldHard, newHard); });
}

void MoneyTopCanvas::OnEnable() {
    if (ApplicationManager::isInitialized()) InstantUpdateCoinDisplay();
}

void MoneyTopCanvas::OnDisable() {
    // The counts stop with the object; forget them so the next change starts afresh.
    m_coinCount = {};
    m_hardCount = {};
    m_coinT = m_hardT = kIdle;
}

void MoneyTopCanvas::OnDestroy() {
    m_coinsChange.Reset();
    m_hardChange.Reset();
}

void MoneyTopCanvas::SetVisible(bool visible) {
    const bool stayingUp = visible && m_visible;
    m_visible = visible;
    if (auto* lerp = m_posLerp.Get()) lerp->SetPos(visible ? 1 : 0, false);
    // A bar that stays up lets its count end on the saved balance by itself;
    // otherwise the count is over and the saved balances show at once.
    if (stayingUp && (isCountingCoins() || isCountingGems())) return;
    EndCounts();
    InstantUpdateCoinDisplay();
}

void MoneyTopCanvas::InstantUpdateCoinDisplay() {
    const GameDatas& datas = ApplicationManager::datas();
    m_currentCoin = static_cast<double>(datas.softCurrency());
    m_currentHard = static_cast<double>(datas.hardCurrency());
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

void MoneyTopCanvas::UpdateCoinsDisplay(std::uint64_t oldCoin, std::uint64_t currentCoin) {
    const bool running = isCountingCoins();
    m_startCoin = static_cast<double>(oldCoin);
    // Signed: a spend is a negative change, not a wrapped unsigned one.
    m_incCoin = static_cast<double>(currentCoin) - static_cast<double>(oldCoin);
    m_timer = kGainDuration;
    m_coinT = 0.0f;
    if (m_incCoin > 0.0) {
        Particles(m_coinParticleSystem, true);
    } else {
        m_timer = kSpendDuration;
        Particles(m_coinParticleSystem, false);
    }
    if (!running && isActiveAndEnabled()) m_coinCount = StartCoroutine(CoinCount());
}

void MoneyTopCanvas::UpdateHardDisplay(std::uint64_t oldHard, std::uint64_t currentHard) {
    const bool running = isCountingGems();
    m_startHard = static_cast<double>(oldHard);
    m_incHard = static_cast<double>(currentHard) - static_cast<double>(oldHard);
    m_hardTimer = m_incHard == 1.0 ? kSingleGemDuration : kGainDuration;
    m_hardT = 0.0f;
    if (m_incHard > 0.0) {
        Particles(m_hardParticleSystem, true);
    } else {
        m_hardTimer = kSpendDuration;
        Particles(m_hardParticleSystem, false);
    }
    if (!running && isActiveAndEnabled()) m_hardCount = StartCoroutine(HardCount());
}

engine::Coroutine MoneyTopCanvas::CoinCount() {
    Loop(m_IconAutoScaleLoop, true);
    Loop(m_TextAutoScaleLoop, true);
    while (m_coinT < m_timer) {
        const std::uint64_t shown = CountValue(m_startCoin, m_incCoin, m_coinT, m_timer);
        m_currentCoin = static_cast<double>(shown);
        ShowCoin(shown);
        co_await engine::NextFrame();
        m_coinT += engine::Time::deltaTime();
    }
    m_coinT = kIdle;
    m_coinCount = {};
    ShowCoin(ApplicationManager::datas().softCurrency());
    m_currentCoin = static_cast<double>(ApplicationManager::datas().softCurrency());
    Loop(m_IconAutoScaleLoop, false);
    Loop(m_TextAutoScaleLoop, false);
    Particles(m_coinParticleSystem, false);
}

engine::Coroutine MoneyTopCanvas::HardCount() {
    Loop(m_hardIconScaleLoop, true);
    Loop(m_hardTextScaleLoop, true);
    while (m_hardT < m_hardTimer) {
        const std::uint64_t shown = CountValue(m_startHard, m_incHard, m_hardT, m_hardTimer);
        m_currentHard = static_cast<double>(shown);
        ShowHardCounted(shown);
        co_await engine::NextFrame();
        m_hardT += engine::Time::deltaTime();
    }
    m_hardT = kIdle;
    m_hardCount = {};
    ShowHardCounted(ApplicationManager::datas().hardCurrency());
    m_currentHard = static_cast<double>(ApplicationManager::datas().hardCurrency());
    Loop(m_hardIconScaleLoop, false);
    Loop(m_hardTextScaleLoop, false);
    Particles(m_hardParticleSystem, false);
}

void MoneyTopCanvas::EndCounts() {
    if (m_coinCount) {
        StopCoroutine(m_coinCount);
        m_coinCount = {};
        Loop(m_IconAutoScaleLoop, false);
        Loop(m_TextAutoScaleLoop, false);
        Particles(m_coinParticleSystem, false);
    }
    if (m_hardCount) {
        StopCoroutine(m_hardCount);
        m_hardCount = {};
        Loop(m_hardIconScaleLoop, false);
        Loop(m_hardTextScaleLoop, false);
        Particles(m_hardParticleSystem, false);
    }
    m_coinT = m_hardT = kIdle;
}

void MoneyTopCanvas::ShowCoin(std::uint64_t value) {
    if (auto* text = m_coinText.Get()) text->SetText(Engineering(value));
}

void MoneyTopCanvas::ShowHardCounted(std::uint64_t value) {
    if (auto* text = m_hardText.Get()) text->SetText(Engineering(value));
}

}  // namespace Vantor
