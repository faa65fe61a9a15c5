// The gas each cylinder still holds after a calculated plan, against its reserve.
#include "ostrakel/deco/gas_remaining.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_internal.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/pressure_left.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace ostrakel::GasRemaining {

namespace {

/// Catalogue texts of a cylinder's name.
inline constexpr TextId loopOxygenName{142};
inline constexpr TextId diluentName{336};
/// {0} a pressure, {1} the volume it stands for.
inline constexpr TextId withVolume{27051};

using detail::pressureText;
using detail::volumeText;

std::string words(std::string_view key, const std::string& a) {
    return GasWords::text(key, a);
}

std::map<std::int64_t, GasUsage> usageByCylinder(const PlanResult& result) {
    std::map<std::int64_t, GasUsage> map;
    for (const auto& usage : result.gasUsage) {
        map.try_emplace(usage.cylinderIndex, usage);
    }
    return map;
}

bool validIndex(const PlanInput& plan, std::int64_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < plan.cylinders.size();
}

/// A sidemount pair breathes as one: the planner charges both cylinders' gas to the first.
/// Shared back out only when the entry is exactly that, so any other use stays as it came.
void splitSidemount(const PlanInput& plan, std::map<std::int64_t, GasUsage>& map) {
    if (!plan.vizu || map.empty()) {
        return;
    }
    const auto pair = VizuRoute::sidemountPair(plan, *plan.vizu);
    if (!pair || !validIndex(plan, pair->first) || !validIndex(plan, pair->second)) {
        return;
    }
    const auto first = map.find(pair->first);
    if (first == map.end() || map.contains(pair->second)) {
        return;
    }
    const double v1 = plan.cylinders[static_cast<std::size_t>(pair->first)].volumeL;
    const double v2 = plan.cylinders[static_cast<std::size_t>(pair->second)].volumeL;
    const GasUsage entry = first->second;
    if (!(std::fabs(entry.litres - (v1 + v2) * entry.barUsed) <= 1e-6)) {
        return;
    }
    first->second.litres = v1 * entry.barUsed;
    GasUsage second = entry;
    second.cylinderIndex = pair->second;
    second.litres = v2 * entry.barUsed;
    map.emplace(pair->second, second);
}

/// The cave calculation books a stage breathed past its fill at exactly its fill, 0 left, and
/// moves the rest onto the back cylinder: a stage reading so came out of that move.
bool givesItsFill(const PlanInput& plan, std::int64_t index, const GasUsage& usage) {
    if (!plan.vizu || plan.isCCR() || !validIndex(plan, index)) {
        return false;
    }
    const auto stages = VizuRoute::stageCylinders(plan, *plan.vizu);
    if (index == VizuRoute::bottomCylinder(plan, *plan.vizu) ||
        std::find(stages.begin(), stages.end(), index) == stages.end()) {
        return false;
    }
    const double fill = plan.cylinders[static_cast<std::size_t>(index)].startPressureBar;
    return fill > 0 && usage.barRemaining == 0.0 && usage.barUsed == fill;
}

bool takesPart(const Cylinder& cylinder, bool ccr, Scenario scenario, bool hasUse) {
    if (!ccr) {
        return cylinder.enabled;
    }
    const bool loopSide = cylinder.role == GasRole::bottom || cylinder.role == GasRole::diluent;
    const bool inScenario = scenario == Scenario::plan ? loopSide : !loopSide;
    // A disabled cylinder that was breathed all the same still shows.
    return inScenario && (cylinder.enabled || hasUse);
}

bool sameCylinder(const Row& a, const Row& b) {
    const double wpA = a.workingPressureBar.value_or(a.startBar);
    const double wpB = b.workingPressureBar.value_or(b.startBar);
    return a.index >= 0 && b.index >= 0 && a.gas == b.gas && a.role == b.role &&
           a.volumeL == b.volumeL && a.startBar == b.startBar && wpA == wpB &&
           a.breathed == b.breathed && a.perSet == b.perSet && a.reserveKind == b.reserveKind &&
           a.givesRest == b.givesRest && a.sharedSupply == b.sharedSupply &&
           std::fabs(a.usedL - b.usedL) < 1e-6;
}

GasWords::Fill rowFill(const Row& row) {
    // One cylinder keeps its size as `fillOf` gives it, so its count to add names it too.
    const std::int64_t perSet = std::max<std::int64_t>(row.perSet, 1);
    return {row.startBar, perSet, row.volumeL / static_cast<double>(perSet),
            row.workingPressureBar.value_or(row.startBar)};
}

bool overFilled(const Row& row) {
    return row.usedBar > row.startBar + 0.5;
}

/// After a use beyond the fill, the cylinders to add, each keeping the row's reserve, as the
/// shortage banner counts them; else nothing.
std::string moreSuffix(const Row& row, std::int64_t alike) {
    if (!overFilled(row)) {
        return {};
    }
    const GasWords::Fill fill = rowFill(row).keeping(row.reserveBar);
    return row.sharedSupply ? GasWords::moreForSharedUse(row.usedBar, fill, alike)
                            : GasWords::moreForUse(row.usedBar, fill, alike);
}

/// The gas-words key of a reserve sentence, named by its rule where a plan has more than one.
std::string reserveKey(std::string_view key, const Row& row) {
    switch (row.reserveKind) {
    case ReserveKind::plan:
        return std::string(key);
    case ReserveKind::backGas:
        return std::string(key) + "_BACK";
    case ReserveKind::stage:
        return std::string(key) + "_STAGE";
    case ReserveKind::decoGas:
        return std::string(key) + "_DECO";
    }
    return std::string(key);
}

/// The back cylinder, or either side of a sidemount pair: both breathe as one and keep one share.
bool isBackGas(const PlanInput& plan, const VizuPlan& cave, std::int64_t index) {
    if (index == VizuRoute::bottomCylinder(plan, cave)) {
        return true;
    }
    const auto pair = VizuRoute::sidemountPair(plan, cave);
    return pair && (index == pair->first || index == pair->second);
}

double positive(double value) {
    return value < 0 ? 0.0 : value;
}

/// The reserve as it reads.
double shownReserveBar(double reserveBar) {
    const double reserve = Units::display(reserveBar, UnitQuantity::pressure);
    return std::isfinite(reserve)
               ? Units::metricFromDisplay(roundHalfAway(reserve), UnitQuantity::pressure)
               : reserveBar;
}

double shownReserveBar(const Row& row) {
    return shownReserveBar(row.reserveBar);
}

/// The pressure left as it reads.
double shownLeftBar(const Row& row) {
    if (row.empty() || row.givesRest) {
        return Units::shownLeft(positive(row.leftBar()), row.startBar);
    }
    return leftBesideReserveBar(row.leftBar(), row.startBar, row.reserveBar);
}

/// A use is gas the dive needs: taken up on every output, as the shortfall is. Beyond the fill
/// the cylinder gives its fill and the rest is a shortfall said as one: a use no cylinder holds
/// is never written as its pressure. Otherwise it is the fill less the left as it reads.
std::string usedPressureText(const Row& row) {
    if (overFilled(row)) {
        return GasWords::use(row.startBar, rowFill(row));
    }
    const double left = shownLeftBar(row);
    if (row.empty() || left == Units::shownLeft(positive(row.leftBar()), row.startBar)) {
        return GasWords::use(row.usedBar, rowFill(row));
    }
    const double fill = Units::display(row.startBar, UnitQuantity::pressure);
    const double used = roundHalfAway(fill) - Units::display(left, UnitQuantity::pressure);
    return Units::format(Units::metricFromDisplay(roundHalfAway(used), UnitQuantity::pressure),
                         UnitQuantity::pressure);
}

/// The margin over the reserve (below it when negative) between the figures the row shows, so
/// the sentence never names a difference the reader cannot take from them.
double shownAboveBar(const Row& row) {
    const double margin = shownLeftBar(row) - shownReserveBar(row);
    if (row.belowReserve()) {
        return std::min(margin, -Units::metricFromDisplay(1, UnitQuantity::pressure));
    }
    return std::max(margin, 0.0);
}

/// A row's volumes as its texts read them, in the diver's unit: the fill, the use taken up and
/// the rest between them, all to the fill's precision, so that used and left add up to the fill
/// the reader sees.
struct ShownVolumes {
    double fill;
    double used;
    double left;
    int digits;
};

/// The gas a bar of the row's pressure stands for, litres, as its fill reads: an imperial
/// cylinder at its rated pressure reads its name's whole cubic feet, and each of its pressures
/// that share of them, so 755 of 3 000 psi in a "15 cu ft" cylinder (14.6 cu ft in fact) is
/// 3.8 cu ft beside 2 245 psi as 11.2, never 4.1 beside 10.9.
double shownLitresPerBar(const Row& row) {
    const double rated = row.workingPressureBar.value_or(row.startBar);
    const double actual = Units::display(positive(row.startL()), UnitQuantity::gasVolume);
    if (!Units::isImperial() || rated != row.startBar || !(actual > 0) || !(row.startBar > 0)) {
        return row.volumeL;
    }
    const std::int64_t perSet = std::max<std::int64_t>(row.perSet, 1);
    const double each = roundHalfAway(actual / static_cast<double>(perSet));
    const double named = static_cast<double>(perSet) * each;
    if (!std::isfinite(named) || !(named > 0)) {
        return row.volumeL;
    }
    return Units::metricFromDisplay(named, UnitQuantity::gasVolume) / row.startBar;
}

ShownVolumes shownVolumes(const Row& row) {
    const auto quantity = UnitQuantity::gasVolume;
    const double litresPerBar = shownLitresPerBar(row);
    double fill = Units::display(positive(row.startBar * litresPerBar), quantity);
    const int digits =
        Units::defaultDigits(quantity, Units::display(positive(row.startL()), quantity));
    const double scale = std::pow(10.0, digits);
    fill = roundHalfAway(fill * scale) / scale;
    if (overFilled(row)) {
        return {fill, fill, 0.0, digits};
    }
    // The use and the rest are the pressures' shares of the fill as it reads. The rest is what
    // the pressure left stands for, unless the use taken up leaves less: a fill read rounded down
    // gives its difference to the use, never to the rest.
    const double usedL = row.volumeL > 0 ? positive(row.usedL) * litresPerBar / row.volumeL : 0.0;
    const double use = std::ceil(Units::display(usedL, quantity) * scale - 1e-9);
    const double rest =
        roundHalfAway(Units::display(shownLeftBar(row) * litresPerBar, quantity) * scale);
    const double left = std::clamp(std::min(rest, fill * scale - use), 0.0, fill * scale) / scale;
    return {fill, fill - left, left, digits};
}

/// The use a row's texts name, in the diver's unit: its pressure's share of the fill, or beyond
/// the fill the whole need, taken up.
double shownUsed(const Row& row) {
    const auto volumes = shownVolumes(row);
    if (!overFilled(row)) {
        return volumes.used;
    }
    const double scale = std::pow(10.0, volumes.digits);
    return std::ceil(Units::display(positive(row.usedL), UnitQuantity::gasVolume) * scale - 1e-9) /
           scale;
}

std::string shownVolumeText(double shown, int digits) {
    return Units::format(Units::metricFromDisplay(shown, UnitQuantity::gasVolume),
                         UnitQuantity::gasVolume, digits);
}

/// The bailout's heading names the scenario its figures come from, as its sentence does.
std::string bailoutHeading(const PlanInput& plan) {
    if (!plan.isCCR() || plan.levels.empty()) {
        return I18n::text(GasLeftText::headBailout);
    }
    if (plan.vizu) {
        // A cave line's bailout figures are its check's worst case: name where that case leaves
        // the loop, never a level of the route.
        const auto worst = Vizu::worstBailoutCase(plan);
        if (!worst || worst->result.error) {
            return I18n::text(GasLeftText::headTurn);
        }
        const auto& steps = worst->result.steps;
        const auto first = std::find_if(steps.begin(), steps.end(),
                                        [](const PlanStep& step) { return !step.isLoop; });
        return first == steps.end()
                   ? I18n::text(GasLeftText::headTurn)
                   : I18n::text(GasLeftText::headLevel,
                                Units::format(first->startDepth, UnitQuantity::depth));
    }
    const auto exit = plan.settings.exitMode();
    if (exit && (*exit == "free" || *exit == "retrace")) {
        return I18n::text(GasLeftText::headBottomEnd);
    }
    if (plan.settings.bailoutAtTurnPoint()) {
        return I18n::text(GasLeftText::headTurn);
    }
    const auto point = bailoutPoint(plan);
    return point ? I18n::text(GasLeftText::headLevel,
                              Units::format(point->depthM, UnitQuantity::depth))
                 : I18n::text(GasLeftText::headBailout);
}

} // namespace

