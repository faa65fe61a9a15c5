// The answers of the guided planner's first-run questionnaire and the mode they suggest.
#pragma once

#include "ostrakel/guided/prov_enums.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel {

/// Texts are stored as given and compared exactly where they are interpreted.
struct OnboardingAnswers {
    /// "aow", "nx", "deco", "tx", "ccr", "vizu" are interpreted; others are kept.
    std::vector<std::string> training{};
    /// "single12", "single15", "twin", "sm" or "ccr".
    std::optional<std::string> mainCylinder{};
    std::optional<std::int64_t> stages{}; ///< stage and decompression cylinders carried
    /// The dive computer answer, such as "garmin", "sw" or "suunto".
    std::optional<std::string> computer{};
    std::optional<std::string> sac{}; ///< "own" or "def"
    std::optional<double> sacBottom{};
    std::optional<double> sacDeco{};
    std::optional<std::string> owLevel{}; ///< "aow" for advanced, anything else basic

    /// No training and no other answer; an empty text counts as an answer.
    bool isEmpty() const;
    /// Cave before rebreather before technical: the first rule that holds.
    ProvMode suggestedMode() const;

    friend bool operator==(const OnboardingAnswers&, const OnboardingAnswers&) = default;
};

/// "training" always, the others only when present. Throws `EncodingError` on a number that
/// is not finite.
nlohmann::json toJson(const OnboardingAnswers& answers);
/// "training" required; throws `DecodingError` on a missing key or a value of the wrong kind.
OnboardingAnswers fromJson(const nlohmann::json& json, std::type_identity<OnboardingAnswers>);

} // namespace ostrakel

template <> struct std::hash<ostrakel::OnboardingAnswers> {
    std::size_t operator()(const ostrakel::OnboardingAnswers& answers) const noexcept;
};
