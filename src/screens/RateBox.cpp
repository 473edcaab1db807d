/*
 * Decides when the rating question may be asked, from flags and time stamps kept in a preferences
 * store, and hands it to an alert adapter. Show checks the rules in CanShow and calls the
 * adapter's Present; the pressed button returns through Answer to OnAnswer, which stores the flag
 * or stamp that the next CanShow reads. Initialize must bind a store first: until then the checks
 * refuse and the writes do nothing. The store-page functions are independent of that state and
 * share an opener and a list of links held in function-local statics.
 */
#include "screens/RateBox.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Links.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"
#include "services/KelvoSDK.h"

namespace Vantor {
namespace {

std::vector<std::string>& Opened() {
    static std::vector<std::string> links;
    return links;
}

std::function<void(const std::string&)>& Opener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

// Turns hours into whole seconds, the unit of the stored stamps. Rounding absorbs the inexact
// fraction of the start-up settings: 0.033333335 h gives 120.000006, so 120.
std::int64_t Hours(double hours) {
    return static_cast<std::int64_t>(std::llround(hours * 3600.0));
}

}  // namespace

// ---- adapter ----

bool RateBoxAlertAdapter::Present() {
    // A missing or failing presenter leaves m_pending false, so a later Answer is ignored.
    if (!present || !present()) return false;
    m_pending = true;
    return true;
}

RateBoxAlertAdapter::~RateBoxAlertAdapter() {
    // Clears the registration only if it is still this adapter, since another may have been
    // registered meanwhile.
    if (RateBox::Instance().alertAdapter() == this) RateBox::Instance().SetAlertAdapter(nullptr);
}

void RateBoxAlertAdapter::Answer(Button button) {
    if (!m_pending) return;
    // Lowered before the answer is passed on, so a second press of the same showing is dropped.
    m_pending = false;
    RateBox::Instance().OnAnswer(button);
}

// ---- prompt ----

RateBox& RateBox::Instance() {
    static RateBox instance;
    return instance;
}

void RateBox::Initialize(engine::Preferences& prefs) {
    m_prefs = &prefs;
    // Zero stands for "no stamp". An existing stamp is kept, so the delay runs from the first
    // launch seen and not from this one.
    if (ReadStamp(kFirstLaunchKey) == 0) {
        WriteStamp(kFirstLaunchKey, engine::WallClock::UtcSeconds());
        m_prefs->Save();
    }
}

void RateBox::Unbind(const engine::Preferences& prefs) {
    // Compares addresses, so an owner that goes away late cannot unbind a store bound after its
    // own.
    if (m_prefs == &prefs) m_prefs = nullptr;
}

// The link opener and the recorded links live outside the instance and survive this.
void RateBox::Reset() {
    m_settings = {};
    m_prefs = nullptr;
    m_adapter = nullptr;
}

void RateBox::IncrementCustomEvents() {
    if (m_prefs == nullptr) return;
    m_prefs->SetInt(kCustomEventsKey, m_prefs->GetInt(kCustomEventsKey) + 1);
    m_prefs->Save();
}

bool RateBox::CanShow() const {
    if (m_prefs == nullptr) return false;
    if (m_prefs->GetInt(kRatedKey) != 0 || m_prefs->GetInt(kDeclinedKey) != 0) return false;
    const std::int64_t now = engine::WallClock::UtcSeconds();
    // With a 120 s delay and a first launch at 1000, a call at 1119 is refused and one at 1120
    // passes. A clock set back before the stamp gives a negative difference and also refuses.
    if (now - ReadStamp(kFirstLaunchKey) < Hours(m_settings.delayAfterLaunchHours)) return false;
    const std::int64_t postponed = ReadStamp(kPostponedAtKey);
    if (postponed != 0 && now - postponed < Hours(m_settings.postponeCooldownHours)) return false;
    return m_prefs->GetInt(kCustomEventsKey) >= m_settings.minimumCustomEvents;
}

bool RateBox::Show() {
    if (m_prefs == nullptr) {
        engine::Log::Warning("RateBox - Show before Initialize: no prompt");
        return false;
    }
    if (!CanShow()) return false;
    RateBoxAlertAdapter* adapter = m_adapter;
    if (adapter == nullptr) {
        engine::Log::Warning("RateBox - no alert adapter: no prompt");
        return false;
    }
    // A question still waiting for its answer is not presented again.
    if (adapter->isPending()) return false;
    return adapter->Present();
}

void RateBox::OnAnswer(RateBoxAlertAdapter::Button button) {
    if (m_prefs == nullptr) return;
    switch (button) {
        case RateBoxAlertAdapter::Button::Positive:
            m_prefs->SetInt(kRatedKey, 1);
            break;
        case RateBoxAlertAdapter::Button::Negative:
            m_prefs->SetInt(kDeclinedKey, 1);
            break;
        case RateBoxAlertAdapter::Button::Neutral:
            // Sets no flag, only the time, so the prompt can come back after the cool-down.
            WriteStamp(kPostponedAtKey, engine::WallClock::UtcSeconds());
            break;
    }
    m_prefs->Save();
}

std::int64_t RateBox::ReadStamp(std::string_view key) const {
    if (m_prefs == nullptr) return 0;
    const std::string text = m_prefs->GetString(key);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "120x" stops at the x and counts as no stamp, as does empty
    // text.
    if (error != std::errc{} || end != text.data() + text.size()) return 0;
    return value;
}

void RateBox::WriteStamp(std::string_view key, std::int64_t seconds) {
    if (m_prefs != nullptr) m_prefs->SetString(key, std::to_string(seconds));
}

// ---- host ----

RateBoxHost::RateBoxHost(engine::Preferences& prefs, const RateBox::Settings& settings) : m_prefs(prefs) {
    RateBox::Instance().Configure(settings);
    RateBox::Instance().Initialize(prefs);
}

RateBoxHost::~RateBoxHost() {
    RateBox::Instance().Unbind(m_prefs);
}

// ---- store page ----

bool RateBox::IsWebLink(std::string_view link) {
    return !engine::LinkRefusal(link).has_value();
}

bool RateBox::OpenStorePage() {
    return OpenLink(Kelvo::KelvoSDK::Settings().storePageLink);
}

bool RateBox::OpenLink(const std::string& link) {
    if (!IsWebLink(link)) {
        engine::Log::Warning("RateBox - refused to open a link that is not http(s): \"" + link + "\"");
        return false;
    }
    // Recorded before the opener runs, so the list and the true result mean the link was accepted,
    // not that a page appeared.
    Opened().push_back(link);
    if (Opener())
        Opener()(link);
    else
        engine::OpenLink(link);  // only in a session with a window; logs why otherwise
    return true;
}

void RateBox::SetLinkOpener(std::function<void(const std::string&)> opener) {
    Opener() = std::move(opener);
}

const std::vector<std::string>& RateBox::OpenedLinks() {
    return Opened();
}

void RateBox::ClearOpenedLinks() {
    Opened().clear();
}

}  // namespace Vantor