double leftBesideReserveBar(double leftBar, double fillBar, double reserveBar) {
    const double left = Units::shownLeft(positive(leftBar), fillBar);
    if (leftBar < -1e-9 || !std::isfinite(reserveBar)) {
        return left;
    }
    const double reserve = shownReserveBar(reserveBar);
    if (leftBar - reserveBar < -1e-9) {
        const double below = reserve - Units::metricFromDisplay(1, UnitQuantity::pressure);
        return below < left ? std::max(below, 0.0) : left;
    }
    // Above the real reserve the real left is within half a unit of the reserve as it reads.
    return std::min(std::max(left, reserve), fillBar);
}

double reserveBar(const PlanInput& plan, std::int64_t index) {
    if (!plan.vizu || plan.isCCR() || index < 0 ||
        index >= static_cast<std::int64_t>(plan.cylinders.size())) {
        return plan.settings.reserveBar;
    }
    const VizuPlan& cave = *plan.vizu;
    const double fill = plan.cylinders[static_cast<std::size_t>(index)].startPressureBar;
    if (isBackGas(plan, cave, index)) {
        return cave.backReservePressure(fill);
    }
    const auto stages = VizuRoute::stageCylinders(plan, cave);
    for (std::size_t i = 0; i < stages.size() && i < cave.stages.size(); ++i) {
        if (stages[i] == index) {
            const VizuStage& stage = cave.stages[i];
            const double reserve = cave.stageReservePressure(fill, stage.rule, stage.dropFraction);
            return std::isfinite(reserve) ? reserve : plan.settings.reserveBar;
        }
    }
    return plan.settings.reserveBar;
}

