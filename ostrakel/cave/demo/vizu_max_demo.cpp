// The sample data of the extended cave planner: an open-circuit scooter dive over a small
// surveyed cave, a rebreather hybrid dive, and a logged dive that replays a computed plan.
#include "ostrakel/cave/demo/vizu_max_demo.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/cave/team/vizu_compare.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ostrakel::VizuMaxDemo {

namespace {

// Stored profiles and tanks hold at most this many samples.
constexpr std::size_t maxSamples = 2400;
constexpr std::int64_t stepSec = 10;

Cylinder cylinder(Gas gas, GasRole role, double volumeL) {
    return Cylinder(Uuid::random(), gas, role, volumeL, 200, true);
}

/// The values both samples share; each adds its speed, points and stages.
VizuPlan shared(double swimSpeedMpm) {
    VizuPlan plan;
    plan.version = 1;
    plan.swimSpeedMpm = swimSpeedMpm;
    plan.turnRule = TurnRule::thirds;
    plan.turnReserveBar = 0;
    plan.sidemountBalanceBar = 30;
    plan.targetHoldMin = 0;
    plan.outOfGas = VizuOutOfGas{.enabled = true,
                                 .pairFactor = 2,
                                 .problemMin = 3,
                                 .speedFactor = 1,
                                 .oneStageForTwo = true,
                                 .floorBar = 20};
    plan.bailout = VizuBailout{.stressRmv = 42, .stressMin = 5, .margin = 1.5, .team = false};
    plan.stageRule = StageRule::thirds;
    plan.maxStagesPerDiver = 2;
    return plan;
}

VizuPoint point(VizuPointKind kind, std::string name, double distanceM, double depthM) {
    VizuPoint p;
    p.kind = kind;
    p.name = std::move(name);
    p.distanceM = distanceM;
    p.depthM = depthM;
    return p;
}

VizuStage stage(const Cylinder& c, const VizuPoint& dropAt) {
    return VizuStage{.cylinderId = c.id.lowercaseText(), .dropPointId = dropAt.id};
}

VizuStation station(std::string id, std::string name, double depthM, double x, double y,
                    bool entrance) {
    VizuStation s;
    s.id = std::move(id);
    s.name = std::move(name);
    s.depthM = depthM;
    s.x = x;
    s.y = y;
    s.entrance = entrance;
    return s;
}

VizuLeg leg(std::string from, std::string to, double lengthM, std::string line) {
    return VizuLeg{
        .from = std::move(from), .to = std::move(to), .lengthM = lengthM, .line = std::move(line)};
}

VizuProfile caveProfile() {
    VizuProfile profile;
    profile.id = "cavemax-demo";
    profile.name = "Vizu A";
    profile.source = VizuProfileSource::manual;
    profile.visibility = VizuVisibility::mine;
    profile.createdAt = vizuNowMs();
    profile.updatedAt = vizuNowMs();
    profile.stations = {
        station("E", "Вход", 9, 0, 0, true),      station("T1", "T1", 18, 240, 320, false),
        station("T2", "T2", 30, 640, 620, false), station("T3", "", 30, 280, 1100, false),
        station("B1", "B1", 25, 940, 820, false),
    };
    profile.legs = {
        leg("E", "T1", 400, ""),
        leg("T1", "T2", 500, ""),
        leg("T2", "T3", 600, ""),
        leg("T2", "B1", 360.6, "B"),
    };
    return profile;
}

TeamCylinder teamCylinder(double volumeL, double startBar, bool isStage) {
    return TeamCylinder{
        .gas = Gas(0.32, 0), .volumeL = volumeL, .startBar = startBar, .stage = isStage};
}

VizuDiver diver(std::string id, std::string name, double sacLpm, std::vector<TeamCylinder> cyl) {
    VizuDiver d;
    d.id = std::move(id);
    d.name = std::move(name);
    d.sacLpm = sacLpm;
    d.cylinders = std::move(cyl);
    return d;
}

/// Milliseconds since 1970 of a planned run time on the stretched timeline, cut to whole ones.
std::optional<std::int64_t> stretchedMs(double startMs, double runTimeMin) {
    return truncatedInt64(startMs + runTimeMin * 60 * diveStretch * 1000);
}

} // namespace

OcSample oc() {
    PlanInput input = PlanInput::sampleTech();
    input.name = "Vizu A \u00B7 DPV";
    input.env = DiveEnvironment(input.env.altitudeM(), WaterType::fresh);
    input.cylinders = {
        cylinder(Gas(0.32, 0), GasRole::bottom, 40),
        cylinder(Gas(0.32, 0), GasRole::bottom, 11.1),
        cylinder(Gas::oxygen, GasRole::deco, 5.7),
    };
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    input.settings.sacBottom = 12;
    input.settings.sacDeco = 12;

    VizuProfile profile = caveProfile();

    VizuPlan cave = shared(20);
    cave.points = {point(VizuPointKind::entry, "", 0, 9),
                   point(VizuPointKind::target, "", 1500, 30)};
    cave.lineMarkStepM = 50;
    input.vizu = std::move(cave);

    if (const auto route = VizuRoutePlanner::route(profile, "T3", {}, std::nullopt, std::nullopt)) {
        input = VizuRoutePlanner::apply(input, *route);
    }
    if (input.vizu && input.vizu->points.size() >= 2) {
        VizuPlan& plan = input.vizu.mutate();
        plan.stages = {stage(input.cylinders[1], plan.points[1])};
        plan.dpv = VizuDpv{.speedMpm = 45,
                           .burnMin = 90,
                           .batteryShare = 1.0 / 3.0,
                           .towSpeedMpm = 25,
                           .towSacFactor = 1.2,
                           .swimSpeedMpm = std::nullopt,
                           .swimSacFactor = 1.5,
                           .spares = 0,
                           .divers = std::nullopt};
        plan.team = std::vector<VizuDiver>{
            diver("a", "A", 12, {teamCylinder(40, 200, false), teamCylinder(11.1, 200, true)}),
            diver("b", "B", 12, {teamCylinder(36, 230, false), teamCylinder(12, 200, true)}),
            diver("c", "C", 16, {teamCylinder(40, 200, false), teamCylinder(11.1, 200, true)}),
        };
    }
    return OcSample{Vizu::withCompiledLevels(input), std::move(profile)};
}

