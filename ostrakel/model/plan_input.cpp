// One dive plan as the user builds it: the universal input of planning.
#include "ostrakel/model/plan_input.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_sample_name.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/hash.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace ostrakel {

namespace {

Cylinder sampleCylinder(Gas gas, GasRole role, double volumeL) {
    return Cylinder(Uuid::random(), gas, role, volumeL, Units::defaultFillBar, true);
}

/// The sample plans' name words and depths. A sample is made in the diver's units: its depth
/// and fills are the round figures of that system (45 m, 150 ft; 200 bar, 3000 psi), and its
/// name states the depth the plan has ("Tx 45 m", "Tx 150 ft"). Like "Tx", the unit symbol is
/// the same in every language.
struct SampleName {
    std::string_view words;
    double depthM;
};
constexpr SampleName sampleNames[] = {{"Tx", 45}, {"CCR", 60}, {"Reef", 24}};

double sampleDepth(const SampleName& sample, UnitSystem system) {
    return Units::roundDefault(sample.depthM, UnitQuantity::depth, system);
}

std::string sampleName(const SampleName& sample, double depthM) {
    const UnitSystem chosen = Units::system();
    std::string_view symbol;
    switch (chosen) {
    case UnitSystem::metric:
        symbol = "m";
        break;
    case UnitSystem::imperial:
        symbol = "ft";
        break;
    }
    return std::string(sample.words) + " " +
           Units::number(depthM, UnitQuantity::depth, std::nullopt, chosen) + " " +
           std::string(symbol);
}

/// The time field takes whole minutes at depth, so a sample's level is one a diver types: a
/// whole `timeAtDepthMin` after a descent that takes the same time in either system (45 m at
/// 18 m/min as 150 ft at 60 ft/min).
PlanInput samplePlan(const SampleName& sample, PlanSettings settings,
                     std::vector<Cylinder> cylinders, double timeAtDepthMin) {
    std::vector<DiveLevel> levels{DiveLevel(Uuid::random(), sample.depthM, 0, 0)};
    // Made in metric and restated, as a sample opened in metric is when the diver switches:
    // either way an imperial sample reads 3000 psi, 750 psi and 30 ft/min, never 2901 or 725.
    PlanInput plan =
        PlanInput(Uuid::random(), {}, DiveEnvironment(0, WaterType::salt), std::move(cylinders),
                  std::move(levels), std::move(settings), std::nullopt, Date::now())
            .withDefaultsIn(UnitSystem::metric, Units::system())
            .withExposure(timeAtDepthMin, 0);
    plan.name = sampleName(sample, plan.levels.front().depthM);
    return plan;
}

/// `value` stands as `factory` is rounded in `from`: a default, restated as `to` rounds it.
template <typename Round>
void restateBy(double& value, double factory, UnitSystem from, UnitSystem to, const Round& round) {
    if (std::fabs(value - round(factory, from)) < 1e-9) {
        value = round(factory, to);
    }
}

void restate(double& value, double factory, UnitQuantity quantity, UnitSystem from, UnitSystem to) {
    restateBy(value, factory, from, to, [quantity](double metric, UnitSystem system) {
        return Units::roundDefault(metric, quantity, system);
    });
}

void restateSwitch(double& value, double factory, Units::SetpointSwitch kind, UnitSystem from,
                   UnitSystem to) {
    restateBy(value, factory, from, to, [kind](double metric, UnitSystem system) {
        return Units::defaultSwitchDepth(metric, kind, system);
    });
}

// The cave plan brings no hash of its own yet: feed the fields that identify a route. Equal
// plans feed equal values, so the hash stays consistent with equality.
std::size_t hashVizu(const VizuPlan& vizu) {
    std::size_t seed = 0;
    hashCombine(seed, std::hash<std::int64_t>{}(vizu.version));
    hashCombine(seed, vizu.points.size());
    for (const auto& point : vizu.points) {
        hashCombine(seed, std::hash<std::string>{}(point.id));
        hashCombine(seed, std::hash<std::string>{}(point.name));
        hashCombine(seed, hashDouble(point.distanceM));
        hashCombine(seed, hashDouble(point.depthM));
        hashCombine(seed, point.depthKnown ? 1u : 0u);
    }
    hashCombine(seed, hashDouble(vizu.swimSpeedMpm));
    hashCombine(seed, hashDouble(vizu.turnReserveBar));
    hashCombine(seed, hashDouble(vizu.targetHoldMin));
    hashCombine(seed, vizu.stages.size());
    hashCombine(seed, vizu.lineMarks.size());
    for (double mark : vizu.lineMarks) {
        hashCombine(seed, hashDouble(mark));
    }
    // The gas rules change the result as much as the route does: a result keyed by this hash
    // must not pass for the plan after a rule edit.
    const auto byValue = [](auto value) { return static_cast<std::size_t>(value); };
    hashCombine(seed, byValue(vizu.turnRule));
    hashOptionalDouble(seed, vizu.turnFraction);
    hashCombine(seed, byValue(vizu.stageRule));
    hashCombine(seed, hashDouble(vizu.sidemountBalanceBar));
    hashOptional(seed, vizu.twinset, byValue);
    const auto& oog = vizu.outOfGas;
    hashCombine(seed, oog.enabled ? 1u : 0u);
    hashCombine(seed, oog.oneStageForTwo ? 1u : 0u);
    for (const double value :
         {oog.pairFactor, oog.problemMin, oog.speedFactor, oog.floorBar, vizu.bailout.stressRmv,
          vizu.bailout.stressMin, vizu.bailout.margin}) {
        hashCombine(seed, hashDouble(value));
    }
    hashOptionalDouble(seed, vizu.bailout.swimRmv);
    hashCombine(seed, vizu.bailout.team ? 1u : 0u);
    hashOptional(seed, vizu.bailout.mode, byValue);
    hashOptional(seed, vizu.level, byValue);
    hashOptional(seed, vizu.preset, byValue);
    hashCombine(seed, vizu.ccr ? 1u : 0u);
    if (vizu.ccr) {
        for (const double value : {vizu.ccr->scrubberMin, vizu.ccr->scrubberShare,
                                   vizu.ccr->o2Share, vizu.ccr->diluentShare}) {
            hashCombine(seed, hashDouble(value));
        }
        hashCombine(seed, vizu.ccr->mixedTeam ? 1u : 0u);
    }
    return seed;
}

std::size_t hashPlan(const PlanInput& plan) {
    std::size_t seed = 0;
    hashCombine(seed, std::hash<Uuid>{}(plan.id));
    hashCombine(seed, std::hash<std::string>{}(plan.name));
    hashCombine(seed, std::hash<DiveEnvironment>{}(plan.env));
    hashList(seed, plan.cylinders);
    hashList(seed, plan.levels);
    hashCombine(seed, std::hash<PlanSettings>{}(plan.settings));
    hashCombine(seed, plan.previous ? 1u : 0u);
    if (plan.previous) {
        hashCombine(seed, std::hash<PreviousDive>{}(*plan.previous));
    }
    hashCombine(seed, plan.equipmentSnapshots ? 1u : 0u);
    if (plan.equipmentSnapshots) {
        hashCombine(seed, plan.equipmentSnapshots->size());
        for (const auto& [key, snapshot] : *plan.equipmentSnapshots) {
            hashCombine(seed, std::hash<std::string>{}(key));
            hashCombine(seed, std::hash<EquipmentSnapshot>{}(snapshot));
        }
    }
    hashOptional(seed, plan.siteId);
    hashCombine(seed, plan.vizu ? 1u : 0u);
    if (plan.vizu) {
        hashCombine(seed, hashVizu(*plan.vizu));
    }
    hashCombine(seed, plan.certAck ? 1u : 0u);
    if (plan.certAck) {
        hashList(seed, *plan.certAck);
    }
    hashOptional(seed, plan.rebreather);
    hashOptional(seed, plan.equipmentChoice);
    hashCombine(seed, hashDouble(plan.savedAt.secondsSince2001));
    hashCombine(seed, std::hash<CowOptional<AnyJSON>>{}(plan.androidRecord));
    return seed;
}

} // namespace