ReserveKind reserveKind(const PlanInput& plan, std::int64_t index) {
    if (!plan.vizu || plan.isCCR() || index < 0 ||
        index >= static_cast<std::int64_t>(plan.cylinders.size())) {
        return ReserveKind::plan;
    }
    const VizuPlan& cave = *plan.vizu;
    if (isBackGas(plan, cave, index)) {
        return ReserveKind::backGas;
    }
    const auto stages = VizuRoute::stageCylinders(plan, cave);
    for (std::size_t i = 0; i < stages.size() && i < cave.stages.size(); ++i) {
        if (stages[i] == index) {
            return ReserveKind::stage;
        }
    }
    return plan.cylinders[static_cast<std::size_t>(index)].role == GasRole::deco
               ? ReserveKind::decoGas
               : ReserveKind::plan;
}

GasWords::ReserveRule reserveRule(const PlanInput& plan, std::int64_t index) {
    switch (reserveKind(plan, index)) {
    case ReserveKind::plan:
        return GasWords::ReserveRule::plan;
    case ReserveKind::backGas:
        return GasWords::ReserveRule::backGas;
    case ReserveKind::stage:
        return GasWords::ReserveRule::stage;
    case ReserveKind::decoGas:
        return GasWords::ReserveRule::decoGas;
    }
    return GasWords::ReserveRule::plan;
}

