/*
 * Converts money between doubles, decimal text and whole nano-dollars, and keeps the running
 * impression value in that integer unit. Start binds a store and reads the value back through
 * ParseDollars; Report checks a revenue, adds it, writes the sum with DecimalText and then raises
 * the event. The KVImpressions methods share one State, which Stop resets.
 */
#include "services/KVImpressions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace Kelvo {
namespace {

constexpr NanoDollars kPerDollar = 1'000'000'000;

struct State {
    engine::Preferences* prefs = nullptr;
    NanoDollars value = 0;
};

State& Get() {
    static State state;
    return state;
}

// Stops at the largest 64-bit value, because signed overflow is undefined. Only the upper end is
// tested: Report passes no negative revenue.
NanoDollars SaturatingAdd(NanoDollars a, NanoDollars b) {
    if (b > 0 && a > std::numeric_limits<NanoDollars>::max() - b)
        return std::numeric_limits<NanoDollars>::max();
    return a + b;
}

}  // namespace

NanoDollars ToNanoDollars(double dollars) {
    if (std::isnan(dollars)) return 0;
    // Just inside the 64-bit range, so the conversion below is defined.
    constexpr double kLimit = 9.2e18;
    // An infinity is clamped to the limit as well; NaN had to be caught above because clamping
    // can't bring it into range.
    const double scaled = std::clamp(dollars * static_cast<double>(kPerDollar), -kLimit, kLimit);
    return static_cast<NanoDollars>(std::llround(scaled));
}

double ToDollars(NanoDollars amount) {
    // Whole and fraction apart, so amounts above 2^53 nano-dollars keep their cents.
    return static_cast<double>(amount / kPerDollar) +
           static_cast<double>(amount % kPerDollar) / static_cast<double>(kPerDollar);
}

std::string DecimalText(NanoDollars amount) {
    std::string text;
    // Negated as unsigned, because the most negative 64-bit value has no positive signed
    // counterpart.
    std::uint64_t magnitude =
        amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    if (amount < 0) text = "-";
    const std::uint64_t per = static_cast<std::uint64_t>(kPerDollar);
    text += std::to_string(magnitude / per);
    std::uint64_t fraction = magnitude % per;
    if (fraction == 0) return text;
    std::string digits = std::to_string(fraction);
    // Leading zeros restore the place value: 4000000 nano-dollars is padded to "004000000", then
    // trimmed and returned as "0.004".
    digits.insert(0, 9 - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return text + "." + digits;
}

NanoDollars ThresholdNanoDollars(float dollars) {
    if (!std::isfinite(dollars)) return ToNanoDollars(static_cast<double>(dollars));
    char text[64];
    // to_chars gives the shortest text that reads back as the same float, so 0.1f becomes "0.1"
    // and yields 100000000. The plain cast, kept as the fallback, would yield 100000001.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, dollars);
    double decimal = static_cast<double>(dollars);
    if (ec == std::errc{}) std::from_chars(text, end, decimal);
    return ToNanoDollars(decimal);
}

std::optional<NanoDollars> ParseDollars(std::string_view text) {
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so the end test is what refuses
    // "12abc".
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (!std::isfinite(value) || value < 0.0 || value > KVImpressions::kMaxStoredDollars) return std::nullopt;
    return ToNanoDollars(value);
}

void KVImpressions::Start(engine::Preferences& prefs) {
    State& state = Get();
    // Reset before the store is read, so anything counted before Start is dropped, not added to
    // the stored sum.
    state = State{};
    state.prefs = &prefs;
    if (!prefs.HasKey(kCumulativeValueKey)) return;
    const std::string stored = prefs.GetString(kCumulativeValueKey);
    if (auto value = ParseDollars(stored)) {
        state.value = *value;
    } else {
        engine::Log::Warning("KVImpressions - stored impression value \"" + stored +
                             "\" is not a usable amount; counting from 0");
    }
}

void KVImpressions::Stop() {
    Get() = State{};
}

bool KVImpressions::Report(const AdInfo& ad) {
    if (!std::isfinite(ad.Revenue) || ad.Revenue < 0.0 || ad.Revenue > kMaxImpressionRevenue) {
        engine::Log::Warning("KVImpressions - impression of " + ad.NetworkName + " / " + ad.Placement +
                             " has an unusable revenue; ignored");
        return false;
    }
    State& state = Get();
    PaidImpression impression{ad, ToNanoDollars(ad.Revenue), 0};
    state.value = SaturatingAdd(state.value, impression.revenue);
    impression.cumulativeValue = state.value;
    if (state.prefs) {
        state.prefs->SetString(kCumulativeValueKey, DecimalText(state.value));
        state.prefs->Save();
    }
    // Raised after the sum is updated and written, so subscribers that call cumulativeValue() see
    // this impression included.
    Callbacks::OnAdRevenuePaid.Invoke(impression);
    return true;
}

NanoDollars KVImpressions::cumulativeValue() {
    return Get().value;
}

}  // namespace Kelvo
