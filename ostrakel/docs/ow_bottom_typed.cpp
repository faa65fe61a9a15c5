// The line comparing the bottom time the diver typed with the calculated schedule.
#include "ostrakel/docs/ow_bottom_typed.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <limits>

namespace ostrakel::OwBottomTyped {

namespace {

// Words the typed bottom time of a one-level dive and adds a second sentence when the schedule
// shows a longer time for that level. typed does the work and records in longer whether the second
// sentence was added. line returns the text either way, but only for the open-water interface;
// whereLonger returns it only when longer is set. Each call computes the schedule rows anew.
struct Typed {
    std::string text;
    bool longer = false;
};

std::optional<Typed> typed(const PlanInput& input, const PlanResult& result) {
    if (input.vizu || input.levels.size() != 1 || result.error) {
        return std::nullopt;
    }
    const DiveLevel& level = input.levels.front();
    const double rate = level.depthM >= 0 ? input.settings.descentRate : input.settings.ascentRate;
    // The level's time includes the travel to it: 20 minutes at 30 m with a rate of 20 leaves
    // 18.5.
    double bottom = level.durationMin - std::abs(level.depthM) / rate;
    if (std::isinf(bottom)) {
        return std::nullopt;
    }
    // The negated test also turns NaN, as from depth 0 with rate 0, into 0, along with levels
    // shorter than their travel.
    if (!(bottom >= 0)) {
        bottom = 0;
    }
    std::string minutes = I18n::decimal(roundHalfAway(bottom * 10) / 10, Digits(1));
    // Drops a zero decimal in either notation: "18.0" becomes "18", while "10" and "18.5" stay.
    if (minutes.size() >= 2 && minutes.back() == '0' &&
        (minutes[minutes.size() - 2] == '.' || minutes[minutes.size() - 2] == ',')) {
        minutes.resize(minutes.size() - 2);
    }
    Typed out{OwUiText::text("owBottomTyped", minutes)};

    // Gives an index only when exactly one level row exists, so the two schedules cannot be paired
    // wrongly.
    const auto onlyLevel = [](const std::vector<PlanStep>& steps) -> std::optional<std::size_t> {
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].kind == StepKind::level) {
                if (found) {
                    return std::nullopt;
                }
                found = i;
            }
        }
        return found;
    };
    std::vector<PlanStep> steps = ScheduleDisplay::steps(result);
    const std::vector<PlanStep> held = ScheduleDisplay::heldSteps(result);
    const auto levelRow = onlyLevel(steps);
    const auto heldLevel = onlyLevel(held);
    if (levelRow && heldLevel) {
        // The table's level row may carry a climb too short to read; the note names the
        // level's own time, in the table's time columns.
        steps[*levelRow].durationMin = held[*heldLevel].durationMin;
        steps[*levelRow].runtimeMin = held[*heldLevel].runtimeMin;
        const ScheduleTimes times = PlanFormatter::scheduleTimes(steps);
        // Brings bottom to the unit of durationUnits: 18.5 minutes is 1110 when exact with 0
        // decimals, otherwise 19.
        const double scale = times.exact ? 60 * std::pow(10.0, times.decimals) : 1.0;
        const auto units =
            clampedInt64(roundHalfAway(bottom * scale), std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max(), 0);
        // Both sides are rounded units, so a difference hidden by rounding adds no sentence.
        if (times.durationUnits[*levelRow] > units) {
            out.text += ' ';
            out.text += OwUiText::text("owBottomLonger", times.duration[*levelRow]);
            out.longer = true;
        }
    }
    return out;
}

} // namespace

std::optional<std::string> line(const PlanInput& input, const PlanResult& result,
                                bool openWaterUi) {
    if (!openWaterUi) {
        return std::nullopt;
    }
    const auto out = typed(input, result);
    return out ? std::optional(out->text) : std::nullopt;
}

std::optional<std::string> whereLonger(const PlanInput& input, const PlanResult& result) {
    const auto out = typed(input, result);
    return out && out->longer ? std::optional(out->text) : std::nullopt;
}

} // namespace ostrakel::OwBottomTyped
