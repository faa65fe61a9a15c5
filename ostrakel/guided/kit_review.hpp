// The review of the equipment kit proposed at the end of the first-run questionnaire: values
// still to confirm, suggestions, typed values read into the kit, and what blocks acceptance.
#pragma once

#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct OnboardingAnswers;
struct DiverCertification;

namespace KitReview {

/// The reviewed values of a cylinder: volume (L), oxygen and helium (typed in percent) and the
/// start pressure (bar, psi in the imperial system).
enum class Field { v, o, h, b };

inline constexpr std::array<Field, 4> allFields = {Field::v, Field::o, Field::h, Field::b};

/// Per cylinder of the kit, by index: the values still to confirm, and the typed texts.
using Pending = std::vector<std::set<Field>>;
using Texts = std::vector<std::map<Field, std::string>>;

struct Problem {
    std::int64_t cylinder; ///< 0-based index into the kit's cylinders
    Field field;
    std::string message;

    friend bool operator==(const Problem&, const Problem&) = default;
};

/// The kit and the values left to confirm after typed texts were read.
struct Applied {
    EquipmentKit kit;
    Pending pending;
};

/// The bottom cylinders, whose volume a named main-cylinder answer already gives.
std::set<std::size_t> namedVolumes(const OnboardingAnswers& answers, const EquipmentKit& kit);
/// Gas and pressure always to confirm; the volume unless it is named.
Pending initialPending(const EquipmentKit& kit, const std::set<std::size_t>& named);
/// The value shown for confirmation, with the interface language's decimal sign.
std::string suggestion(const Cylinder& cylinder, Field field);
/// A typed number: blanks trimmed, "," read as "."; nothing when empty, unreadable or not
/// finite.
std::optional<double> number(std::string_view text);
/// The kit with every readable typed value applied (ranges are not checked here) and those
/// values confirmed. A helium text without an oxygen number changes and confirms nothing.
Applied apply(const EquipmentKit& kit, const Texts& texts, const Pending& pending);
/// Every suggestion taken: nothing left to confirm.
Pending takeSuggested(const Pending& pending);
/// The first open value, else the first implausible cylinder; nothing when the kit may be
/// accepted.
std::optional<Problem> problem(const EquipmentKit& kit, const Pending& pending);
/// The cylinder offered when the diver adds one: 11.1 L of EAN50 at 200 bar, a bailout on a
/// rebreather kit and a deco cylinder otherwise.
Cylinder added(const EquipmentKit& kit);
/// The kit with the proposed suit: 5 mm wet suit, no weights.
EquipmentKit proposal(const EquipmentKit& kit);
/// The answers in one line; nothing without a main-cylinder answer.
std::optional<std::string> answersLine(const OnboardingAnswers& answers,
                                       std::string_view mainTitle);
/// The question whether to create cards for these levels.
std::string cardsText(const std::vector<DiverCertification>& certifications);

} // namespace KitReview

/// What the review hands back: the kit to save (absent when declined) and whether to create
/// certification cards from the answers.
struct OnboardingReviewResult {
    std::optional<EquipmentKit> kit{};
    bool makeCards = false;

    friend bool operator==(const OnboardingReviewResult&, const OnboardingReviewResult&) = default;
};

namespace OnboardingSeed {

/// "Garmin", "Shearwater" or "Suunto" for the answers "garmin", "sw" and "suunto" (exact);
/// nothing for any other answer.
std::optional<std::string> computerName(const OnboardingAnswers& answers);

} // namespace OnboardingSeed

template <> struct RawEnum<KitReview::Field> {
    static constexpr std::array cases{
        std::pair{KitReview::Field::v, std::string_view{"v"}},
        std::pair{KitReview::Field::o, std::string_view{"o"}},
        std::pair{KitReview::Field::h, std::string_view{"h"}},
        std::pair{KitReview::Field::b, std::string_view{"b"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
