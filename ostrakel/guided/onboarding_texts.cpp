// The first-run questionnaire's tables.
#include "ostrakel/guided/onboarding_texts.hpp"

#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

namespace ostrakel::PT {

namespace {

std::string onboardingPair(std::string_view ru, std::string_view en) {
    return ProvL10n::s(ProvTemplate(ru), ProvTemplate(en), I18n::language());
}

/// At the fill the seeded kit takes, so the choice and the gear check name one size.
std::string sizeAtFill(double litres) {
    return PlanCodes::cylinderSize(
        litres, Units::roundDefault(Units::defaultFillBar, UnitQuantity::pressure),
        PlanCodes::isRu());
}

} // namespace

std::vector<TrainingItem> trainingItems() {
    // The generic levels in the diver's language, as the certification screens name them.
    return {
        {"aow", onboardingPair("Открытая вода / Продвинутый", "Open Water / Advanced"), ""},
        {"nx", onboardingPair("Нитрокс", "Nitrox"), ""},
        {"deco", onboardingPair("Декомпрессионные процедуры", "Deco Procedures"),
         onboardingPair("Продвинутый нитрокс", "Advanced Nitrox")},
        {"tx", onboardingPair("Тримикс", "Trimix"),
         onboardingPair("Нормоксический / продвинутый", "Normoxic / Advanced")},
        {"ccr", "CCR", ""},
        // A training is the outside world's word: the course is a cave course.
        {"vizu", onboardingPair("Пещерный", "Cave"),
         onboardingPair("Вводный / полный пещерный", "Intro / Full Cave")},
    };
}

std::vector<std::pair<std::string, std::string>> mainItems() {
    return {
        {"single12", onboardingPair("Одиночный ", "Single ") + sizeAtFill(12)},
        {"single15", onboardingPair("Одиночный ", "Single ") + sizeAtFill(15)},
        {"twin", onboardingPair("Спарка 2×", "Twin 2×") + sizeAtFill(12)},
        {"sm", onboardingPair("Сайдмаунт 2×", "Sidemount 2×") + sizeAtFill(11.1)},
        {"ccr", onboardingPair("Ребризер", "Rebreather")},
    };
}

std::string mainTitle(const std::string& key) {
    for (const auto& [k, title] : mainItems()) {
        if (k == key) {
            return title;
        }
    }
    return {};
}

std::string sacNumber(double litresPerMinute) {
    if (Units::isImperial()) {
        return Units::number(litresPerMinute, UnitQuantity::gasRate);
    }
    return I18n::number(litresPerMinute);
}

std::string sacDef() {
    return onboardingPair("Не знаю — взять ", "Not sure — use ") + sacNumber(20) + " / " +
           sacNumber(15) + " " + Units::label(UnitQuantity::gasRate);
}

} // namespace ostrakel::PT
