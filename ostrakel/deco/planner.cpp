// The planner record: building it for one input, its error result and shared helpers.
#include "ostrakel/deco/planner.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/hash.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel {

namespace {

/// The plan as the run sees it: on the whole-feet stop grid under imperial units, the ascent
/// switch where it is made. The unit system is read once, here.
PlanInput planningCopy(PlanInput input) {
    const UnitSystem system = Units::system();
    if (system == UnitSystem::imperial) {
        input.settings = Units::planningSettings(input.settings, system);
    }
    // Runs after the imperial adjustment, so the switch depth is worked out from the settings the
    // run will use.
    if (input.settings.setpointByDepth) {
        input.settings.ascentSwitchDepth = Units::ascentSwitchMade(input.settings);
    }
    return input;
}

// Compares cylinder ids, whose letters may differ in case between a stage and the plan. It folds A
// to Z alone, whatever the locale; other bytes must match exactly.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

/// Cylinder index → depth of every stage the cave plan leaves as a cache outside. A stage that
/// names no cylinder of the plan is left out; of two stages on one cylinder the later wins.
std::map<std::int64_t, double> externalCachesOf(const PlanInput& input) {
    std::map<std::int64_t, double> caches;
    if (!input.vizu) {
        return caches;
    }
    for (const VizuStage& stage : input.vizu->stages) {
        if (!stage.externalCacheDepthM) {
            continue;
        }
        for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
            if (equalIgnoringAsciiCase(input.cylinders[i].id.text(), stage.cylinderId)) {
                // Assigning through the index overwrites an earlier stage's depth for the same
                // cylinder, where `emplace` would keep the first.
                caches[static_cast<std::int64_t>(i)] = *stage.externalCacheDepthM;
                break;
            }
        }
    }
    return caches;
}

std::optional<std::vector<std::vector<bool>>>
availabilityOf(const PlanInput& input, std::optional<std::vector<std::vector<bool>>> given) {
    // Rows handed in by the caller win, even for a plan without a cave plan. Otherwise they are
    // worked out only when at least one level is a cave leg; a cave plan alone is not enough.
    if (given) {
        return given;
    }
    if (!input.vizu) {
        return std::nullopt;
    }
    const bool caveLegs = std::any_of(input.levels.begin(), input.levels.end(),
                                      [](const DiveLevel& level) { return level.vizuLeg; });
    if (!caveLegs) {
        return std::nullopt;
    }
    return VizuRoute::availability(input, *input.vizu, {}).rows();
}

// A model other than VPM gets the default parameters, so the planner's `vpm` member holds a value
// under either model.
VPMBParams vpmParamsOf(const DecoModel& model) {
    if (const auto* vpm = model.vpm()) {
        return VPMBParams(vpm->conservatism);
    }
    return VPMBParams();
}

std::optional<double> gfsOf(const DecoModel& model, const PlanSettings& settings) {
    if (!model.isVPM() || !settings.gfsHigh) {
        return std::nullopt;
    }
    // Turns the percentage into a fraction: 85 becomes 0.85.
    return static_cast<double>(*settings.gfsHigh) / 100.0;
}

/// Deepest first; equal depths keep their order. A depth that is not a number sorts last, so
/// the order stays strict for any input.
std::vector<ManualSetpoint> manualSetpointsOf(const PlanSettings& settings, bool forceOC) {
    // Setpoints belong to the closed loop, so a run on another mode or one forced to open circuit
    // gets an empty list.
    if (settings.mode != BreathingMode::ccr || forceOC || !settings.manualSetpoints) {
        return {};
    }
    std::vector<ManualSetpoint> list = *settings.manualSetpoints;
    auto key = [](const ManualSetpoint& entry) {
        return std::isnan(entry.depthM) ? -std::numeric_limits<double>::infinity() : entry.depthM;
    };
    // Works on a copy, leaving the settings in the diver's order. Entries at 6, 21 and 6 m become
    // 21, 6 and 6, with the first 6 m entry still ahead of the second.
    std::stable_sort(
        list.begin(), list.end(),
        [&](const ManualSetpoint& a, const ManualSetpoint& b) { return key(a) > key(b); });
    return list;
}

} // namespace

