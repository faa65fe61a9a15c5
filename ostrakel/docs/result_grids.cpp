// The texts of the result grids: models, contingencies and the two-plan table.
#include "ostrakel/docs/result_grids.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace ostrakel {

namespace {

constexpr const char* dash = "\u2014";

std::string wholeText(double value) {
    const auto whole = roundedInt64(value);
    return whole ? std::to_string(*whole) : std::string(dash);
}

/// A depth head in whole units of the diver's system. Metric names the whole metres; imperial
/// the whole feet of the depth itself: 45.72 m is 150 ft, where its whole 46 m would read
/// 151 ft, and a 70 ft stop 69 ft.
std::string depthHead(double metres) {
    switch (Units::system()) {
    case UnitSystem::metric:
        break;
    case UnitSystem::imperial:
        if (std::isfinite(metres)) {
            return Units::format(metres, UnitQuantity::depth, 0);
        }
        break;
    }
    return I18n::text(ResultGridText::depthRow, wholeText(metres));
}

// OTU is shown truncated wherever a plan's dose is named (headline, wet notes, warnings), so the
// comparison names the same whole figure.
std::optional<double> otuShown(std::optional<double> value) {
    if (!value) {
        return value;
    }
    const auto whole = truncatedInt64(*value);
    return whole ? std::optional<double>(static_cast<double>(*whole)) : std::nullopt;
}

std::string decoShort() {
    return VizuExtraText::text("TIME_DECO_SHORT");
}

std::string withoutZhl(std::string label) {
    static const std::string part = "ZHL-16C ";
    for (auto at = label.find(part); at != std::string::npos; at = label.find(part)) {
        label.erase(at, part.size());
    }
    return label;
}

} // namespace

namespace ModelCompareGrid {

const std::vector<DecoModel>& models() {
    static const std::vector<DecoModel> list{DecoModel::buhlmannGF(30, 70),
                                             DecoModel::buhlmannGF(40, 85),
                                             DecoModel::buhlmannGF(50, 80),
                                             DecoModel::vpmB(0),
                                             DecoModel::vpmB(2),
                                             DecoModel::vpmB(4)};
    return list;
}

std::string holdText(double minutes) {
    const double m = std::isfinite(minutes) ? minutes : 0;
    const std::int64_t seconds = PlanFormatter::javaRound(std::max(m, 0.0) * 60);
    if (seconds == 0 && m > 1e-9) {
        return PlanFormatter::clockText(PlanFormatter::javaRound(m * 60000), 3);
    }
    return PlanFormatter::clockText(seconds, 0);
}

Grid build(const PlanInput& input, bool emergency, const std::vector<PlanResult>& results) {
    Grid grid;
    grid.ttsLabel = (!input.vizu || emergency) ? std::string("TTS") : decoShort();
    std::vector<std::map<double, double>> tables;
    std::set<double, std::greater<>> depths;
    for (const auto& result : results) {
        std::map<double, double> table;
        for (const auto& hold : ScheduleDisplay::holdMinutesByDepth(result)) {
            table.emplace(hold.depthM, hold.minutes);
            depths.insert(hold.depthM);
        }
        tables.push_back(std::move(table));
    }
    grid.depths.assign(depths.begin(), depths.end());
    for (double d : grid.depths) {
        grid.depthLabels.push_back(depthHead(d));
    }
    for (std::size_t i = 0; i < results.size(); ++i) {
        const auto& r = results[i];
        Column column;
        column.failed = r.error.has_value();
        column.error = r.error.value_or("");
        column.model = withoutZhl(r.modelLabel);
        double total = 0;
        for (const auto& [depth, minutes] : tables[i]) {
            total += minutes;
        }
        for (double d : grid.depths) {
            const auto at = tables[i].find(d);
            column.holds.push_back(at == tables[i].end() || at->second <= 0 ? std::string("\u00b7")
                                                                            : holdText(at->second));
        }
        column.totalStops = holdText(total);
        column.tts = PlanFormatter::clock(r.decoTimeMin);
        column.runtime = PlanFormatter::clock(r.runtimeMin);
        column.firstStop =
            r.firstStopM > 0 ? Units::format(r.firstStopM, UnitQuantity::depth) : std::string(dash);
        column.cns = std::to_string(PlanFormatter::cnsPercent(r.cns));
        grid.columns.push_back(std::move(column));
    }
    return grid;
}

} // namespace ModelCompareGrid

