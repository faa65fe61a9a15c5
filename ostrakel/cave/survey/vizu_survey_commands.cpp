// Commands the Survex and Therion readers share: data lines, fixes, equates and declination.
#include "ostrakel/cave/survey/vizu_survey_commands_internal.hpp"

#include "ostrakel/util/text_case.hpp"

namespace ostrakel::detail {

void dataLine(VizuSurvey::Raw& raw, VizuSurvey::Traverse& traverse,
              const VizuSurvey::ShotFlags& flags, const VizuSurvey::DataSpec& order,
              std::vector<std::string> tokens, const VizuSurvey::Units& units,
              const StationName& name) {
    if (flags.splay) {
        ++raw.skipped;
        return;
    }
    VizuSurvey::Shot shot;
    switch (traverse.read(order, std::move(tokens), units, name, shot)) {
    case VizuSurvey::Traverse::Outcome::pending:
        return;
    case VizuSurvey::Traverse::Outcome::skipped:
        ++raw.skipped;
        return;
    case VizuSurvey::Traverse::Outcome::shot:
        shot.surface = flags.surface;
        raw.shots.push_back(std::move(shot));
        return;
    }
}

void fixCommand(VizuSurvey::Raw& raw, const std::vector<std::string>& args,
                const StationName& name) {
    if (args.empty()) {
        return;
    }
    std::size_t first = 1;
    if (args.size() > 1 && lowerCased(args[1]) == "reference") {
        first = 2;
    }
    if (args.size() == 1) {
        raw.fix(name(args[0]), 0, 0, 0);
        return;
    }
    if (args.size() < first + 3) {
        return;
    }
    const auto x = surveyNumber(args[first]);
    const auto y = surveyNumber(args[first + 1]);
    const auto z = surveyNumber(args[first + 2]);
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

void declinationCommand(VizuSurvey::Units& units, const std::vector<std::string>& args) {
    if (args.empty()) {
        return;
    }
    const auto value = surveyNumber(args.front());
    if (!value) {
        return;
    }
    double perUnit = 1;
    if (args.size() > 1) {
        const std::string unit = lowerCased(args[1]);
        if (unit == "grads" || unit == "grad" || unit == "gons" || unit == "mils") {
            perUnit = 0.9;
        } else if (unit == "minutes" || unit == "minute" || unit == "min") {
            perUnit = 1.0 / 60;
        }
    }
    units.declination = *value * perUnit;
}

} // namespace ostrakel::detail
