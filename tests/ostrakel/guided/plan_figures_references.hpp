// The reference plans every figure of the agreement suites is checked over, in each unit system
// and language, and the helpers that run them.
#pragma once

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_itinerary.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/cave/network/vizu_entry.hpp"
#include "ostrakel/cave/photo/vizu_photo_build.hpp"
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/cave/team/vizu_max_report.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/cave/timeline/vizu_what_if.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/community/vizu_card_calc.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/docs/wet_notes.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_mapper_internal.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_step.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/uuid.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ostrakel_tests::plan_figures {

using namespace ostrakel;

struct Variant {
    const char* name;
    UnitSystem units;
    const char* language;
};

inline const std::vector<Variant>& variants() {
    static const std::vector<Variant> list{{"metric en", UnitSystem::metric, "en"},
                                           {"metric ru", UnitSystem::metric, "ru"},
                                           {"imperial en", UnitSystem::imperial, "en"},
                                           {"imperial ru", UnitSystem::imperial, "ru"}};
    return list;
}

inline DuzeduridContext context(UnitSystem units) {
    DuzeduridContext c(Units::planningSettings(PlanSettings{}, units),
                       DiveEnvironment(0, WaterType::fresh));
    auto counter = std::make_shared<int>(0);
    c.newId = [counter] {
        Uuid::Bytes b{};
        b[15] = static_cast<std::uint8_t>(++*counter);
        return Uuid(b);
    };
    return c;
}

inline ManualGas row(std::string gas, std::optional<double> switchDepth = {},
                     std::optional<double> volume = {}, std::int64_t count = 1,
                     std::optional<std::string> role = {}) {
    ManualGas r{std::move(gas), switchDepth, volume, count};
    r.role = std::move(role);
    return r;
}

inline ModeTree withRows(ProvMode mode, std::vector<ManualGas> rows, double depth, double time) {
    auto tree = Duzedurid::setManual(Duzedurid::newTree(mode), std::move(rows));
    tree.answers.branch = GasBranch::manual;
    tree.answers.depth = depth;
    tree.answers.time = time;
    return tree;
}

/// A cave line of `lengthM` at `depthM` by thirds, twin 12 L of air.
inline ModeTree caveLine(double lengthM, double depthM) {
    auto tree = withRows(ProvMode::vizu, {row("Air", {}, 12.0, 2, "bottom")}, depthM, 30);
    tree.answers.routeOn = true;
    tree.answers.routeEntry = 6;
    tree.answers.routePenetration = lengthM;
    return tree;
}

/// The line a walk planned: entered at the surface, so its stops are held inside the cave,
/// twin 12 L of EAN32 filled to 232 bar, by thirds.
inline ModeTree caveLineFromTheSurface() {
    auto bottom = row("EAN32", {}, 12.0, 2, "bottom");
    bottom.startBar = 232;
    auto tree = withRows(ProvMode::vizu, {bottom}, 20, 50);
    tree.answers.routeOn = true;
    tree.answers.routeEntry = 0;
    tree.answers.routePenetration = 1000;
    return tree;
}

/// `plan` keeping its first cylinder, the rest replaced by two of the gas of cylinder `from`:
/// the first of `firstL`, the second of `secondL` water volume.
inline PlanInput twoOfOneGas(PlanInput plan, std::size_t from, double firstL, double secondL) {
    Cylinder first = plan.cylinders[from];
    first.volumeL = firstL;
    Cylinder second = first;
    second.id = Uuid::random();
    second.volumeL = secondL;
    plan.cylinders.erase(plan.cylinders.begin() + 1, plan.cylinders.end());
    plan.cylinders.push_back(first);
    plan.cylinders.push_back(second);
    return plan;
}

/// `check(c, plan)` for every case of `cases` (each with `name` and `plan()`) in every variant,
/// traced by both.
template <typename Cases, typename Check>
inline void forEachPlanCase(const Cases& cases, Check check) {
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(variant.name) + ", " + c.name);
            check(c, c.plan());
        }
    }
}

struct Reference {
    const char* name;
    std::function<ModeTree()> tree;
    /// A change the diver makes to the mapped plan before it runs (a jump, a scooter), or a
    /// route the plan takes from elsewhere (a community card).
    std::function<DuzeduridRun(const ModeTree&, DuzeduridContext)> run{};
};

/// The guided cave line with a change made to its plan, run as the guided planner runs it.
inline std::function<DuzeduridRun(const ModeTree&, DuzeduridContext)>
changed(std::function<void(PlanInput&)> change) {
    return [change](const ModeTree& tree, DuzeduridContext c) {
        auto mapped = DuzeduridMapper::mapped(tree, c);
        change(mapped.input);
        return DuzeduridMapper::runMapped(tree, c, std::move(mapped));
    };
}

