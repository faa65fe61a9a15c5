// Commands the Survex and Therion readers share: fixes, equates, splay flags, declination.
#include "ostrakel/cave/survey/vizu_survey_commands_internal.hpp"

#include "ostrakel/util/text_case.hpp"

namespace ostrakel::detail {

void fixCommand(VizuSurvey::Raw& raw, const std::vector<std::string>& args,
                const StationName& name) {
    if (args.size() < 4) {
        return;
    }
    const auto x = surveyNumber(args[1]);
    const auto y = surveyNumber(args[2]);
    const auto z = surveyNumber(args[3]);
    if (x && y && z) {
        raw.fix(name(args[0]), *x, *y, *z);
    }
}

void equateCommand(VizuSurvey::Raw& raw, NameBudget& budget, const std::vector<std::string>& args,
                   const StationName& name) {
    if (args.size() < 2) {
        return;
    }
    const std::string first = name(args[0]);
    for (std::size_t i = 1; i < args.size(); ++i) {
        budget.charge(first);
        raw.equates.emplace_back(first, name(args[i]));
    }
}

std::optional<bool> splayFlag(const std::vector<std::string>& args) {
    bool splay = false;
    bool negated = false;
    for (const auto& a : args) {
        const std::string lower = lowerCased(a);
        splay = splay || lower == "splay";
        negated = negated || lower == "not";
    }
    if (!splay) {
        return std::nullopt;
    }
    return !negated;
}

void declinationCommand(VizuSurvey::Units& units, const std::vector<std::string>& args) {
    if (!args.empty()) {
        if (const auto value = surveyNumber(args.front())) {
            units.declination = *value;
        }
    }
}

} // namespace ostrakel::detail
