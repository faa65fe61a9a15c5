// Texts of the guided planner's screens that the technical planner's schedule shares.
#include "ostrakel/guided/plan_texts.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>

namespace ostrakel::PT {

namespace {

constexpr TextId switchToText{10950};
constexpr TextId firstStopText{10951};
constexpr TextId firstStopGfText{10952};
constexpr TextId inclAscentText{10953};

// Setpoints read the same in every language: whole bars without decimals, a point otherwise.
std::string setpoint(double bar) {
    if (std::isfinite(bar) && bar == std::trunc(bar)) {
        if (const auto whole = truncatedInt64(bar)) {
            return std::to_string(*whole);
        }
    }
    return shortestText(bar);
}

} // namespace

std::string switchTo(std::string_view gas) {
    return I18n::text(switchToText, std::string(gas));
}

std::string firstStopGf(std::int64_t gfLow) {
    return I18n::text(firstStopGfText, std::to_string(gfLow));
}

std::string inclAscent(std::string_view minutes) {
    return I18n::text(inclAscentText, std::string(minutes));
}

std::vector<std::string> scheduleNotes(const ScheduleDisplay::Row& row) {
    std::vector<std::string> notes;
    if (row.switchTo) {
        notes.push_back(switchTo(*row.switchTo));
    }
    if (row.spFrom && row.spTo) {
        notes.push_back(std::string(row.spDown ? "↓ SP " : "↑ SP ")
                            .append(setpoint(*row.spFrom))
                            .append(" → ")
                            .append(setpoint(*row.spTo)));
    }
    if (row.firstStop) {
        notes.push_back(row.gfLow ? firstStopGf(*row.gfLow) : I18n::text(firstStopText));
    }
    if (row.ascentMin) {
        notes.push_back(inclAscent(I18n::decimal(*row.ascentMin, Digits{1})));
    }
    return notes;
}

} // namespace ostrakel::PT
