// The review of the equipment kit proposed at the end of the first-run questionnaire: values
// still to confirm, suggestions, typed values read into the kit, and what blocks acceptance.
#include "ostrakel/guided/kit_review.hpp"

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/guided/onboarding_answers.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/profile_web_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace KitReview {

namespace {

// The largest volume accepted, itself included. The imperial message in badText derives its upper
// limit from the same constant.
constexpr double maxLitres = 50;

// Both ends belong to the range, and not-a-number fails the comparisons and so lies outside.
bool within(double value, double lo, double hi) {
    return value >= lo && value <= hi;
}

// The sum of the two fractions gets a tiny allowance, because a mix that adds up to exactly 100 %
// can come out slightly above 1 in floating point. A volume of zero is refused, and one of 50
// litres passes.
bool plausible(const Cylinder& c) {
    return within(c.gas.fO2, 0.05, 1.0) && within(c.gas.fHe, 0.0, 0.95) &&
           c.gas.fO2 + c.gas.fHe <= 1.000000001 && c.volumeL > 0 && c.volumeL <= maxLitres &&
           within(c.startPressureBar, 50, 350);
}

// A field without a text and a field with an unreadable one give the same empty result, so apply
// leaves the value unchanged and still open in both cases.
std::optional<double> typed(const std::map<Field, std::string>& texts, Field field) {
    const auto it = texts.find(field);
    return it == texts.end() ? std::nullopt : number(it->second);
}

/// An imperial size is free gas at the start pressure, as every other cylinder field gives it.
double cubicFeet(double litres, double bar) {
    // A pressure below 1 bar counts as 1 here and in the reverse conversion in apply, which keeps
    // that division away from zero. For example, 12 litres at 200 bar is 2400 litres of gas, about
    // 84.8 cubic feet.
    return litres * std::max(1.0, bar) / Units::litresPerCubicFoot;
}

/// The ranges the check holds a cylinder to, in the diver's units.
std::string badText(const Cylinder& c, std::int64_t number1) {
    if (!Units::isImperial()) {
        return ProfileWebText::text("cpKitBad", number1);
    }
    const auto whole = [](double value) {
        return WaterDensity::decimalText(roundHalfAway(value), 0);
    };
    // A pressure that is not finite becomes 0, which cubicFeet then counts as 1 bar, so the
    // message still gets a finite volume limit.
    const double bar = std::isfinite(c.startPressureBar) ? c.startPressureBar : 0;
    const auto gas = Units::label(UnitQuantity::gasVolume);
    const auto psi = Units::label(UnitQuantity::pressure);
    // The volume limit depends on this cylinder's own pressure: 50 litres at 200 bar gives 353
    // cubic feet. The pressure limits, 725 and 5076 psi, are converted from the 50 and 350 bar
    // repeated from plausible, and the two places must be changed together.
    return I18n::text(20901, number1, whole(cubicFeet(maxLitres, bar)) + " " + gas,
                      whole(50 * Units::psiPerBar), whole(350 * Units::psiPerBar) + " " + psi);
}

} // namespace

std::set<std::size_t> namedVolumes(const OnboardingAnswers& answers, const EquipmentKit& kit) {
    static constexpr std::array<std::string_view, 4> named = {"single12", "single15", "twin", "sm"};
    if (!answers.mainCylinder ||
        std::find(named.begin(), named.end(), *answers.mainCylinder) == named.end()) {
        // With no answer, or one outside the four names, no volume counts as known, and
        // initialPending then leaves the volume of every cylinder open.
        return {};
    }
    std::set<std::size_t> out;
    for (std::size_t i = 0; i < kit.cylinders.size(); ++i) {
        if (kit.cylinders[i].role == GasRole::bottom) {
            out.insert(i);
        }
    }
    return out;
}

Pending initialPending(const EquipmentKit& kit, const std::set<std::size_t>& named) {
    Pending pending;
    for (std::size_t i = 0; i < kit.cylinders.size(); ++i) {
        // One set is added per cylinder, in the kit's order, because apply and problem match the
        // sets to the cylinders by index.
        pending.push_back(named.count(i) != 0
                              ? std::set<Field>{Field::o, Field::h, Field::b}
                              : std::set<Field>{Field::v, Field::o, Field::h, Field::b});
    }
    return pending;
}

std::string suggestion(const Cylinder& cylinder, Field field) {
    switch (field) {
    case Field::v:
        if (Units::isImperial()) {
            // In imperial units apply compares the typed text with this exact string to tell a
            // confirmed size from a changed one, so the format matters beyond display.
            return WaterDensity::decimalText(
                roundHalfAway(cubicFeet(cylinder.volumeL, cylinder.startPressureBar)), 0);
        }
        return WaterDensity::decimalText(cylinder.volumeL, 1);
    case Field::o:
        return WaterDensity::decimalText(cylinder.gas.fO2 * 100, 1);
    case Field::h:
        return WaterDensity::decimalText(cylinder.gas.fHe * 100, 1);
    case Field::b: {
        // The whole number is taken after the conversion: 200 bar is shown as 2901 psi.
        const double pressure = Units::isImperial() ? cylinder.startPressureBar * Units::psiPerBar
                                                    : cylinder.startPressureBar;
        return WaterDensity::decimalText(roundHalfAway(pressure), 0);
    }
    }
    return {};
}

std::optional<double> number(std::string_view text) {
    std::string cleaned(detail::trimBlanks(text));
    // This lets a decimal comma be typed whatever the interface language: "12,5" reads as 12.5.
    std::replace(cleaned.begin(), cleaned.end(), ',', '.');
    if (cleaned.empty()) {
        return std::nullopt;
    }
    const auto value = parseDouble(cleaned);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

Applied apply(const EquipmentKit& kit, const Texts& texts, const Pending& pending) {
    Applied out{kit, pending};
    // The shortest of the three lists sets the limit, so no index runs past an end; cylinders
    // beyond it keep their values and their open fields.
    const std::size_t count = std::min({kit.cylinders.size(), texts.size(), pending.size()});
    for (std::size_t i = 0; i < count; ++i) {
        Cylinder& cylinder = out.kit.cylinders[i];
        std::set<Field>& open = out.pending[i];
        // The copy is taken before the pressure changes, because the size shown to the diver was
        // worked out at the old pressure and must be rebuilt from it for the comparison below.
        const Cylinder before = cylinder;
        // The pressure has to be read before the volume: an imperial size is converted to litres
        // at the pressure just typed.
        if (auto b = typed(texts[i], Field::b)) {
            // Whole bar in psi would show 3000 psi typed as 3002 afterwards: psi is kept as typed.
            cylinder.startPressureBar =
                Units::isImperial() ? *b / Units::psiPerBar : roundHalfAway(*b);
            open.erase(Field::b);
        }
        const auto volumeText = texts[i].find(Field::v);
        if (const auto v = typed(texts[i], Field::v)) {
            // The whole cubic feet shown for a size confirm it as it is: read back through the
            // rounding they would move it.
            if (!Units::isImperial()) {
                cylinder.volumeL = *v;
            } else if (volumeText->second != suggestion(before, Field::v)) {
                // For example, 80 cubic feet at 3000 psi, about 206.8 bar, gives roughly 10.95
                // litres. An untouched "85" for 12 litres at 200 bar would come back as about
                // 12.03, which is why it does not reach this line.
                cylinder.volumeL =
                    *v * Units::litresPerCubicFoot / std::max(1.0, cylinder.startPressureBar);
            }
            open.erase(Field::v);
        }
        if (const auto o = typed(texts[i], Field::o)) {
            const auto h = typed(texts[i], Field::h);
            // Percent is rounded to a tenth and turned into a fraction: 32.04 becomes 320.4, then
            // 320, then 0.32. Without a readable helium value the old fraction stays, and helium
            // stays open.
            cylinder.gas = Gas(roundHalfAway(*o * 10) / 1000,
                               h ? roundHalfAway(*h * 10) / 1000 : cylinder.gas.fHe);
            open.erase(Field::o);
            if (h) {
                open.erase(Field::h);
            }
        }
    }
    return out;
}

Pending takeSuggested(const Pending& pending) {
    // The result has as many empty sets as there were entries. An empty list would not do, since
    // apply stops at the shortest list and would then read no typed text.
    return Pending(pending.size());
}

std::optional<Problem> problem(const EquipmentKit& kit, const Pending& pending) {
    // Open values of all cylinders are reported before any range is checked, so an implausible
    // first cylinder waits until the last one is confirmed.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const std::set<Field>& open = pending[i];
        if (open.empty()) {
            continue;
        }
        // Volume comes first, then the gas, then the pressure. Open helium is reported at the
        // oxygen field, so a set of helium and pressure gives oxygen.
        const Field field = open.count(Field::v) != 0                                ? Field::v
                            : open.count(Field::o) != 0 || open.count(Field::h) != 0 ? Field::o
                                                                                     : Field::b;
        const auto number1 = static_cast<std::int64_t>(i) + 1;
        return Problem{static_cast<std::int64_t>(i), field,
                       ProfileWebText::text("tc2KitPending", number1)};
    }
    for (std::size_t j = 0; j < kit.cylinders.size(); ++j) {
        if (!plausible(kit.cylinders[j])) {
            const auto number1 = static_cast<std::int64_t>(j) + 1;
            // The field is the volume whichever value failed, while the message gives the number
            // of the cylinder, counted from 1.
            return Problem{static_cast<std::int64_t>(j), Field::v,
                           badText(kit.cylinders[j], number1)};
        }
    }
    return std::nullopt;
}

Cylinder added(const EquipmentKit& kit) {
    // Only the cylinder is made; the kit and its open values are left to the caller. Without a
    // matching entry in the pending list, problem would check this cylinder for plausible ranges
    // only.
    return Cylinder(Uuid::random(), Gas(0.5, 0),
                    kit.mode == BreathingMode::ccr ? GasRole::bailout : GasRole::deco, 11.1,
                    Units::roundDefault(Units::defaultFillBar, UnitQuantity::pressure), true);
}

EquipmentKit proposal(const EquipmentKit& kit) {
    // The changes go into a copy, replacing whatever suit and weights the kit already had.
    EquipmentKit out = kit;
    out.suit = SuitType::wet;
    out.wetsuitMm = 5;
    out.undersuitG = 200;
    out.weightsKg = 0;
    return out;
}

std::optional<std::string> answersLine(const OnboardingAnswers& answers,
                                       std::string_view mainTitle) {
    if (!answers.mainCylinder) {
        return std::nullopt;
    }
    // Only the main cylinder is required: an unanswered stage count is shown as a dash.
    return ProfileWebText::text("tc2KitAnswers", mainTitle,
                                answers.stages ? std::to_string(*answers.stages) : "—");
}

std::string cardsText(const std::vector<DiverCertification>& certifications) {
    std::string levels;
    for (const DiverCertification& card : certifications) {
        // The separator goes in only once some text is there. An empty list still returns the
        // question, with no levels in it.
        levels += levels.empty() ? card.level : ", " + card.level;
    }
    return ProfileWebText::text("tc2CardsText", levels);
}

} // namespace KitReview

namespace OnboardingSeed {

std::optional<std::string> computerName(const OnboardingAnswers& answers) {
    // An unanswered question compares unequal to each of these strings and so ends at the empty
    // result.
    if (answers.computer == "garmin") {
        return "Garmin";
    }
    if (answers.computer == "sw") {
        return "Shearwater";
    }
    if (answers.computer == "suunto") {
        return "Suunto";
    }
    return std::nullopt;
}

} // namespace OnboardingSeed

} // namespace ostrakel