PlanInput::PlanInput(Uuid id_, std::string name_, DiveEnvironment env_,
                     std::vector<Cylinder> cylinders_, std::vector<DiveLevel> levels_,
                     PlanSettings settings_, std::optional<PreviousDive> previous_, Date savedAt_)
    : id(id_), name(std::move(name_)), env(std::move(env_)), cylinders(std::move(cylinders_)),
      levels(std::move(levels_)), settings(std::move(settings_)), previous(std::move(previous_)),
      savedAt(savedAt_) {}

PlanInput PlanInput::withDefaultsIn(UnitSystem from, UnitSystem to) const {
    PlanInput copy = *this;
    if (from == to) {
        return copy;
    }
    const PlanSettings factory;
    for (Cylinder& cylinder : copy.cylinders) {
        restate(cylinder.startPressureBar, Units::defaultFillBar, UnitQuantity::pressure, from, to);
    }
    PlanSettings& s = copy.settings;
    restate(s.ccrO2CylinderBar, factory.ccrO2CylinderBar, UnitQuantity::pressure, from, to);
    restate(s.reserveBar, factory.reserveBar, UnitQuantity::pressure, from, to);
    // 30 m of narcotic depth is 100 ft to an imperial diver, not 98.4.
    restate(s.endLimit, factory.endLimit, UnitQuantity::depth, from, to);
    restate(s.descentRate, factory.descentRate, UnitQuantity::speed, from, to);
    restate(s.ascentRate, factory.ascentRate, UnitQuantity::speed, from, to);
    // Rounded so that every level and stop keeps the setpoint it has in the other system.
    restateSwitch(s.descentSwitchDepth, factory.descentSwitchDepth, Units::SetpointSwitch::descent,
                  from, to);
    restateSwitch(s.ascentSwitchDepth, factory.ascentSwitchDepth, Units::SetpointSwitch::ascent,
                  from, to);
    // A cave line's depths are the cave's, never a sample's.
    if (!copy.vizu) {
        for (DiveLevel& level : copy.levels) {
            for (const auto& sample : sampleNames) {
                const double before = level.depthM;
                restate(level.depthM, sample.depthM, UnitQuantity::depth, from, to);
                if (level.depthM != before) {
                    break;
                }
            }
        }
    }
    return copy;
}

