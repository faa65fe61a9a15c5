// The cave wizard's steps: labels, the opening step, which steps are complete, board hints.
#include "ostrakel/cave/route/vizu_steps.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <algorithm>

namespace ostrakel::VizuSteps {

namespace {

constexpr TextId firstLabel{2757};
constexpr TextId hintJump{2736};
constexpr TextId hintNoPlan{2743};
constexpr TextId hintAim{2782};
constexpr TextId hintSelected{2783};
constexpr TextId hintDrawn{2784};
constexpr TextId hintEmpty{2785};
constexpr TextId hintLine{2786};

} // namespace

std::string_view rawValue(Step step) {
    switch (step) {
    case Step::vizu:
        return "vizu";
    case Step::path:
        return "path";
    case Step::gear:
        return "gear";
    case Step::check:
        return "check";
    case Step::result:
        return "result";
    }
    return "vizu";
}

std::optional<Step> stepFromRaw(std::string_view raw) {
    for (const Step step : all) {
        if (rawValue(step) == raw) {
            return step;
        }
    }
    return std::nullopt;
}

std::string label(Step step) {
    const auto position = static_cast<int>(std::find(all.begin(), all.end(), step) - all.begin());
    return I18n::text(TextId{firstLabel.value + position});
}

bool hasRoute(const PlanInput& input) {
    if (!input.vizu) {
        return false;
    }
    if (input.siteId || input.vizu->nav) {
        return true;
    }
    return VizuFree::isDrawn(*input.vizu);
}

bool routeMade(const PlanInput& input) {
    return hasRoute(input) && !VizuEdit::isEmptyRoute(*input.vizu);
}

Step initial(const PlanInput& input) {
    return routeMade(input) ? Step::check : Step::vizu;
}

bool done(const PlanInput& input, Step step) {
    if (!input.vizu) {
        return false;
    }
    const VizuPlan& cave = *input.vizu;
    switch (step) {
    case Step::vizu:
        return hasRoute(input);
    case Step::path:
        return hasRoute(input) && cave.points.size() >= 3;
    case Step::gear: {
        // A plan without points has no line to carry gear along.
        const bool line =
            routeMade(input) || (!cave.points.empty() && cave.points.back().distanceM > 0);
        return line &&
               std::any_of(input.cylinders.begin(), input.cylinders.end(), [](const Cylinder& c) {
                   return c.enabled && (c.role == GasRole::bottom || c.role == GasRole::diluent);
               });
    }
    case Step::check:
    case Step::result:
        return false;
    }
    return false;
}

std::string hint(const Situation& s) {
    if (s.calibrating) {
        return *s.calibrating;
    }
    if (s.jumpFrom) {
        return I18n::text(hintJump, *s.jumpFrom);
    }
    if (s.noPlan) {
        return I18n::text(hintNoPlan);
    }
    if (s.aim) {
        return I18n::text(hintAim);
    }
    if (s.selectedName) {
        return I18n::text(hintSelected, *s.selectedName);
    }
    if (s.points > 2) {
        return I18n::text(hintLine);
    }
    return I18n::text(s.drawn ? hintDrawn : hintEmpty);
}

} // namespace ostrakel::VizuSteps