bool oneSupply(const Cylinder& a, const Cylinder& b) {
    return a.gas == b.gas && a.role == b.role && a.volumeL == b.volumeL &&
           a.startPressureBar == b.startPressureBar && a.sizePressureBar() == b.sizePressureBar();
}

std::vector<Alike> alike(const std::vector<Cylinder>& cylinders) {
    std::vector<Alike> out;
    for (std::size_t i = 0; i < cylinders.size(); ++i) {
        const Cylinder& cylinder = cylinders[i];
        const auto same = std::find_if(out.begin(), out.end(), [&](const Alike& entry) {
            const Cylinder& first = cylinders[entry.index];
            return first.enabled == cylinder.enabled && oneSupply(first, cylinder);
        });
        if (same != out.end()) {
            ++same->count;
        } else {
            out.push_back(Alike{i, 1});
        }
    }
    return out;
}

double Row::missingL() const {
    return positive(-leftBar() * volumeL);
}

double Group::leftL() const {
    return static_cast<double>(count) * positive(row.leftBar() * row.volumeL);
}

double Group::missingL() const {
    return static_cast<double>(count) * positive(-row.leftBar() * row.volumeL);
}

double Group::belowReserveL() const {
    return static_cast<double>(count) * positive(-row.aboveReserveBar() * row.volumeL);
}

