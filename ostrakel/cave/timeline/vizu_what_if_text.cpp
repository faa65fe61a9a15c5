// The what-if table in words: pressures, the cells of a row and one line per row.
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/pressure_left.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuWhatIf {

namespace {

/// {0} the row, {1} why it holds no figures.
constexpr TextId uncomputedLine{28982};
/// {0} the row, {1} its level, {2} why it holds no figures.
constexpr TextId uncomputedLevelLine{28983};
constexpr TextId turnAtEntryText{31522};
constexpr TextId writtenTurnText{31760}; ///< the turn of the plan as written

std::string dash() {
    return VizuExtraText::text("WI_DASH");
}

} // namespace

std::string bar(double value) {
    if (value < -0.5) {
        return "\u2212" + Units::format(-value, UnitQuantity::pressure);
    }
    return Units::format(value > 0 ? value : 0.0, UnitQuantity::pressure);
}

std::string left(double value, double fillBar) {
    if (value < -0.5) {
        return bar(value);
    }
    return Units::formatLeft(value > 0 ? value : 0.0, fillBar);
}

std::string margin(double endBar, double reserveBar, double fillBar) {
    if (!std::isfinite(endBar) || !std::isfinite(reserveBar)) {
        return bar(0);
    }
    // The end as `left` reads it less the reserve as it reads, so the three figures add up.
    const double shownEnd =
        Units::display(Units::shownLeft(std::max(endBar, 0.0), fillBar), UnitQuantity::pressure);
    const double reserve = Units::display(reserveBar, UnitQuantity::pressure);
    const double scale =
        std::pow(10.0, Units::defaultDigits(UnitQuantity::pressure, std::fabs(reserve)));
    const double shownReserve = std::round(reserve * scale) / scale;
    // An end a rounding below the reserve's figure keeps nothing, never a negative margin.
    return bar(
        Units::metricFromDisplay(std::max(shownEnd - shownReserve, 0.0), UnitQuantity::pressure));
}

std::string label(const Row& row) {
    if (!row.worst) {
        return row.label;
    }
    return row.label + " \u00B7 " + VizuExtraText::text("WI_WORST");
}

std::string turnText(const Row& row) {
    const std::string m = row.turnM ? VizuFormat::metres(*row.turnM) : dash();
    switch (row.reach) {
    case Reach::turn:
        // A distance of 0 reads as a way to swim; the plan fails before the line starts.
        if (row.turnsAtEntry) {
            return I18n::text(turnAtEntryText);
        }
        return row.turnAsWritten ? I18n::text(writtenTurnText, m)
                                 : VizuExtraText::text("WI_TURN", m);
    case Reach::noReturn:
        return I18n::text(reachNoReturn, m);
    case Reach::backAnywhere:
        return I18n::text(reachBackAnywhere, m);
    case Reach::backOnly:
        return I18n::text(reachBackOnly, m);
    }
    return VizuExtraText::text("WI_TURN", m);
}

std::string timesText(const Row& row) {
    return VizuExtraText::text(
        "WI_TIMES", row.runtimeMin ? PlanFormatter::momentClock(*row.runtimeMin) : dash(),
        row.decoMin ? PlanFormatter::momentClock(*row.decoMin) : dash());
}

std::optional<std::string> backText(const Row& row) {
    if (row.reserve == Reserve::none && !row.backExitBar) {
        return std::nullopt;
    }
    const std::string reserve =
        row.reserveBar ? Units::format(*row.reserveBar, UnitQuantity::pressure) : dash();
    const bool floor = row.reserve == Reserve::floor;
    if (row.backExitBar && *row.backExitBar < -0.5) {
        const std::string text =
            GasWords::text(floor ? "WI_BACK_FLOOR_SHORT" : "WI_BACK_SHORT",
                           Units::formatUp(-*row.backExitBar, UnitQuantity::pressure), reserve);
        // The back fill keeps the back gas's reserve, whatever floor the row names: one count.
        return GasWords::withMore(text, -*row.backExitBar, row.backFill);
    }
    // Left as the slate and the gas-left line name it: the fill less the use taken up, on the
    // side of the reserve the real figures put it.
    const auto left = [&](double bar) {
        return row.reserveBar ? Units::number(GasRemaining::leftBesideReserveBar(
                                                  bar, row.backFill.bar, *row.reserveBar),
                                              UnitQuantity::pressure)
                              : VizuFormat::pressureLeft(bar, row.backFill.bar);
    };
    const std::string exit =
        row.backExitBar ? left(*row.backExitBar) + " " + Units::label(UnitQuantity::pressure)
                        : dash();
    return VizuExtraText::text(floor ? "WI_BACK_FLOOR" : "WI_BACK", exit, reserve);
}

std::vector<std::string> figureTexts(const Row& row) {
    std::vector<std::string> out;
    if (row.turnM) {
        out.push_back(turnText(row));
    }
    if (row.runtimeMin || row.decoMin) {
        out.push_back(timesText(row));
    }
    // A reserve beside no exit figure is a dash, not a figure.
    if (auto back = row.backExitBar ? backText(row) : std::nullopt) {
        out.push_back(std::move(*back));
    }
    return out;
}

bool showsLevel(const Row& row) {
    return row.level != VizuVerdict::Level::unknown || !figureTexts(row).empty();
}

std::vector<std::string> lines(const Table& table) {
    if (table.error) {
        return {VizuExtraText::text("R_ERROR", *table.error)};
    }
    std::vector<std::string> out;
    if (table.note) {
        out.push_back(*table.note);
    }
    for (const Row& row : table.rows) {
        std::string cells;
        for (const auto& cell : figureTexts(row)) {
            if (!cells.empty()) {
                cells += "; ";
            }
            cells += cell;
        }
        if (!cells.empty()) {
            out.push_back(VizuExtraText::text("WI_LINE", label(row), cells,
                                              VizuVerdict::word(row.level), row.reason));
        } else if (showsLevel(row)) {
            out.push_back(I18n::text(uncomputedLevelLine, label(row), VizuVerdict::word(row.level),
                                     row.reason));
        } else {
            out.push_back(I18n::text(uncomputedLine, label(row), row.reason));
        }
    }
    return out;
}

} // namespace ostrakel::VizuWhatIf