namespace ContingencyGrid {

std::vector<double> depthSteps(std::optional<UnitSystem> system) {
    switch (system.value_or(Units::system())) {
    case UnitSystem::metric:
        break;
    case UnitSystem::imperial:
        return {0, Units::tenFeet, 2 * Units::tenFeet, 3 * Units::tenFeet};
    }
    return {0, 3, 6, 9};
}

Grid build(const PlanInput& input, bool emergency, const std::vector<double>& depthDeltas,
           const std::vector<double>& timeDeltas,
           const std::vector<Planning::Contingency>& variants) {
    Grid grid;
    grid.title = (!input.vizu || emergency)
                     ? I18n::text(ResultGridText::contingencyTitle)
                     : I18n::text(ResultGridText::contingencyCaveTitle, decoShort());
    grid.corner = I18n::text(ResultGridText::contingencyCorner);
    const std::int64_t level = Planning::reserveLevel(input);
    // A plan without a usable reserve level still gets its grid; the heads say nothing then.
    const bool hasLevel = level >= 0 && std::size_t(level) < input.levels.size();
    // A column names the bottom time its variants are planned with, the descent counted as the
    // plan's name, its totals and its print count it: the plan's own column reads the plan's.
    const double bottomMin = PlanFormatter::bottomTimeMinutes(input);
    for (double t : timeDeltas) {
        grid.timeHeads.push_back(
            hasLevel ? I18n::text(ResultGridText::minutesHead, wholeText(bottomMin + t))
                     : std::string(dash));
    }
    for (double d : depthDeltas) {
        grid.depthHeads.push_back(hasLevel ? depthHead(input.levels[std::size_t(level)].depthM + d)
                                           : std::string(dash));
    }
    std::set<std::string> errors;
    for (const auto& v : variants) {
        if (v.error) {
            errors.insert(*v.error);
        }
    }
    for (const auto& e : errors) {
        grid.errors.push_back(I18n::text(ResultGridText::failed) + ": " + e);
    }
    for (double d : depthDeltas) {
        std::vector<Cell> row;
        for (double t : timeDeltas) {
            Cell cell;
            cell.highlight = d == 0 && t == 0;
            const auto match = std::find_if(variants.begin(), variants.end(), [&](const auto& v) {
                return v.depthDelta == d && v.timeDelta == t;
            });
            if (match == variants.end()) {
                cell.main = dash;
            } else {
                cell.present = true;
                cell.failed = match->error.has_value();
                cell.gasOk = match->gasOK;
                cell.main = cell.failed ? I18n::text(ResultGridText::failed)
                                        : PlanFormatter::clock(match->decoTimeMin);
                cell.second = cell.failed ? I18n::text(ResultGridText::seeBelow)
                                          : I18n::text(ResultGridText::runtimeCell,
                                                       PlanFormatter::clock(match->runtimeMin));
            }
            row.push_back(std::move(cell));
        }
        grid.cells.push_back(std::move(row));
    }
    return grid;
}

} // namespace ContingencyGrid