// Members are initialised in the order the class declares them, and many are built from earlier
// ones: `settings` from `input`, `model` from `settings`, `vpm` and `gfs` from `model`. Reordering
// the declarations could read a member before it is set. `input_` is moved into the planning copy
// first, so later initialisers must read `input`. Either kind of bailout takes the bailout SAC for
// `sacD` when one is set, but `bailout` alone drops the manual setpoints.
Trevanorner::Trevanorner(PlanInput input_, bool bailout, bool scrBailout_, bool gfLowOnNoStopDives_,
                         std::int64_t ocBottomFromLevel_, std::optional<OcStress> ocStress_,
                         std::optional<double> ocSwimRmv_, std::optional<VizuSacFactor> sacFactor_,
                         std::optional<std::vector<std::vector<bool>>> vizuAvailability,
                         bool computeNdl_, bool recordProfile_)
    : bottomEnd(std::make_shared<BottomEndNotes>()), input(planningCopy(std::move(input_))),
      env(input.env), settings(input.settings), sacB(settings.calcSacBottom()),
      sacD((bailout || scrBailout_) && settings.bailoutSAC ? *settings.bailoutSAC
                                                           : settings.calcSacDeco()),
      model(settings.model), wv(model.waterVapour()), vpm(vpmParamsOf(model)), forceOC(bailout),
      gfLowOnNoStopDives(gfLowOnNoStopDives_), gfs(gfsOf(model, settings)),
      gfsPass(std::make_shared<Flag>()), skippedBox(std::make_shared<NameBox>()),
      scrBailout(scrBailout_), ocBottomFromLevel(ocBottomFromLevel_),
      ocBottom(std::make_shared<Flag>()), ocStress(ocStress_), ocSwimRmv(ocSwimRmv_),
      sacFactor(std::move(sacFactor_)),
      vizuAvail(availabilityOf(input, std::move(vizuAvailability))),
      externalCaches(externalCachesOf(input)), computeNdl(computeNdl_),
      recordProfile(recordProfile_), vizuState(std::make_shared<VizuState>()),
      token_(CancellationToken::current()), surfaceBar_(env.surfacePressureBar()),
      barPerMetre_(env.barPerMetre()),
      // With a surface of at least 1e-3 bar and water of at most 1e9 bar a metre, a ceiling
      // proven above the surface shows +0 as `depthAt` gives it, never −0.
      depthsProvable_(surfaceBar_ >= 1e-3 && surfaceBar_ <= 2e4 && barPerMetre_ > 0 &&
                      barPerMetre_ <= 1e9),
      isVpm_(model.isVPM()), manualSetpoints_(manualSetpointsOf(settings, bailout)) {
    // The factors are kept as fractions, so 30/80 becomes 0.3 and 0.8. A model without gradient
    // factors gets 1.0 for both.
    if (const auto* gf = model.buhlmann()) {
        gfLow_ = static_cast<double>(gf->low) / 100.0;
        gfHigh_ = static_cast<double>(gf->high) / 100.0;
    } else {
        gfLow_ = 1.0;
        gfHigh_ = 1.0;
    }
    cylinderGases_.reserve(input.cylinders.size());
    for (const Cylinder& cylinder : input.cylinders) {
        Gas breathed = cylinder.gasForCalc();
        // The name is taken while `breathed` still holds the gas; the next line moves it into the
        // list.
        std::string name = breathed.name();
        cylinderGases_.push_back({std::move(breathed), std::move(name), 0});
    }
    // A second pass, because `switchDepthOf` is a member asked by index: it runs once the gases
    // and names of all cylinders are in place. Until then a switch depth is 0.
    for (std::size_t i = 0; i < cylinderGases_.size(); ++i) {
        cylinderGases_[i].switchDepth = switchDepthOf(static_cast<std::int64_t>(i));
    }
}

// Makes a planner that shares none of the boxes this class holds by pointer. The two flags start
// with the source's present values in boxes of their own, while the notes, the skipped names and
// the cave state start fresh. The settings are copied as already prepared, so the planning
// adjustments are not applied twice, and the cylinders keep their computed switch depths. The
// token is a default one, not the source's. A new member must be added here by hand.
Trevanorner::Trevanorner(const Trevanorner& from, Detached)
    : bottomEnd(std::make_shared<BottomEndNotes>()), input(from.input), env(from.env),
      settings(from.settings), sacB(from.sacB), sacD(from.sacD), model(from.model), wv(from.wv),
      vpm(from.vpm), forceOC(from.forceOC), gfLowOnNoStopDives(from.gfLowOnNoStopDives),
      gfs(from.gfs), gfsPass(std::make_shared<Flag>(*from.gfsPass)),
      skippedBox(std::make_shared<NameBox>()), scrBailout(from.scrBailout),
      ocBottomFromLevel(from.ocBottomFromLevel), ocBottom(std::make_shared<Flag>(*from.ocBottom)),
      ocStress(from.ocStress), ocSwimRmv(from.ocSwimRmv), sacFactor(from.sacFactor),
      vizuAvail(from.vizuAvail), externalCaches(from.externalCaches), computeNdl(from.computeNdl),
      recordProfile(from.recordProfile), vizuState(std::make_shared<VizuState>()),
      deferredSamples(false), token_(), surfaceBar_(from.surfaceBar_),
      barPerMetre_(from.barPerMetre_), depthsProvable_(from.depthsProvable_), gfLow_(from.gfLow_),
      gfHigh_(from.gfHigh_), isVpm_(from.isVpm_), cylinderGases_(from.cylinderGases_),
      manualSetpoints_(from.manualSetpoints_) {}

WarningArg Trevanorner::warningGas(std::string_view name) {
    return WarningArg::gas(name);
}

PlanResult Trevanorner::errorResult(const std::string& message) const {
    return errorResult(PlanWarning(WarningSeverity::danger, message));
}

PlanResult Trevanorner::errorResult(PlanWarning failure) const {
    // Whatever severity the caller gave, a failed plan carries its reason as danger.
    failure.severity = WarningSeverity::danger;
    // Copied before `failure` is moved into the list of warnings: both are arguments of one call,
    // whose order of evaluation must not matter.
    std::string message = failure.text;
    // The result has the model's label but no schedule and zero totals; its tissues are built at
    // `Units::atmBar`, not at the plan's own surface pressure.
    return PlanResult(model.label(), {}, 0, 0, 0, 0, 0, 0, 0, 0, {}, 0, 0, {std::move(failure)}, {},
                      TissueState(Units::atmBar, wv, vpm), {}, {}, std::move(message), {}, {});
}

// Builds a warning from a catalogue id without arguments, in the form `errorResult` accepts.
PlanWarning Trevanorner::failure(int id) {
    return PlanWarning(WarningSeverity::danger, id, std::vector<WarningArg>{});
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::VizuSacFactor>::operator()(
    const ostrakel::VizuSacFactor& factor) const noexcept {
    // Values that compare equal must hash equal, so a field mixed in here must also count in the
    // comparison. The cylinders go in one by one, in the order the list gives them.
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(factor.fromLevel));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(factor.factor));
    for (const std::int64_t cylinder : factor.cylinders) {
        ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(cylinder));
    }
    return seed;
}