/// `caveLine(1000, 20)` on `rows`, every cylinder filled to `fillBar`, its stages dropped at a
/// point "D1" put `dropM` along the line.
inline DuzeduridRun stageDroppedAt(UnitSystem units, const std::vector<ManualGas>& rows,
                                   double fillBar, double dropM) {
    return changed([fillBar, dropM](PlanInput& input) {
        for (auto& cylinder : input.cylinders) {
            cylinder.startPressureBar = fillBar;
        }
        auto& cave = input.vizu.mutate();
        VizuPoint drop = cave.points.back();
        drop.id = "D1";
        drop.name = "D1";
        drop.distanceM = dropM;
        drop.kind = VizuPointKind::point;
        const auto after = std::ranges::find_if(
            cave.points, [&](const VizuPoint& p) { return p.distanceM > dropM; });
        cave.points.insert(after, drop);
        for (auto& stage : cave.stages) {
            stage.dropPointId = drop.id;
        }
    })(Duzedurid::setManual(caveLine(1000, 20), rows), context(units));
}

/// The guided cave line's diver and gas on a line traced on a photographed map (1.5 m per
/// pixel), its depths typed and its distances confirmed as the diver does before planning.
inline void tracedOnAPhoto(PlanInput& input) {
    namespace Photo = VizuPhotoPlan;
    const auto depth = [](double m) { return Photo::Value{m, 0.0, Photo::Origin::user, true}; };
    const std::vector<Photo::RoutePoint> route{{Photo::Px{0, 0}, "Entry", depth(6)},
                                               {Photo::Px{200, 0}, "Room", depth(18)},
                                               {Photo::Px{380, 160}, "End", depth(21)}};
    auto built = Photo::build(route, Photo::Scale{1.5, 0.04, Photo::Capture::photo},
                              Photo::Capture::photo, std::nullopt);
    if (!built) {
        ADD_FAILURE() << "the traced route gives no plan";
        return;
    }
    for (auto& point : built->draft.points) {
        point.distance.confirmed = true;
    }
    auto& cave = input.vizu.mutate();
    cave.points = built->points;
    cave.photoPlan = built->draft;
}

/// A sump surveyed by a diver: 300 m from an entrance pool at 6 m to a depth of 21 m, or, when
/// `far`, 600 m from the surface to 21 m.
inline std::string surveyedSump(bool far) {
    std::string text = "*begin sump\n"
                       "*entrance 0\n"
                       "*calibrate depth 0 -1\n"
                       "*data diving from to tape compass fromdepth todepth\n";
    text += far ? "0 1 100 090 0 12\n1 2 150 090 12 18\n2 3 150 100 18 20\n3 4 200 080 20 21\n"
                : "0 1 60 090 6 15\n1 2 80 090 15 18\n2 3 80 100 18 20\n3 4 80 080 20 21\n";
    return text + "*end sump\n";
}

/// The guided cave line's diver and gas on the route to the farthest station of an imported
/// survey.
inline std::function<void(PlanInput&)> overASurvey(bool far) {
    return [far](PlanInput& input) {
        const auto imported = VizuSurvey::parse("sump.svx", surveyedSump(far));
        if (!imported.profile) {
            ADD_FAILURE() << "the survey gives no cave: " << imported.error.value_or("");
            return;
        }
        auto opened = VizuEntry::open(input, *imported.profile);
        if (!opened) {
            ADD_FAILURE() << "the survey gives no route";
            return;
        }
        input = std::move(*opened);
    };
}

/// The guided cave line's diver and gas on the route of a community card.
inline DuzeduridRun onCard(const ModeTree& tree, DuzeduridContext c) {
    VizuCard card;
    card.id = "Card01abc";
    card.version = 1;
    card.name = "Blue";
    card.status = VizuCardStatus::community;
    card.entryDepthM = 6;
    card.points = {
        VizuCardPoint{
            .name = "Gate", .distanceM = 250, .depthM = 15, .kind = VizuCardPointKind::restriction},
        VizuCardPoint{
            .name = "End", .distanceM = 700, .depthM = 21, .kind = VizuCardPointKind::lineEnd},
    };
    const auto base = DuzeduridMapper::mapped(tree, c).input;
    // With the engine the cards page calculates with.
    auto calc =
        VizuCards::calculate(base, card, std::nullopt, false, false, VizuFullEngine::hooks());
    if (!calc) {
        ADD_FAILURE() << "the card gives no calculation";
        return DuzeduridMapper::run(tree, c);
    }
    PlanSummary summary{calc->result.plan.runtimeMin, calc->result.plan.decoTimeMin, 0, 0};
    return DuzeduridRun{calc->result.input,
                        calc->result.plan,
                        std::nullopt,
                        calc->result,
                        std::nullopt,
                        std::move(summary),
                        {}};
}