namespace TwoPlanText {

std::string title(const PlanComparison::Row& row, bool cave) {
    const auto& k = row.key;
    if (k == "runtime") {
        return I18n::text(ResultGridText::runtimeTitle);
    }
    if (k == "tts") {
        return cave ? decoShort() : std::string("TTS");
    }
    if (k == "stopTime") {
        return I18n::text(ResultGridText::totalStops);
    }
    if (k == "firstStop") {
        return I18n::text(ResultGridText::firstStop);
    }
    if (k == "cns") {
        return "CNS %";
    }
    if (k == "otu") {
        return "OTU";
    }
    if (k == "stop") {
        return I18n::text(ResultGridText::stopRow) + " " +
               Units::format(row.depthM.value_or(0), UnitQuantity::depth);
    }
    return I18n::text(ResultGridText::gasRow, row.gas.value_or(""));
}

namespace {

bool isTime(const PlanComparison::Row& row) {
    return row.key == "runtime" || row.key == "tts";
}

bool isHold(const PlanComparison::Row& row) {
    return row.key == "stopTime" || row.key == "stop";
}

/// A hold in minutes and seconds with its unit, as the headline names the stops' sum.
std::string holdWithUnit(double minutes) {
    return ModelCompareGrid::holdText(minutes) + " " + I18n::text(ScheduleText::minSec);
}

/// A figure as its cell reads it, on the row's own scale, so a difference of two of them is
/// the difference of what the reader sees.
double shownFigure(const PlanComparison::Row& row, double v, bool cave) {
    if (isTime(row)) {
        return cave ? static_cast<double>(PlanFormatter::momentSeconds(v)) / 60.0
                    : static_cast<double>(PlanFormatter::wholeMinutes(v));
    }
    if (isHold(row)) {
        const std::int64_t seconds = PlanFormatter::javaRound(std::max(v, 0.0) * 60);
        // Under half a second the hold reads in milliseconds, and so does its difference.
        return seconds == 0 ? v : static_cast<double>(seconds) / 60.0;
    }
    if (row.key == "firstStop") {
        const double shown = roundHalfAway(Units::display(v, UnitQuantity::depth));
        return std::isfinite(shown) ? Units::metricFromDisplay(shown, UnitQuantity::depth) : v;
    }
    if (row.key == "cns") {
        return static_cast<double>(PlanFormatter::cnsPercent(v));
    }
    if (row.key == "otu") {
        return otuShown(v).value_or(v);
    }
    return v;
}

/// The size of a difference in the row's format; never "—", since both figures are there.
std::string magnitudeText(const PlanComparison::Row& row, double d, bool cave) {
    if (isTime(row)) {
        return cave ? PlanFormatter::momentClock(d) : PlanFormatter::clock(d);
    }
    if (isHold(row)) {
        return holdWithUnit(d);
    }
    if (row.key == "firstStop") {
        return Units::format(d, UnitQuantity::depth);
    }
    if (row.key == "cns" || row.key == "otu") {
        return wholeText(d);
    }
    // To the finer of the two gas figures, so "99 cu ft" and "28.7 cu ft" differ by 70.3.
    const int digits = std::max(row.a ? row.digitsA : 0, row.b ? row.digitsB : 0);
    return Units::format(d, UnitQuantity::gasVolume, digits);
}

} // namespace

std::string value(const PlanComparison::Row& row, Side side, bool cave) {
    const std::optional<double> v = side == Side::a ? row.a : row.b;
    if (!v) {
        return dash;
    }
    const auto& k = row.key;
    if (isTime(row)) {
        return cave ? PlanFormatter::momentClock(*v) : PlanFormatter::clock(*v);
    }
    if (isHold(row)) {
        return holdWithUnit(*v);
    }
    if (k == "firstStop") {
        return *v > 0 ? Units::format(*v, UnitQuantity::depth) : std::string(dash);
    }
    if (k == "cns") {
        return std::to_string(PlanFormatter::cnsPercent(*v));
    }
    if (k == "otu") {
        const auto whole = truncatedInt64(*v);
        return whole ? std::to_string(*whole) : std::string(dash);
    }
    return Units::format(*v, UnitQuantity::gasVolume, side == Side::a ? row.digitsA : row.digitsB);
}

Difference difference(const PlanComparison::Row& row, bool cave) {
    // A stop or a gas one plan lacks is none in it: the column then adds up to the totals.
    const bool noneIsZero = row.key == "stop" || row.key == "gas";
    const auto a = noneIsZero && !row.a ? std::optional<double>(0.0) : row.a;
    const auto b = noneIsZero && !row.b ? std::optional<double>(0.0) : row.b;
    if (!a || !b || !std::isfinite(*a) || !std::isfinite(*b)) {
        return {dash, Trend::unknown};
    }
    // A plan without stops has no first stop to be deeper or shallower than the other's.
    if (row.key == "firstStop" && !(*a > 0 && *b > 0)) {
        return {dash, Trend::unknown};
    }
    const double d = shownFigure(row, *b, cave) - shownFigure(row, *a, cave);
    const std::string shown = magnitudeText(row, std::abs(d), cave);
    if (d > 1e-9) {
        return {std::string("+").append(shown), Trend::worse};
    }
    if (d < -1e-9) {
        return {std::string("\u2212").append(shown), Trend::better};
    }
    return {std::string("\u00b1").append(shown), Trend::same};
}

} // namespace TwoPlanText

} // namespace ostrakel
