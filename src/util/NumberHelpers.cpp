#include "util/NumberHelpers.h"

#include <algorithm>
#include <charconv>

#include "core/ApplicationManager.h"
#include "engine/platform/Culture.h"

namespace Vantor::Helpers {

const engine::Culture& CurrentNumberCulture() {
    static const engine::Culture invariant = engine::Culture::Invariant();
    return ApplicationManager::isInitialized() ? ApplicationManager::currentCulture() : invariant;
}

std::string MathHelper::ConvertToEngineeringNotation(std::uint64_t value, int significantNumbers,
                                                     int decimalCount) {
    return ConvertToEngineeringNotation(value, significantNumbers, decimalCount, CurrentNumberCulture());
}

std::string MathHelper::ConvertToEngineeringNotation(std::uint64_t value, int significantNumbers,
                                                     int decimalCount, const engine::Culture& culture) {
    // Every culture writes ASCII digits and an unsigned amount has no sign, so
    // the plain decimal digits are the culture's ungrouped integer form.
    const std::string digits = std::to_string(value);
    const int length = static_cast<int>(digits.size());
    if (length <= significantNumbers) return digits;

    // Digits of the leading thousand-group: 1 to 3.
    const int lead = length % 3 == 0 ? 3 : length % 3;
    std::string kept = digits.substr(0, static_cast<std::size_t>(lead));
    const int fraction = std::min(significantNumbers - lead, decimalCount);
    if (fraction > 0)
        kept += "." + digits.substr(static_cast<std::size_t>(lead), static_cast<std::size_t>(fraction));

    // Read back as a float and written in its shortest form, so "1.00" reads
    // "1" and "1.50" reads "1.5", with the culture's decimal separator.
    float number = 0.0f;
    std::from_chars(kept.data(), kept.data() + kept.size(), number);
    const std::size_t group = static_cast<std::size_t>((length - 1) / 3);
    return culture.FormatShortest(number) + std::string(EndLetters[std::min(group, EndLetters.size() - 1)]);
}

float MathHelper::MapBetween(float value, float valueMin, float valueMax, float resultMin, float resultMax) {
    return (value - valueMax) * ((resultMax - resultMin) / (valueMax - valueMin)) + resultMax;
}

std::uint64_t MathHelper::Fibonnaci(int lv) {
    if (lv <= 0) return 1;
    std::uint64_t previous = 0, current = 1;
    for (int i = 1; i < lv; ++i) {
        const std::uint64_t next = previous + current;
        previous = current;
        current = next;
    }
    return current;
}

}  // namespace Vantor::Helpers