inline const std::vector<Reference>& references() {
    static const std::vector<Reference> list{
        {"recreational no-stop",
         [] {
             auto tree = Duzedurid::newTree(ProvMode::rec);
             tree.answers.depth = 18;
             tree.answers.time = 30;
             return tree;
         }},
        {"trimix with two deco gases",
         [] {
             return withRows(
                 ProvMode::ocTech,
                 {row("Tx 18/45", {}, 24.0), row("EAN50", 21.0, 11.1), row("O2", 6.0, 7.0)}, 60,
                 25);
         }},
        {"rebreather with bailout",
         [] {
             auto tree = withRows(ProvMode::ccrTech,
                                  {row("Tx 18/45", {}, 11.1), row("EAN50", 21.0, 7.0)}, 50, 30);
             tree.answers.diluent = "Tx 18/45";
             return tree;
         }},
        {"cave line by thirds", [] { return caveLine(1000, 20); }},
        {"cave line entered at the surface", caveLineFromTheSurface},
        {"cave line with a stage",
         [] {
             auto tree = caveLine(600, 20);
             tree = Duzedurid::setManual(
                 tree, {row("Air", {}, 12.0, 2, "bottom"), row("EAN32", {}, 11.1, 1, "stage")});
             return tree;
         }},
        {"cave line with a jump", [] { return caveLine(800, 18); }, changed([](PlanInput& input) {
             auto& cave = input.vizu.mutate();
             // A side passage joined at 300 m: a spool set going in, recovered coming out.
             VizuPoint junction = cave.points.back();
             junction.id = "JUNCTION";
             junction.name = "Junction";
             junction.distanceM = 300;
             junction.kind = VizuPointKind::point;
             cave.points.insert(cave.points.end() - 1, junction);
             cave.manualJumps = std::vector<VizuJump>{
                 {.id = "J", .fromPointId = cave.points[1].id, .toPointId = cave.points[2].id}};
         })},
        {"cave line on a scooter", [] { return caveLine(1500, 15); },
         changed([](PlanInput& input) { input.vizu.mutate().dpv = VizuDpv{}; })},
        {"cave line from a community card", [] { return caveLine(700, 21); }, onCard},
        {"cave line from a map photo", [] { return caveLine(700, 21); }, changed(tracedOnAPhoto)},
        {"cave line over an imported survey", [] { return caveLine(300, 21); },
         changed(overASurvey(false))},
        {"cave line with an air stage left at the entry",
         [] {
             return Duzedurid::setManual(caveLine(600, 20), {row("Air", {}, 12.0, 2, "bottom"),
                                                             row("Air", {}, 11.1, 1, "stage")});
         },
         changed([](PlanInput& input) {
             auto& cave = input.vizu.mutate();
             for (auto& stage : cave.stages) {
                 stage.dropPointId = cave.points.front().id;
             }
         })},
    };
    return list;
}

/// The plan with its checks and no-stop limits, as every output of a cave plan reads it.
inline Vizu::VizuResult checked(const PlanInput& input) {
    Vizu::CalcOptions options;
    options.checks = true;
    options.ndl = true;
    return Vizu::plan(input, options, VizuFullEngine::hooks());
}

/// The bailout case the check judges the plan by; none without a bailout check.
inline const Vizu::ScenarioRow* worstRow(const Vizu::VizuResult& result) {
    if (!result.bailout) {
        return nullptr;
    }
    const auto found = std::find_if(result.bailout->begin(), result.bailout->end(),
                                    [](const Vizu::ScenarioRow& row) { return row.worst; });
    return found == result.bailout->end() ? nullptr : &*found;
}

/// A new plan's Tx21/35 twins of `backL` and its EAN50 deco cylinder (the oxygen left ashore),
/// from 15 ft at the entry along `lengthM` of line to `depthM`.
inline PlanInput newPlanLine(double lengthM, double depthM, double backL) {
    PlanInput plan = VizuKits::forNewPlan(VizuEdit::empty(PlanInput::sampleTech()));
    VizuPlan cave = *plan.vizu;
    cave.points[0].depthM = 15 * 0.3048;
    cave.points[0].depthKnown = true;
    cave.points[1].distanceM = lengthM;
    cave.points[1].depthM = depthM;
    cave.points[1].depthKnown = true;
    plan = VizuEdit::recompiled(plan, cave);
    std::erase_if(plan.cylinders, [](const Cylinder& c) { return c.gas.fO2 > 0.99; });
    plan.cylinders.front().volumeL = backL;
    return Vizu::withCompiledLevels(plan);
}

/// The whole figure a pressure text reads, its digit groups joined.
inline double figure(const std::string& text) {
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    return digits.empty() ? -1 : std::stod(digits);
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// Every variant of every reference plan, with the run and the variant's name.
template <typename Check> inline void forEachRun(Check check) {
    for (const auto& reference : references()) {
        for (const auto& variant : variants()) {
            const tests::ScopedUnits units(variant.units);
            const tests::ScopedLanguage language(variant.language);
            const auto tree = reference.tree();
            const auto run = reference.run ? reference.run(tree, context(variant.units))
                                           : DuzeduridMapper::run(tree, context(variant.units));
            check(tree, run, std::string(reference.name) + " · " + variant.name);
        }
    }
}

} // namespace ostrakel_tests::plan_figures
