// Number forms shared by the cave engine's texts.
#include "ostrakel/cave/engine/vizu_engine_internal.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveroute/vizu_max_turn.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <limits>

namespace ostrakel::detail::vizu {

namespace {
constexpr TextId airName{95};
} // namespace

// A through trip never counts as turning short, and neither does a result with no turn of either
// kind, even if the maximum analysis names a limit. Otherwise one early turn or one limiting label
// is enough.
bool turnsShort(const Vizu::VizuResult& result, double targetM) {
    if (result.through || (!result.turn && !result.ccrTurn)) {
        return false;
    }
    return (result.turn && result.turn->beforeTarget) ||
           (result.ccrTurn && result.ccrTurn->beforeTarget) ||
           VizuMax::limitingTurn(result.max, targetM).label;
}

std::string pressureFigure(double bar) {
    return VizuFormat::pressureFigure(bar);
}

std::string pressureWithUnit(double bar) {
    // Built on `pressureFigure`, so a change to that figure shows here too; `pressureText` goes
    // through `Units::format` instead.
    return pressureFigure(bar) + " " + Units::label(UnitQuantity::pressure);
}

std::string plainPressure(double bar) {
    return Units::number(bar, UnitQuantity::pressure);
}

std::string pressureText(double bar) {
    return Units::format(bar, UnitQuantity::pressure);
}

std::string depthFigure(double metres) {
    return Units::number(metres, UnitQuantity::depth);
}

std::string depthText(double metres) {
    return Units::format(metres, UnitQuantity::depth);
}

std::string slateMinutes(double minutes) {
    // Infinite or undefined minutes become a dash before any conversion to an integer.
    if (!std::isfinite(minutes)) {
        return "—";
    }
    // Rounds up to whole minutes, with 0.01 of slack so that a tiny excess does not add one:
    // 12.005 gives 12, 12.02 gives 13.
    return std::to_string(clampedInt64(std::ceil(minutes - 0.01),
                                       std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max(), 0));
}

std::string runClock(double minutes) {
    // An unlimited time has no clock form, so it is caught before the conversion to seconds.
    if (!std::isfinite(minutes)) {
        return "—";
    }
    return PlanFormatter::clockText(PlanFormatter::momentSeconds(minutes), 0);
}

std::string latestClock(double minutes) {
    return VizuFormat::turnMinute(minutes);
}

std::string gasShown(std::string_view name) {
    if (name.empty()) {
        return "—";
    }
    // Only this exact spelling is translated; other names pass through unchanged, and an empty one
    // shows as a dash.
    if (name == "Air") {
        return I18n::text(airName);
    }
    return std::string(name);
}

} // namespace ostrakel::detail::vizu
