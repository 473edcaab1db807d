#pragma once
// The quality of one opponent throw, drawn per throw by the classic match from
// its difficulty's weights, and turned into a throw by the opponent's bag.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Vantor {

enum class ThrowType : std::int32_t { Bad = 0, Good = 1, VeryGood = 2, Perfect = 3 };

inline constexpr std::array<ThrowType, 4> kThrowTypes{ThrowType::Bad, ThrowType::Good, ThrowType::VeryGood,
                                                      ThrowType::Perfect};

// The enumerator's name ("Bad", "Good", "VeryGood", "Perfect").
constexpr std::string_view ThrowTypeName(ThrowType type) {
    switch (type) {
        case ThrowType::Bad:
            return "Bad";
        case ThrowType::Good:
            return "Good";
        case ThrowType::VeryGood:
            return "VeryGood";
        case ThrowType::Perfect:
            return "Perfect";
    }
    return "Unknown";
}

// The type of a name as ThrowTypeName writes it; nullopt for any other text.
constexpr std::optional<ThrowType> ThrowTypeFromName(std::string_view name) {
    for (ThrowType type : kThrowTypes)
        if (ThrowTypeName(type) == name) return type;
    return std::nullopt;
}

}  // namespace Vantor