std::vector<Row> rows(const PlanInput& plan, const std::optional<PlanResult>& result,
                      Scenario scenario) {
    if (!result || result->error) {
        return {};
    }
    auto use = usageByCylinder(*result);
    if (scenario == Scenario::plan) {
        splitSidemount(plan, use);
    }
    const auto& s = plan.settings;
    const bool ccr = plan.isCCR();
    std::vector<Row> list;
    if (scenario == Scenario::plan && ccr) {
        if (const auto oxygen = use.find(GasUsage::rebreatherOxygen); oxygen != use.end()) {
            list.push_back(Row{"#-1", -1, Gas::oxygen, std::nullopt, s.ccrO2CylinderL,
                               s.ccrO2CylinderBar, oxygen->second.litres, oxygen->second.barUsed,
                               s.reserveBar, true, std::nullopt, 1});
        }
    }
    for (std::size_t i = 0; i < plan.cylinders.size(); ++i) {
        const auto& cylinder = plan.cylinders[i];
        const auto index = static_cast<std::int64_t>(i);
        const auto entry = use.find(index);
        const bool hasUse = entry != use.end();
        if (!takesPart(cylinder, ccr, scenario, hasUse)) {
            continue;
        }
        const double usedL = hasUse ? entry->second.litres : 0.0;
        const double usedBar = hasUse ? entry->second.barUsed : 0.0;
        list.push_back(Row{cylinder.id.text(), index, cylinder.gas, cylinder.role, cylinder.volumeL,
                           cylinder.startPressureBar, usedL, usedBar, reserveBar(plan, index),
                           usedL > 0, cylinder.workingPressureBar, fillOf(cylinder).perSet,
                           reserveKind(plan, index)});
        list.back().givesRest =
            scenario == Scenario::plan && hasUse && givesItsFill(plan, index, entry->second);
        const bool carried = cylinder.role == GasRole::deco || cylinder.role == GasRole::bailout;
        list.back().sharedSupply =
            carried && (ccr ? scenario == Scenario::bailout
                            : plan.vizu && !VizuRoute::placedOnLine(plan, *plan.vizu, index));
    }
    return list;
}

std::vector<Group> groups(const std::vector<Row>& rows) {
    std::vector<Group> list;
    for (const auto& row : rows) {
        const auto group = std::find_if(list.begin(), list.end(),
                                        [&](const Group& g) { return sameCylinder(g.row, row); });
        if (group != list.end()) {
            ++group->count;
        } else {
            list.push_back(Group{1, row});
        }
    }
    return list;
}

std::string heading(const PlanInput& plan, Scenario scenario) {
    switch (scenario) {
    case Scenario::bailout:
        return bailoutHeading(plan);
    case Scenario::plan:
        return I18n::text(plan.isCCR() ? GasLeftText::headLoop : GasLeftText::headPlan);
    }
    return {};
}

std::string defaultName(const PlanInput& plan, const Row& row) {
    std::string gasPart;
    if (row.index < 0) {
        gasPart = I18n::text(loopOxygenName);
    } else if (plan.isCCR() && (row.role == GasRole::bottom || row.role == GasRole::diluent)) {
        gasPart = I18n::text(diluentName, row.gas.name());
    } else {
        gasPart = GasWords::shown(row.gas.name());
    }
    const Cylinder cylinder =
        validIndex(plan, row.index)
            ? plan.cylinders[static_cast<std::size_t>(row.index)]
            : Cylinder(Uuid::random(), row.gas, row.role.value_or(GasRole::bottom), row.volumeL,
                       row.startBar, true, std::nullopt, row.workingPressureBar);
    Cylinder sized = cylinder;
    sized.volumeL = row.volumeL;
    return SetName::withGas(gasPart, sized);
}

