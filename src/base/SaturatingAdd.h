#pragma once
// Adding to a counter or a balance of the saved record without wrapping: the
// sum stops at the limits of the counter's own type. A signed counter at its
// maximum stays there (no undefined overflow), an unsigned balance at 2^64 - 1
// stays there instead of becoming a small number, and taking away more than an
// unsigned value holds stops at 0. Every place where a saved count grows goes
// through it.
//
// Pure functions; callable from any thread.
#include <concepts>
#include <limits>

namespace Vantor {

// `value + amount`, exact when it fits in T, else T's minimum or maximum.
// `amount` may be of any integer type (negative amounts subtract).
template <std::integral T, std::integral U>
requires(!std::same_as<T, bool> && !std::same_as<U, bool>) constexpr T SaturatingAdd(T value, U amount) {
    T sum{};
    // The builtin computes the exact sum and tells whether it fits in T.
    if (!__builtin_add_overflow(value, amount, &sum)) return sum;
    return amount > U{0} ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

}  // namespace Vantor