PlanInput PlanInput::sampleTech() {
    PlanSettings settings;
    settings.bailoutDelayMinutes = 1;
    // Its level ends at 25:00 after the 2:30 descent, as it did at 22.5 min: the planner ends a
    // level on the whole minute.
    return samplePlan(sampleNames[0], std::move(settings),
                      {sampleCylinder(Gas(0.21, 0.35), GasRole::bottom, 24),
                       sampleCylinder(Gas(0.50, 0), GasRole::deco, 11.1),
                       sampleCylinder(Gas(1.0, 0), GasRole::deco, 11.1)},
                      22);
}

PlanInput PlanInput::sampleCCR() {
    PlanSettings settings;
    settings.mode = BreathingMode::ccr;
    settings.bottomSetpoint = 1.2;
    settings.decoSetpoint = 1.3;
    settings.model = DecoModel::vpmB(2);
    settings.bailoutDelayMinutes = 1;
    // Its level ends at 30:00 after the 3:20 descent.
    return samplePlan(sampleNames[1], std::move(settings),
                      {sampleCylinder(Gas(0.18, 0.45), GasRole::diluent, 3.0),
                       sampleCylinder(Gas(0.21, 0.35), GasRole::bailout, 11.1),
                       sampleCylinder(Gas(0.50, 0), GasRole::bailout, 11.1),
                       sampleCylinder(Gas(1.0, 0), GasRole::bailout, 11.1)},
                      26);
}