std::string usedText(const Row& row) {
    if (!row.breathed) {
        return I18n::text(GasLeftText::idle);
    }
    const auto shown = shownVolumes(row);
    return I18n::text(GasLeftText::used, usedPressureText(row),
                      shownVolumeText(shown.used, shown.digits));
}

std::optional<std::string> diluentUsedText(const PlanInput& plan, const PlanResult& result) {
    if (result.error || !(result.ccrDiluentLitres > 0)) {
        return std::nullopt;
    }
    double shown = 0;
    int digits = -1;
    for (const Row& row : rows(plan, result, Scenario::plan)) {
        const bool diluent = row.index >= 0 && row.breathed &&
                             (row.role == GasRole::bottom || row.role == GasRole::diluent);
        if (!diluent) {
            continue;
        }
        digits = std::max(digits, shownVolumes(row).digits);
        shown += shownUsed(row);
    }
    if (digits < 0) {
        // A loop drawing from no cylinder of the plan: the need alone, taken up as a use is.
        return Units::formatUp(result.ccrDiluentLitres, UnitQuantity::gasVolume);
    }
    return shownVolumeText(shown, digits);
}

UsedFigure usedFigure(const Row& row) {
    const int digits = shownVolumes(row).digits;
    if (!row.breathed) {
        return {0.0, digits};
    }
    return {Units::metricFromDisplay(shownUsed(row), UnitQuantity::gasVolume), digits};
}

std::string leftText(const Row& row) {
    const auto shown = shownVolumes(row);
    return I18n::text(GasLeftText::left, pressureText(shownLeftBar(row)),
                      shownVolumeText(shown.left, shown.digits));
}

std::string groupLeftText(const Group& group) {
    // The group's rest is its count of the rest each line shows, so the two never disagree.
    const auto shown = shownVolumes(group.row);
    return I18n::text(GasLeftText::groupLeft,
                      shownVolumeText(static_cast<double>(group.count) * shown.left, shown.digits));
}

std::string reserveText(const Row& row) {
    if (row.givesRest) {
        return I18n::text(GasLeftText::givesRest);
    }
    if (row.empty()) {
        const double shortfall = -row.leftBar();
        std::string text = Units::formatUp(shortfall, UnitQuantity::pressure);
        // Litres only while the shortfall is within one fill; beyond it the cylinder count says
        // more.
        if (!(shortfall > row.startBar + 0.5)) {
            text += " (" + shortfallVolumeText(shortfall, row.volumeL) + ")";
        }
        return missing(row, text);
    }
    const double above = shownAboveBar(row);
    if (row.reserveKind != ReserveKind::plan) {
        // The bar sentence that names the rule, its margin with the litres it stands for.
        const double margin = std::fabs(above);
        const std::string amount = I18n::text(withVolume, pressureText(margin),
                                              volumeText(margin * shownLitresPerBar(row)));
        return GasWords::text(reserveKey(above < -1e-9 ? "BELOW_BAR" : "ABOVE_BAR", row),
                              pressureText(row.reserveBar), amount);
    }
    if (above < -1e-9) {
        return I18n::text(GasLeftText::below, pressureText(row.reserveBar), pressureText(-above),
                          volumeText(-above * shownLitresPerBar(row)));
    }
    return I18n::text(GasLeftText::above, pressureText(row.reserveBar), pressureText(above),
                      volumeText(above * shownLitresPerBar(row)));
}

std::string usedBarText(const Row& row) {
    if (!row.breathed) {
        return I18n::text(GasLeftText::idle);
    }
    return words("GAS_USED_L", usedPressureText(row));
}

std::string leftBarText(const Row& row) {
    return words("LEFT_BAR", pressureText(shownLeftBar(row)));
}

