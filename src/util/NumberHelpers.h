#pragma once
// Number helpers shared by the screens.
//
// ConvertToEngineeringNotation turns a coin amount into the short text the
// money bar and the reward popups show: at most `significantNumbers` digits
// followed by a magnitude suffix ("K" thousands, "M" millions, "B", "T",
// "Qa", "Qi", ...). Digits past the kept ones are dropped, never rounded, so
// 1999 reads "1.99K" and the display never claims more than the balance.
// Trailing zeros vanish ("1K", not "1.00K") and the decimal separator is the
// culture's ("1,5K" in French). Amounts with no more digits than
// `significantNumbers` are written in full, without group separators.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Culture;
}

namespace Vantor::Helpers {

// The application's number culture, or the invariant culture when no
// application manager runs (tools and tests).
const engine::Culture& CurrentNumberCulture();

class MathHelper {
  public:
    // Suffix by the number of whole thousand-groups above the first. A 64-bit
    // amount has at most 20 digits, so only the first seven are ever used.
    static constexpr std::array<std::string_view, 14> EndLetters = {"",   "K",  "M",  "B",  "T",  "Qa", "Qi",
                                                                    "Sx", "Sp", "Oc", "No", "Dc", "Un", "Du"};

    // In the application's number culture (the invariant culture when no
    // application manager runs). The money bar passes (3, 3).
    static std::string ConvertToEngineeringNotation(std::uint64_t value, int significantNumbers,
                                                    int decimalCount);
    static std::string ConvertToEngineeringNotation(std::uint64_t value, int significantNumbers,
                                                    int decimalCount, const engine::Culture& culture);

    // The linear map of [valueMin, valueMax] onto [resultMin, resultMax], not
    // clamped: values outside the source range extrapolate. A source range of
    // zero width gives a non-finite result.
    static float MapBetween(float value, float valueMin, float valueMax, float resultMin, float resultMax);

    // The lv-th Fibonacci number with F(1) = F(2) = 1 (1, 1, 2, 3, 5, 8, ...);
    // 1 for lv <= 0. Unsigned 64-bit arithmetic: F(94) and beyond wrap.
    static std::uint64_t Fibonnaci(int lv);
};

}  // namespace Vantor::Helpers