PlanInput PlanInput::sampleRec() {
    PlanSettings settings;
    settings.model = DecoModel::buhlmannGF(30, 70);
    settings.bailoutDelayMinutes = 1;
    // Its level ends at 35:00 after the 1:20 descent, as it did at 33.7 min.
    return samplePlan(sampleNames[2], std::move(settings),
                      {sampleCylinder(Gas(0.32, 0), GasRole::bottom, 11.1)}, 33);
}

std::optional<std::string> PlanInput::sampleNameNow(std::string_view name,
                                                    std::optional<double> depthM) {
    // Any unit label after the depth: a name made with the label of the interface language
    // ("Tx 45 м") is a sample's name too.
    constexpr std::size_t longestLabel = 8;
    const auto blank = name.rfind(' ');
    if (blank == std::string_view::npos || name.size() - blank - 1 > longestLabel ||
        blank + 1 == name.size()) {
        return std::nullopt;
    }
    const auto head = name.substr(0, blank);
    constexpr UnitSystem systems[] = {UnitSystem::metric, UnitSystem::imperial};
    for (const auto& sample : sampleNames) {
        // The sample's metric depth, and its round imperial one, as either system names them:
        // older versions named the metric sample in converted feet ("Tx 148 ft"), and their
        // stored plans keep that name.
        bool named = false;
        bool ownDepth = false;
        for (const auto made : systems) {
            const double own = sampleDepth(sample, made);
            ownDepth = ownDepth || (depthM && std::fabs(*depthM - own) < 1e-6);
            for (const auto shown : systems) {
                named = named ||
                        head == std::string(sample.words) + " " +
                                    Units::number(own, UnitQuantity::depth, std::nullopt, shown);
            }
        }
        // A name that followed the plan to a depth of the diver's states that depth.
        for (const auto shown : systems) {
            if (depthM && !named &&
                head == std::string(sample.words) + " " +
                            Units::number(*depthM, UnitQuantity::depth, std::nullopt, shown)) {
                return sampleName(sample, *depthM);
            }
        }
        if (!named) {
            continue;
        }
        // A sample the diver took to a depth of its own keeps its name: renamed, it would
        // state a depth the plan does not have.
        if (depthM && !ownDepth) {
            return std::string(name);
        }
        return sampleName(sample, ownDepth ? *depthM : sampleDepth(sample, Units::system()));
    }
    return std::nullopt;
}

std::optional<double> sampleNameDepthM(const PlanInput& plan) {
    std::optional<double> deepest;
    for (const auto& level : plan.levels) {
        // A level of negative duration holds the place of a cave line not drawn yet: its depth
        // is no depth of the dive.
        if (level.durationMin >= 0 && std::isfinite(level.depthM)) {
            deepest = std::max(deepest.value_or(level.depthM), level.depthM);
        }
    }
    return deepest;
}

namespace {

/// The gas family the open-circuit sample's name gives its bottom gases: "Tx" while one holds
/// helium, "EAN" while one is richer than air, else air in the diver's language. Stored names
/// keep "Tx", so a name nobody typed follows the gas the diver sets.
std::string bottomGasFamily(const PlanInput& plan) {
    constexpr TextId airName{95};
    bool nitrox = false;
    bool any = false;
    for (const auto& cylinder : plan.cylinders) {
        if (cylinder.role != GasRole::bottom || !cylinder.gas.isValid()) {
            continue;
        }
        any = true;
        if (cylinder.gas.fHe > 0) {
            return std::string(sampleNames[0].words);
        }
        nitrox = nitrox || cylinder.gas.name() != "Air";
    }
    if (!any) {
        return std::string(sampleNames[0].words);
    }
    return nitrox ? std::string("EAN") : I18n::text(airName);
}

} // namespace