std::string reserveBarText(const Row& row, std::int64_t alike) {
    if (row.givesRest) {
        return I18n::text(GasLeftText::givesRest);
    }
    if (row.empty()) {
        return missing(row, std::nullopt, alike);
    }
    const double above = shownAboveBar(row);
    if (above < -1e-9) {
        return GasWords::text(reserveKey("BELOW_BAR", row), pressureText(row.reserveBar),
                              pressureText(-above));
    }
    return GasWords::text(reserveKey("ABOVE_BAR", row), pressureText(row.reserveBar),
                          pressureText(above));
}

std::string shortfallVolumeText(double shortfallBar, double volumeL) {
    return Units::formatUp(positive(shortfallBar * volumeL), UnitQuantity::gasVolume);
}

std::string missing(const Row& row, const std::optional<std::string>& shortfall,
                    std::int64_t alike) {
    std::string text =
        GasWords::text(reserveKey("GAS_MISSING_BAR", row),
                       shortfall ? *shortfall : GasWords::shortBar(-row.leftBar(), 0),
                       pressureText(row.reserveBar));
    // The sentence names what is missing, so its count is of the cylinders to add; the count of
    // the whole need stays with the used figure.
    const std::string count = moreSuffix(row, alike);
    if (!count.empty() && !text.empty() && text.back() == '.') {
        text.insert(text.size() - 1, count);
    } else {
        text += count;
    }
    return text;
}

std::string line(const Group& group, std::string_view name) {
    const std::string head = group.count < 2 ? std::string(name) + ":"
                                             : I18n::text(GasLeftText::each, group.count, name);
    return head + " " + usedBarText(group.row) + " · " + leftBarText(group.row) + " · " +
           reserveBarText(group.row, group.count);
}

std::string groupName(const PlanInput& plan, const std::vector<Row>& rows, const Group& group,
                      const RowName& name) {
    if (!name) {
        return defaultName(plan, group.row);
    }
    std::string named = name(group.row);
    for (const auto& row : rows) {
        if (sameCylinder(group.row, row) && name(row) != named) {
            return defaultName(plan, group.row);
        }
    }
    return named;
}

std::vector<std::string> lines(const PlanInput& plan, const std::optional<PlanResult>& result,
                               Scenario scenario, const RowName& name,
                               const std::optional<std::string>& head) {
    if (!result) {
        return {};
    }
    std::string first = head ? *head : heading(plan, scenario);
    if (result->error) {
        return {std::move(first), I18n::text(GasLeftText::none)};
    }
    const auto list = rows(plan, result, scenario);
    if (list.empty()) {
        return {};
    }
    std::vector<std::string> out{std::move(first)};
    for (const auto& group : groups(list)) {
        out.push_back(line(group, groupName(plan, list, group, name)));
    }
    return out;
}

} // namespace ostrakel::GasRemaining

std::size_t std::hash<ostrakel::GasRemaining::Row>::operator()(
    const ostrakel::GasRemaining::Row& row) const noexcept {
    using ostrakel::hashCombine;
    using ostrakel::hashDouble;
    std::size_t seed = std::hash<std::string>{}(row.id);
    hashCombine(seed, std::hash<std::int64_t>{}(row.index));
    hashCombine(seed, std::hash<ostrakel::Gas>{}(row.gas));
    ostrakel::hashOptional(seed, row.role);
    hashCombine(seed, hashDouble(row.volumeL));
    hashCombine(seed, hashDouble(row.startBar));
    hashCombine(seed, hashDouble(row.usedL));
    hashCombine(seed, hashDouble(row.usedBar));
    hashCombine(seed, hashDouble(row.reserveBar));
    hashCombine(seed, std::hash<std::int64_t>{}(row.perSet));
    hashCombine(seed, static_cast<std::size_t>(row.reserveKind));
    hashCombine(seed, row.breathed ? 1u : 0u);
    hashCombine(seed, row.givesRest ? 1u : 0u);
    hashCombine(seed, row.sharedSupply ? 1u : 0u);
    ostrakel::hashOptionalDouble(seed, row.workingPressureBar);
    return seed;
}

std::size_t std::hash<ostrakel::GasRemaining::Group>::operator()(
    const ostrakel::GasRemaining::Group& group) const noexcept {
    std::size_t seed = std::hash<std::int64_t>{}(group.count);
    ostrakel::hashCombine(seed, std::hash<ostrakel::GasRemaining::Row>{}(group.row));
    return seed;
}
