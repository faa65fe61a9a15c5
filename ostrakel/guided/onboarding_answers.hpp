// The first-run questionnaire's answers that the kit review and the computer name read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ostrakel {

struct OnboardingAnswers {
    /// The main cylinder choice: "single12", "single15", "twin" or "sm".
    std::optional<std::string> mainCylinder{};
    std::optional<std::int64_t> stages{}; ///< number of stage cylinders
    /// The dive computer answer, such as "garmin", "sw" or "suunto".
    std::optional<std::string> computer{};

    friend bool operator==(const OnboardingAnswers&, const OnboardingAnswers&) = default;
};

} // namespace ostrakel