PlanInput ccr() {
    PlanInput input = PlanInput::sampleCCR();
    input.name = "Vizu B \u00B7 hybrid";
    input.env = DiveEnvironment(input.env.altitudeM(), WaterType::fresh);
    const Gas trimix(0.21, 0.35);
    input.cylinders = {
        cylinder(trimix, GasRole::diluent, 3),    cylinder(trimix, GasRole::bailout, 11.1),
        cylinder(trimix, GasRole::bailout, 11.1), cylinder(Gas::oxygen, GasRole::bailout, 5.7),
        cylinder(trimix, GasRole::bailout, 11.1),
    };
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    input.settings.reserveBar = 50;
    input.settings.bailoutSAC = 20;

    VizuPlan cave = shared(15);
    cave.points = {
        point(VizuPointKind::entry, "", 0, 6),
        point(VizuPointKind::point, "T1", 150, 45),
        point(VizuPointKind::sump, "T2", 450, 20),
        point(VizuPointKind::target, "", 750, 45),
    };
    cave.stages = {stage(input.cylinders[3], cave.points[0]),
                   stage(input.cylinders[4], cave.points[1])};
    cave.bailout.mode = VizuBailoutMode::hybrid;
    input.vizu = std::move(cave);
    return Vizu::withCompiledLevels(input);
}

std::optional<LoggedDive> dive(const PlanInput& plan) {
    Vizu::CalcOptions options;
    options.checks = false;
    options.ndl = true;
    const Vizu::VizuResult result = Vizu::plan(plan, options);
    if (result.error) {
        return std::nullopt;
    }
    const double totalS = result.plan.runtimeMin * 60 * diveStretch;
    if (!std::isfinite(totalS)) {
        return std::nullopt;
    }

    DiveProfile profile;
    profile.id = Uuid::random();
    for (std::int64_t i = 0; double(i * stepSec) <= totalS; ++i) {
        // A run time so long that its samples overflow the stored form makes no profile.
        if (std::size_t(i) >= maxSamples) {
            return std::nullopt;
        }
        const double t = double(i * stepSec);
        const double depthM = VizuCompare::plannedDepth(result.plan.steps, t / 60 / diveStretch);
        const auto cm = roundedInt64(depthM * 100);
        if (!cm) {
            return std::nullopt;
        }
        profile.t.push_back(i * stepSec);
        profile.d.push_back(std::max<std::int64_t>(0, *cm));
    }
    if (profile.t.empty()) {
        return std::nullopt;
    }

    const double startMs = diveStartSec * 1000;
    std::vector<std::pair<std::int64_t, double>> pressures;
    for (const auto& row : result.points) {
        if (const auto ms = stretchedMs(startMs, row.rtIn)) {
            pressures.emplace_back(*ms, row.barIn.empty() ? 0.0 : row.barIn.front());
        }
    }
    for (std::size_t i = result.points.size(); i-- > 1;) {
        const auto& row = result.points[i - 1];
        if (const auto ms = stretchedMs(startMs, row.rtOut)) {
            pressures.emplace_back(*ms, (row.barOut.empty() ? 0.0 : row.barOut.front()) - 12);
        }
    }
    std::stable_sort(pressures.begin(), pressures.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    DiveTank tank;
    tank.name = "T1";
    for (const auto& [ms, bar] : pressures) {
        const std::int64_t s = (ms - std::int64_t(startMs)) / 1000;
        // A tank's times rise strictly and its pressures are never below empty: a later
        // pressure at the same second and a planned shortage add nothing a gauge could read.
        if (s < 0 || (!tank.t.empty() && s <= tank.t.back())) {
            continue;
        }
        const auto tenths = roundedInt64(std::clamp(bar, 0.0, 600.0) * 10);
        if (!tenths) {
            continue;
        }
        tank.t.push_back(s);
        tank.p.push_back(*tenths);
    }
    if (!tank.t.empty() && tank.isValid()) {
        profile.tanks = std::vector<DiveTank>{std::move(tank)};
    }

    std::int64_t deepestCm = 0;
    for (const std::int64_t cm : profile.d) {
        deepestCm = std::max(deepestCm, cm);
    }
    DiveLogEntry entry;
    entry.id = profile.id; // a profile belongs to the entry of its identifier
    entry.date = Date::fromSecondsSince1970(diveStartSec);
    entry.site = plan.name;
    entry.maxDepthM = double(deepestCm) / 100;
    entry.durationMin = double(profile.t.back()) / 60;
    entry.planId = plan.id;
    return LoggedDive{std::move(entry), std::move(profile)};
}

} // namespace ostrakel::VizuMaxDemo
