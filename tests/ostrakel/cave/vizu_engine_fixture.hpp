// Cave plans for the engine tests: open circuit with a stage, sidemount, a rebreather line.
#pragma once

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "tests/ostrakel/cave/vizu_line_fixture.hpp"

#include <vector>

namespace ostrakel::testing {

/// Entry at 5 m, 300 m of line in three legs to 30 m; a 12 L back cylinder of air at 200 bar.
inline PlanInput ocLine(double backVolumeL = 12, double backBar = 200) {
    VizuPlan cave = lineOf({{0, 5}, {100, 15}, {200, 25}, {300, 30}});
    PlanInput input =
        inputOf({cylinderOf(0, GasRole::bottom, Gas::air, backVolumeL, backBar)}, cave);
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    return input;
}

/// `ocLine` with an EAN50 deco cylinder and an air stage dropped at P1, breathed both ways.
inline PlanInput ocLineWithStage() {
    PlanInput input = ocLine();
    input.cylinders.push_back(cylinderOf(1, GasRole::bottom, Gas::air, 11.1, 200));
    input.cylinders.push_back(cylinderOf(2, GasRole::deco, Gas::nitrox(50), 7, 200));
    input.vizu.mutate().stages = {stageOn(1, "P1")};
    return input;
}

/// 150 m of line to 20 m with an EAN32 stage dropped at the target: the stage is breathed all
/// the way in and all the way out, the 24 L of air only at the target.
inline PlanInput stageToTheTarget() {
    PlanInput input = inputOf({cylinderOf(0, GasRole::bottom, Gas::air, 24, 232),
                               cylinderOf(1, GasRole::bottom, Gas::nitrox(32), 11.1, 200)},
                              lineOf({{0, 5}, {150, 20}}));
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    input.vizu.mutate().stages = {stageOn(1, "P1")};
    return input;
}

/// A rebreather on a 200 m line to 30 m: diluent, an air bailout and an EAN50 bailout.
inline PlanInput ccrLine(double bailoutL = 11.1, double decoL = 5.5) {
    VizuPlan cave = lineOf({{0, 5}, {100, 20}, {200, 30}});
    PlanInput input = inputOf({cylinderOf(0, GasRole::diluent, Gas(0.21, 0), 3, 200),
                               cylinderOf(1, GasRole::bailout, Gas::air, bailoutL, 200),
                               cylinderOf(2, GasRole::bailout, Gas::nitrox(50), decoL, 200)},
                              cave);
    input.settings.mode = BreathingMode::ccr;
    input.settings.model = DecoModel::buhlmannGF(50, 80);
    return input;
}

/// 24 L of air at 232 bar on a 120 m line to 15 m: a dive well inside every rule.
inline PlanInput comfortableLine() {
    PlanInput input = ocLine(24, 232);
    input.vizu.mutate().points = lineOf({{0, 5}, {60, 12}, {120, 15}}).points;
    return input;
}

/// A twin set of trimix and an EAN32 stage dropped 300 m in on a 900 m line: rock bottom turns
/// the dive while the stage is still breathed; with a larger back gas on a shorter line, after
/// its drop.
inline PlanInput stageBreathedAtTheTurn(bool beforeDrop) {
    PlanInput input =
        inputOf({cylinderOf(0, GasRole::bottom, Gas(0.21, 0.35), beforeDrop ? 12 : 36),
                 cylinderOf(1, GasRole::bottom, Gas::nitrox(32), 11.1, 200)},
                beforeDrop ? lineOf({{0, 6}, {300, 18}, {600, 20}, {900, 20}})
                           : lineOf({{0, 6}, {100, 18}, {400, 20}, {700, 20}}));
    input.settings.model = DecoModel::buhlmannGF(30, 70);
    input.vizu.mutate().stages = {stageOn(1, "P1")};
    return input;
}

/// The cave calculation of `input` with its levels compiled, as the wizard runs it.
/// A new plan's kit on a straight 600 m line from 5 m to 25 m, swum at 15 m/min, with
/// `holdMin` at the target: by thirds and rock bottom it turns well before the target.
inline PlanInput heldLine(double holdMin) {
    PlanInput plan = VizuKits::forNewPlan(VizuEdit::empty(PlanInput::sampleTech()));
    VizuPlan cave = *plan.vizu;
    cave.points[0].depthM = 5;
    cave.points[0].depthKnown = true;
    cave.points[1].distanceM = 600;
    cave.points[1].depthM = 25;
    cave.points[1].depthKnown = true;
    cave.swimSpeedMpm = 15;
    cave.targetHoldMin = holdMin;
    cave.turnRule = TurnRule::thirds;
    return VizuEdit::recompiled(plan, cave);
}

/// A new plan's kit (Tx21/35 twins at 200 bar) on a straight line from 5 m at the entry to
/// `depthM` at `lengthM`; with `staged`, the stages the advice proposes, all applied.
inline PlanInput advisedLine(double lengthM, double depthM, bool staged = true) {
    PlanInput plan = VizuKits::forNewPlan(VizuEdit::empty(PlanInput::sampleTech()));
    VizuPlan cave = *plan.vizu;
    cave.points[0].depthM = 5;
    cave.points[0].depthKnown = true;
    cave.points[1].distanceM = lengthM;
    cave.points[1].depthM = depthM;
    cave.points[1].depthKnown = true;
    plan = Vizu::withCompiledLevels(VizuEdit::recompiled(plan, cave));
    return staged ? Vizu::withCompiledLevels(
                        VizuStageAdvisor::applyAll(VizuStageAdvisor::advise(plan), plan))
                  : plan;
}

/// A new plan's kit with EAN32 twins of 12 L at 200 bar, from 5 m at the entry along 250 m of
/// line to 20 m, 10 min at the target, by thirds: the time at the target fails the plan.
inline PlanInput heldAtTheTarget() {
    PlanInput plan = VizuKits::forNewPlan(VizuEdit::empty(PlanInput::sampleTech()));
    plan.cylinders.front().gas = Gas::nitrox(32);
    VizuPlan cave = *plan.vizu;
    cave.points[0].depthM = 5;
    cave.points[0].depthKnown = true;
    cave.points[1].distanceM = 250;
    cave.points[1].depthM = 20;
    cave.points[1].depthKnown = true;
    cave.targetHoldMin = 10;
    cave.turnRule = TurnRule::thirds;
    return VizuEdit::recompiled(plan, cave);
}

/// `heldAtTheTarget` on a back cylinder of `volumeL` filled to 100 bar: too little gas to get
/// two divers out even turned at the entry (2 L and less), or from just past it (4 L).
inline PlanInput shortOfGas(double volumeL) {
    PlanInput plan = heldAtTheTarget();
    plan.cylinders.front().volumeL = volumeL;
    plan.cylinders.front().startPressureBar = 100;
    return plan;
}

/// `heldLine` ridden on a scooter of `burnMin`: the battery turns the dive while the gas would
/// carry it to the target.
inline PlanInput scooterLine(double burnMin, double holdMin) {
    PlanInput plan = heldLine(holdMin);
    VizuPlan cave = *plan.vizu;
    cave.dpv = VizuDpv{};
    cave.dpv->burnMin = burnMin;
    return VizuEdit::recompiled(plan, cave);
}

/// `comfortableLine` with `holdMin` at the target, dived by a team whose second diver breathes
/// `sacLpm` from a 12 L air cylinder: that diver turns the team while the plan's own gas would
/// go on.
inline PlanInput teamLine(double sacLpm, double holdMin) {
    const PlanInput plan = comfortableLine();
    VizuPlan cave = *plan.vizu;
    cave.targetHoldMin = holdMin;
    VizuDiver first;
    first.name = "A";
    first.cylinders = {TeamCylinder{.gas = Gas::air, .volumeL = 24, .startBar = 232}};
    VizuDiver second;
    second.name = "B";
    second.sacLpm = sacLpm;
    second.cylinders = {TeamCylinder{.gas = Gas::air, .volumeL = 12, .startBar = 200}};
    cave.team = std::vector<VizuDiver>{first, second};
    return VizuEdit::recompiled(plan, cave);
}

inline Vizu::VizuResult calculated(const PlanInput& input, bool checks = true) {
    Vizu::CalcOptions options;
    options.checks = checks;
    return Vizu::plan(Vizu::withCompiledLevels(input), options);
}

} // namespace ostrakel::testing
