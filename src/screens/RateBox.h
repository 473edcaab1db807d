#pragma once
// The rating prompt: one instance for the run (RateBox::Instance()) that
// decides when the game may ask the player for a store rating, asks through
// an alert adapter (the rating popup carries one), and keeps its own memory in
// the preferences store. It is also the home of the preferences store used by
// the rating screens, and of the store-page opener.
//
// Start-up: a RateBoxHost component (below) configures it with the game's
// start-up settings and binds the preferences store for as long as the host
// lives; the main scene manager hands it the rating popup's adapter
// (SetAlertAdapter). Both forget themselves when they go, so the prompt never
// holds a store or an adapter of an earlier run.
//
// Show() presents the question when every rule holds:
//   - initialised, with an adapter that can present;
//   - the player neither rated nor declined through an earlier prompt;
//   - at least delayAfterLaunchHours since the first launch it saw;
//   - at least postponeCooldownHours since the player last postponed;
//   - at least minimumCustomEvents custom events counted.
// The adapter reports the player's answer once per shown prompt: Rate and
// Never end all later prompts, Postpone starts the cool-down.
//
// Preference keys it writes (integers, or strings for time stamps):
//   "RateBoxFirstLaunch", "RateBoxPostponedAt"  UTC seconds as decimal text
//   "RateBoxRated", "RateBoxDeclined"           1 once answered
//   "RateBoxCustomEvents"                       custom events counted
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Preferences;
}

namespace Vantor {

class RateBox;

// The component through which the prompt is drawn (on the rating popup's
// object). The popup sets `present`; the popup's buttons call Answer.
class RateBoxAlertAdapter : public engine::Component {
  public:
    enum class Button { Positive, Neutral, Negative };

    // Shows the question; answers whether it could be shown.
    std::function<bool()> present;

    // True from a successful presentation until the first answer.
    bool isPending() const { return m_pending; }
    // Hands the pressed button to the prompt; ignored when nothing is pending.
    void Answer(Button button);
    void PressNeutral() { Answer(Button::Neutral); }

    ~RateBoxAlertAdapter() override;

  private:
    friend class RateBox;
    bool Present();
    bool m_pending = false;
};

class RateBox {
  public:
    struct Settings {
        std::int32_t minimumCustomEvents = 0;
        double delayAfterLaunchHours = 0.0;
        double postponeCooldownHours = 0.0;
    };

    // The game's start-up configuration: no custom events needed, two minutes
    // after the first launch, eight hours between a "later" and the next prompt.
    static constexpr Settings kStartUpSettings{0, 0.033333335, 8.0};

    static constexpr std::string_view kFirstLaunchKey = "RateBoxFirstLaunch";
    static constexpr std::string_view kPostponedAtKey = "RateBoxPostponedAt";
    static constexpr std::string_view kRatedKey = "RateBoxRated";
    static constexpr std::string_view kDeclinedKey = "RateBoxDeclined";
    static constexpr std::string_view kCustomEventsKey = "RateBoxCustomEvents";

    static RateBox& Instance();

    void Configure(const Settings& settings) { m_settings = settings; }
    const Settings& settings() const { return m_settings; }
    // Binds the preferences store (which must outlive its use) and stamps the
    // first launch when the store has none.
    void Initialize(engine::Preferences& prefs);
    bool isInitialized() const { return m_prefs != nullptr; }
    // The bound store, or null before Initialize.
    engine::Preferences* preferences() const { return m_prefs; }
    // Forgets the store, the adapter and the settings (tests, shutdown).
    void Reset();
    // Forgets the store if it is `prefs` (its owner is going away).
    void Unbind(const engine::Preferences& prefs);

    // The adapter forgets itself here when it is destroyed.
    void SetAlertAdapter(RateBoxAlertAdapter* adapter) { m_adapter = adapter; }
    RateBoxAlertAdapter* alertAdapter() const { return m_adapter; }

    void IncrementCustomEvents();
    // Whether every rule above holds now (the adapter aside).
    bool CanShow() const;
    // Presents the question through the adapter; true when it was presented.
    bool Show();

    // ---- the store page ----
    // Opens the store page link of the services settings. Only links that the
    // engine opens (engine::OpenLink: http and https with a host) are taken;
    // anything else is refused with a warning. Every opened
    // link is also recorded (OpenedLinks).
    static bool OpenStorePage();
    static bool OpenLink(const std::string& link);
    static bool IsWebLink(std::string_view link);
    // Replaces what actually opens a link (null restores the platform's).
    // The platform's opener (engine::OpenLink) only runs in a windowed
    // session; a headless or offscreen run logs the link instead.
    static void SetLinkOpener(std::function<void(const std::string&)> opener);
    static const std::vector<std::string>& OpenedLinks();
    static void ClearOpenedLinks();

  private:
    friend class RateBoxAlertAdapter;
    void OnAnswer(RateBoxAlertAdapter::Button button);
    std::int64_t ReadStamp(std::string_view key) const;
    void WriteStamp(std::string_view key, std::int64_t seconds);

    Settings m_settings;
    engine::Preferences* m_prefs = nullptr;
    RateBoxAlertAdapter* m_adapter = nullptr;
};

// Binds the rating prompt to a preferences store for its own lifetime: the
// constructor configures the prompt and binds the store, the destructor
// unbinds it. Put it on an object that lives as long as the store is used
// (the application manager's, or the main scene's).
class RateBoxHost : public engine::Component {
  public:
    explicit RateBoxHost(engine::Preferences& prefs,
                         const RateBox::Settings& settings = RateBox::kStartUpSettings);
    ~RateBoxHost() override;

  private:
    engine::Preferences& m_prefs;
};

}  // namespace Vantor
