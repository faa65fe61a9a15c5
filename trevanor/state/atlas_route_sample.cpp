// The sample atlas route plans the application can start with.
#include "trevanor/state/atlas_route_sample.hpp"

#include "ostrakel/atlas/vizu_atlas_plans.hpp"
#include "ostrakel/atlas/vizu_atlas_route_edit.hpp"
#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_compile.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/launch_environment.hpp"
#include "ostrakel/util/uuid.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace trevanor::AtlasRouteSample {

using ostrakel::PlanInput;
using ostrakel::VizuValueOrigin;
namespace Routes = ostrakel::VizuAtlasRoutes;

namespace {

// Both samples start their route with this fixed date rather than today's, so the date does not
// vary between runs.
constexpr std::string_view sampleDate = "2026-10-15";

/// The fixed identifiers of the Orda sample, the same on every run.
std::string ordaId(int n) {
    // Pads n with zeros to twelve digits, so 10 ends the identifier in 000000000010. Uniqueness
    // rests on the numbers alone: 1 and 2 go to the route, 10 to 14 to its sections, 500 to the
    // cylinder and 900 to the plan, so a new item needs an unused number.
    return fmt::format("00000000-0000-4000-9000-{:012d}", n);
}

// Typed form of ordaId. If the text did not parse, a random identifier would step in, and the plan
// would no longer keep the same identity from run to run.
ostrakel::Uuid ordaUuid(int n) {
    return ostrakel::Uuid::parse(ordaId(n)).value_or(ostrakel::Uuid::random());
}

// Counterpart of ordaId for the atlas sample: each call gives a new identifier, so two runs never
// share route or section identifiers by design.
std::string freshId() {
    return ostrakel::randomUuid(ostrakel::UuidCase::lower);
}

/// The Orda sample's settings as a stored settings record.
constexpr std::string_view ordaSettings =
    R"({"model":{"type":"buhlmannGF","low":50,"high":80},"mode":"oc","ocConfiguration":"backmount",)"
    R"("bottomSetpoint":1.2,"decoSetpoint":1.3,"setpointByDepth":false,"descentLowSetpoint":0.7,)"
    R"("descentSwitchDepth":35.0,"ascentLowSetpoint":0.7,"ascentSwitchDepth":10.0,"bailoutSAC":null,)"
    R"("bailoutDelayMinutes":0.0,"bubbleCheckMin":0.0,"bubbleCheckDepth":6.0,"bailoutLevel":-1,)"
    R"("bailoutAfterMinutes":null,"bailoutLostCylinderId":null,"descentRate":18.0,"ascentRate":9.0,)"
    R"("finalAscentRate":3.0,"lastStopDepth":3.0,"stopIncrement":3.0,"decoSwitchPpO2":1.6,)"
    R"("bottomPpO2Max":1.4,"sacBottom":16.0,"sacDeco":16.0,"reserveBar":50.0,"safetyStop":true,)"
    R"("safetyStopMinutes":3.0,"safetyStopDepth":5.0,"o2Narcotic":true,"endLimit":30.0,)"
    R"("airBreaks":false,"airBreakOnMinutes":20.0,"airBreakOffMinutes":5.0,"gasSwitchMinutes":1.0,)"
    R"("ccrO2Lpm":1.0,"ccrDiluentLpm":0.5,"loopVolumeL":6.0,"ccrO2CylinderL":3.0,)"
    R"("ccrO2CylinderBar":200.0,"suit":"wet","wetsuitMm":5.0,"undersuitG":200.0,"weightsKg":0.0,)"
    R"("gfsHigh":null,"scr":null,"ccrStopsAscentRate":null,"bailoutTurnPoint":null,)"
    R"("stopPadding":null,"manualSetpoints":null,"gasSetDiluentMode":null,"gasSetGasMode":null,)"
    R"("sacRule":1})";

/// The cave plan both samples start from, before their route is applied.
ostrakel::VizuPlan sharedCave(const ostrakel::VizuAtlasRoute& route) {
    // Only the points depend on the route; the remaining values are the same for both samples.
    // Since the points are derived here, call this once the route has all its sections, and then
    // hand the same route to applyTo.
    ostrakel::VizuPlan cave;
    cave.version = 1;
    cave.points = Routes::placeholder(route);
    cave.swimSpeedMpm = 10.0;
    cave.turnRule = ostrakel::TurnRule::thirds;
    cave.turnFraction.reset();
    cave.turnReserveBar = 0;
    cave.sidemountBalanceBar = 30.0;
    cave.targetHoldMin = 0;
    cave.outOfGas = ostrakel::VizuOutOfGas{true, 2.0, 3.0, 1.0, true, 20.0};
    cave.bailout.stressRmv = 42.0;
    cave.bailout.stressMin = 5.0;
    cave.bailout.swimRmv.reset();
    cave.bailout.margin = 1.5;
    cave.bailout.team = false;
    cave.bailout.mode.reset();
    cave.stageRule = ostrakel::StageRule::thirds;
    cave.maxStagesPerDiver = 2;
    return cave;
}

// The caller supplies the identifier, because the Orda sample needs a fixed one and the atlas
// sample a random one.
ostrakel::Cylinder bottom32(ostrakel::Uuid id) {
    return ostrakel::Cylinder(id, ostrakel::Gas::nitrox(32), ostrakel::GasRole::bottom, 24.0, 232.0,
                              true);
}

// One row of the Orda route. Label, junction, branch and note go into the route in both modes,
// while lengthM and depthM are used only in the demo mode.
struct OrdaSection {
    int n;
    const char* label;
    bool junction;
    const char* branch;
    const char* note;
    double lengthM;
    double depthM;
};

// Label 13 is stored already cut to the label limit.
constexpr std::array<OrdaSection, 5> ordaSections{{
    {10, "B · Узел у Сухого зала", true, "по схеме: ход p_hall_BC",
     "Схема «Ординская пещера — упрощённая схема ходов»: p_entry1 (уверенно), p_entry2 "
     "(уверенно); проходимость не подтверждена",
     150, 10},
    {11, "C · Центральный перекрёсток", true, "Правый Московский ход",
     "Схема «Ординская пещера — упрощённая схема ходов»: p_hall_BC (уверенно); проходимость не "
     "подтверждена",
     100, 15},
    {12, "D · Излом Правого Московского хода", false, "",
     "Схема «Ординская пещера — упрощённая схема ходов»: p_C_RM (уверенно), p_RM1 (уверенно); "
     "проходимость не подтверждена",
     200, 20},
    {13, "E · Северо-восточный угол Большого коль…", true, "Правый Московский ход",
     "Схема «Ординская пещера — упрощённая схема ходов»: p_RM2 (уверенно); проходимость не "
     "подтверждена",
     200, 25},
    {14, "F · Северо-западный угол Большого кольца", false, "",
     "Схема «Ординская пещера — упрощённая схема ходов»: p_RM3 (уверенно); проходимость не "
     "подтверждена",
     150, 25},
}};

} // namespace

