// The exposure suit of a plan: wet suit or dry suit.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

namespace ostrakel {

/// A wet suit is described by its thickness in millimetres, a dry suit by its undersuit grade
/// in grams.
enum class SuitType { wet, dry };

template <> struct RawEnum<SuitType> {
    static constexpr std::array cases{
        std::pair{SuitType::wet, std::string_view{"wet"}},
        std::pair{SuitType::dry, std::string_view{"dry"}},
    };
    static constexpr bool enumerable = true;
};

/// The raw text: "wet" or "dry".
constexpr std::string_view toString(SuitType suit) {
    return rawValue(suit);
}
/// Exactly "wet" or "dry" (case-sensitive); nothing for any other text.
constexpr std::optional<SuitType> suitTypeFromString(std::string_view text) {
    return fromRawValue<SuitType>(text);
}

} // namespace ostrakel