std::optional<std::string> shownSampleName(const PlanInput& plan) {
    auto named = PlanInput::sampleNameNow(plan.name, sampleNameDepthM(plan));
    if (!named) {
        return std::nullopt;
    }
    const std::string tech = std::string(sampleNames[0].words) + " ";
    if (!plan.isCCR() && named->starts_with(tech)) {
        *named = bottomGasFamily(plan) + named->substr(tech.size() - 1);
    }
    // The stored name keeps the symbol every language shares, so a sample made before the diver
    // chose a language or units still reads in those chosen.
    const auto blank = named->rfind(' ');
    const std::string_view symbol = std::string_view(*named).substr(blank + 1);
    if (symbol == "m") {
        return named->substr(0, blank + 1) + Units::label(UnitQuantity::depth, UnitSystem::metric);
    }
    if (symbol == "ft") {
        return named->substr(0, blank + 1) +
               Units::label(UnitQuantity::depth, UnitSystem::imperial);
    }
    return named;
}

std::optional<double> sampleNameStatedDepthM(std::string_view name) {
    constexpr std::size_t longestLabel = 8;
    const auto blank = name.rfind(' ');
    if (blank == std::string_view::npos || name.size() - blank - 1 > longestLabel) {
        return std::nullopt;
    }
    const auto head = name.substr(0, blank);
    const auto figureAt = head.rfind(' ');
    if (figureAt == std::string_view::npos) {
        return std::nullopt;
    }
    const auto figure = head.substr(figureAt + 1);
    double stated = 0;
    const auto [end, error] = std::from_chars(figure.data(), figure.data() + figure.size(), stated);
    if (error != std::errc{} || end != figure.data() + figure.size() || !std::isfinite(stated)) {
        return std::nullopt;
    }
    // A stored name keeps the symbol every language shares: "ft" says feet, anything else metres.
    constexpr double metresPerFoot = 0.3048;
    const double statedM = name.substr(blank + 1) == "ft" ? stated * metresPerFoot : stated;
    if (sampleNameAtDepth(name, statedM, statedM) != std::string(name)) {
        return std::nullopt;
    }
    return statedM;
}

std::optional<std::string> sampleNameAtDepth(std::string_view name, double fromM, double toM) {
    constexpr std::size_t longestLabel = 8;
    const auto blank = name.rfind(' ');
    if (blank == std::string_view::npos || name.size() - blank - 1 > longestLabel ||
        blank + 1 == name.size() || !std::isfinite(fromM) || !std::isfinite(toM)) {
        return std::nullopt;
    }
    const auto head = name.substr(0, blank);
    const auto label = name.substr(blank + 1);
    constexpr UnitSystem systems[] = {UnitSystem::metric, UnitSystem::imperial};
    for (const auto& sample : sampleNames) {
        for (const auto shown : systems) {
            if (head == std::string(sample.words) + " " +
                            Units::number(fromM, UnitQuantity::depth, std::nullopt, shown)) {
                // Said in the units it was said in: the label is that system's.
                return std::string(sample.words) + " " +
                       Units::number(toM, UnitQuantity::depth, std::nullopt, shown) + " " +
                       std::string(label);
            }
        }
    }
    return std::nullopt;
}

EquipmentConfiguration PlanInput::equipmentConfiguration() const {
    return isCCR() ? EquipmentConfiguration::ccr : settings.ocConfiguration;
}

PlanInput PlanInput::withMinimumSwitchTime() const {
    PlanInput copy = *this;
    copy.settings.gasSwitchMinutes = switchMinutes(settings);
    return copy;
}

double switchMinutes(const PlanSettings& settings) {
    const double minutes = settings.gasSwitchMinutes;
    return std::isnan(minutes) || minutes < 1 ? 1.0 : minutes;
}

bool operator==(const PlanInput& a, const PlanInput& b) {
    return a.id == b.id && a.name == b.name && a.env == b.env && a.cylinders == b.cylinders &&
           a.levels == b.levels && a.settings == b.settings && a.previous == b.previous &&
           a.equipmentSnapshots == b.equipmentSnapshots && a.siteId == b.siteId &&
           a.vizu == b.vizu && a.certAck == b.certAck && a.rebreather == b.rebreather &&
           a.equipmentChoice == b.equipmentChoice && a.savedAt == b.savedAt &&
           a.androidRecord == b.androidRecord;
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::PlanInput>::operator()(const ostrakel::PlanInput& plan) const noexcept {
    return ostrakel::hashPlan(plan);
}