// Gives nothing when the atlas lacks its catalogue or plans, when no record has a plan with the
// role "best", or when the catalogue does not know the chosen record. With draft set, the last
// section is left without a depth.
std::optional<PlanInput> atlasPlace(bool draft, const ostrakel::VizuAtlasBundle& atlas) {
    if (!atlas.catalog || !atlas.plans) {
        return std::nullopt;
    }
    const auto& plans = *atlas.plans;
    std::optional<ostrakel::VizuAtlasPlanItem> best;
    std::string recordId;
    // The first record in stored order that has a "best" plan wins, and the search stops there.
    // The plan is copied out because the view lives only for one pass of the loop.
    for (const auto& entry : plans.records()) {
        const auto view = ostrakel::VizuAtlas::plansView(&plans, entry.recordId);
        if (!view) {
            continue;
        }
        const auto found = std::find_if(view->plans.begin(), view->plans.end(),
                                        [](const auto& item) { return item.role == "best"; });
        if (found != view->plans.end()) {
            best = *found;
            recordId = entry.recordId;
            break;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    // Only the chosen record is looked up. If it is missing from the catalogue the function gives
    // up and does not go on to the next candidate.
    const ostrakel::VizuAtlasRecord* record = atlas.catalog->record(recordId);
    if (!record) {
        return std::nullopt;
    }
    // Takes the first entrance the plan lists, or none if the list is empty, since front() on an
    // empty list is undefined.
    const std::optional<std::string> entrance =
        best->entrances.empty() ? std::nullopt : std::optional(best->entrances.front());
    ostrakel::VizuAtlasRoute route =
        Routes::start(*record, atlas.catalog->catalogVersion(), &plans, best->id, entrance,
                      sampleDate, freshId(), freshId());
    // The route is passed without std::move because originFor reads it in the same call and the
    // order in which arguments are evaluated is not fixed.
    route = Routes::setEntryDepth(route, 5.0, Routes::originFor(route, 5.0, VizuValueOrigin::user));
    struct Row {
        const char* label;
        double lengthM;
        std::optional<double> depthM;
        ostrakel::VizuPointKind kind;
        VizuValueOrigin lengthOrigin;
    };
    // The lengths add up to 120 + 90 + 150 = 360 m. A missing depth is kept as an empty optional,
    // distinct from a depth of zero.
    const Row rows[] = {
        {"T1", 120, 12.0, ostrakel::VizuPointKind::point, VizuValueOrigin::source},
        {"R1", 90, 15.0, ostrakel::VizuPointKind::restriction, VizuValueOrigin::user},
        {"", 150, draft ? std::nullopt : std::optional<double>(15.0),
         ostrakel::VizuPointKind::point, VizuValueOrigin::user},
    };
    for (const auto& row : rows) {
        route = Routes::addSection(std::move(route), freshId());
        // Index of the section just added, taken from the size after the addition: with three
        // sections it is 2. The edits below all address the section through it.
        const auto at = static_cast<std::int64_t>(route.sections.size()) - 1;
        route = Routes::updateSection(std::move(route), at, [&](ostrakel::VizuAtlasSection& s) {
            s.toLabel = row.label;
            s.kind = row.kind;
        });
        route = Routes::setLength(std::move(route), at, row.lengthM, row.lengthOrigin);
        route = Routes::setDepth(std::move(route), at, row.depthM, VizuValueOrigin::user);
    }

    PlanInput plan = PlanInput::sampleTech();
    plan.name = record->name;
    // Replaces whatever cylinders the technical sample brought with one bottom and one oxygen deco
    // cylinder.
    plan.cylinders = {bottom32(ostrakel::Uuid::random()),
                      ostrakel::Cylinder(ostrakel::Uuid::random(), ostrakel::Gas::oxygen,
                                         ostrakel::GasRole::deco, 5.7, 200.0, true)};
    // Must come after the loop above, as the placeholder points are built from the finished route.
    plan.vizu = sharedCave(route);
    return Routes::applyTo(std::move(plan), route);
}

// The demo flag decides only whether the entry depth, lengths and depths are filled in, all marked
// with the demo origin. Gives nothing if the catalogue or the record is missing.
std::optional<PlanInput> orda(bool demo, const ostrakel::VizuAtlasBundle& atlas) {
    if (!atlas.catalog) {
        return std::nullopt;
    }
    const ostrakel::VizuAtlasRecord* record = atlas.catalog->record("vizu-orda");
    if (!record) {
        return std::nullopt;
    }
    // Unlike atlasPlace, this works without the atlas plans: a null pointer is passed in their
    // place.
    ostrakel::VizuAtlasRoute route = Routes::start(
        *record, atlas.catalog->catalogVersion(), atlas.plans ? &*atlas.plans : nullptr,
        std::string("vizu-orda-speleo2010-fig1"), std::string("Вход"), sampleDate, ordaId(1),
        ordaId(2));
    // Drops any sections the start brought along, so that section i of the route is row i of
    // ordaSections. The demo loop below relies on that match.
    route.sections.clear();
    ostrakel::VizuSchematicRef schematic;
    schematic.id = "orda-simple-20261014";
    schematic.routeId = "example-A-F";
    for (const auto& row : ordaSections) {
        ostrakel::VizuAtlasSection s;
        s.id = ordaId(row.n);
        s.toLabel = row.label;
        s.toLabelOrigin = VizuValueOrigin::user;
        s.kind = ostrakel::VizuPointKind::point;
        s.junction = row.junction;
        s.branch = row.branch;
        s.note = row.note;
        route.sections.push_back(std::move(s));
        // The schematic lists the same identifiers in the same order as the route's sections, so
        // both must be filled from the same row.
        schematic.sectionIds.push_back(ordaId(row.n));
    }
    route.schematic = std::move(schematic);
    if (demo) {
        route =
            Routes::setEntryDepth(route, 3.0, Routes::originFor(route, 3.0, VizuValueOrigin::demo));
        // One index serves both the table and the route. The five lengths add up to 150 + 100 +
        // 200 + 200 + 150 = 800 m, with depths going from 10 to 25 m.
        for (std::size_t i = 0; i < ordaSections.size(); ++i) {
            const auto at = static_cast<std::int64_t>(i);
            route = Routes::setLength(std::move(route), at, ordaSections[i].lengthM,
                                      VizuValueOrigin::demo);
            route = Routes::setDepth(std::move(route), at, ordaSections[i].depthM,
                                     VizuValueOrigin::demo);
        }
    }

    PlanInput plan = PlanInput::sampleTech();
    plan.id = ordaUuid(900);
    plan.name = "Орда — ДЕМОНСТРАЦИЯ (не съёмка)";
    try {
        // The assignment happens only after parsing and conversion have both succeeded, so an
        // exception from either leaves plan.settings untouched.
        plan.settings = ostrakel::planSettingsFromJson(nlohmann::json::parse(ordaSettings));
    } catch (const std::exception&) {
        // The technical sample's settings stay.
    }
    plan.env = ostrakel::DiveEnvironment(0.0, std::nullopt, ostrakel::WaterType::fresh);
    plan.cylinders = {bottom32(ordaUuid(500))};
    plan.vizu = sharedCave(route);
    return Routes::applyTo(std::move(plan), route);
}

// The environment variable picks the sample: "demo" and "source" lead to the Orda route, while an
// unset or different value leads to the atlas place. The draft flag matters only for the latter.
// An empty result from the Orda route is returned as it is, with no fallback to the atlas place.
std::optional<PlanInput> plan(bool draft, const ostrakel::LaunchEnvironment& env,
                              const ostrakel::VizuAtlasBundle& atlas) {
    const auto which = env.value("TREVANOR_ORDA");
    if (which == std::optional<std::string_view>("demo")) {
        return orda(true, atlas);
    }
    if (which == std::optional<std::string_view>("source")) {
        return orda(false, atlas);
    }
    return atlasPlace(draft, atlas);
}

// Same choice, made with the atlas that is bundled with the application.
std::optional<PlanInput> plan(bool draft, const ostrakel::LaunchEnvironment& env) {
    return plan(draft, env, ostrakel::VizuAtlas::bundled());
}

} // namespace trevanor::AtlasRouteSample
