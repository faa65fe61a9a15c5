// The back gas line of the cave form's facts card: a mix proposed for the deepest known depth.
#include "ostrakel/cave/engine/vizu_back_gas.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/ow_handed.hpp"
#include "ostrakel/gas/agency_standards.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"

#include <cmath>

namespace ostrakel::VizuFix181Cards {

namespace {

// Caps the depth that backGas tests and reports: a line whose deepest known point is 320 m is
// tested at 300 m, and the proposal carries 300.
constexpr double depthCapM = 300;
// Minutes at depth, added to the descent time in testPlan.
constexpr double testBottomMin = 30;

// backGas and acceptBackGas both take the role from here, so the mix is accepted into the same
// kind of cylinder it was proposed for.
GasRole mainRole(const PlanInput& input) {
    return input.settings.mode == BreathingMode::ccr ? GasRole::diluent : GasRole::bottom;
}

// Points without a known depth, with a depth that is not finite or with less than 1 m are passed
// over; if none is left the result is empty, which backGas treats as an unknown depth.
std::optional<double> deepestKnown(const VizuPlan& cave) {
    std::optional<double> deepest;
    for (const auto& p : cave.points) {
        if (p.depthKnown && std::isfinite(p.depthM) && p.depthM >= 1 &&
            (!deepest || p.depthM > *deepest)) {
            deepest = p.depthM;
        }
    }
    return deepest;
}

/// A one-level plan at `depthM` from the built-in sample, in the input's water and settings.
PlanInput testPlan(const PlanInput& input, double depthM, bool openWaterUi) {
    const bool rebreather = input.settings.mode == BreathingMode::ccr;
    PlanInput test = rebreather ? PlanInput::sampleCCR() : PlanInput::sampleTech();
    const PlanSettings sample = test.settings;
    test.name.clear();
    // Copying the input's settings also overwrites the sample's mode and setpoints, so the mode,
    // and on a rebreather both setpoints, are put back afterwards.
    test.env = input.env;
    test.settings = input.settings;
    test.settings.mode = sample.mode;
    if (rebreather) {
        test.settings.bottomSetpoint = sample.bottomSetpoint;
        test.settings.decoSetpoint = sample.decoSetpoint;
    }
    test.settings.gasSetProposed = true;
    // Leaves one cylinder, so the proposal does not start from the sample's other gases.
    if (test.cylinders.size() > 1) {
        test.cylinders.erase(test.cylinders.begin() + 1, test.cylinders.end());
    }
    // The level's time includes the descent: 40 m at 20 m/min gives 2 + 30 = 32 minutes.
    test.levels = {
        DiveLevel(Uuid::random(), depthM, depthM / test.settings.descentRate + testBottomMin, 0)};
    return OwHanded181::newCcr(test, openWaterUi);
}

// Tries the agency's fixed mixes first, then a proposal without them, and falls back to the test
// plan itself, so the caller gets a plan in each case.
PlanInput proposedFor(const PlanInput& test) {
    if (const auto mixes = AgencyStandards::fixedMixes(test)) {
        if (auto fixed = GasProposal::fresh(test, std::nullopt, mixes)) {
            return std::move(*fixed);
        }
    }
    if (auto fresh = GasProposal::fresh(test, std::nullopt, std::nullopt)) {
        return std::move(*fresh);
    }
    PlanInput kept = test;
    kept.settings.gasSetProposed = true;
    kept.settings.gasSetAccepted.reset();
    return kept;
}

} // namespace

std::optional<BackGas> backGas(const PlanInput& input, bool openWaterUi,
                               const CancellationToken& token) {
    if (!input.vizu || input.cylinders.empty()) {
        return std::nullopt;
    }
    const GasRole role = mainRole(input);
    const Cylinder* main = nullptr;
    for (const auto& c : input.cylinders) {
        if (c.enabled && c.role == role) {
            main = &c;
            break;
        }
    }
    if (!main) {
        return std::nullopt;
    }
    const auto deepest = deepestKnown(*input.vizu);
    if (!deepest) {
        // A plan without the flag counts as proposed and still gets the unknown-depth line.
        if (!input.settings.gasSetProposed.value_or(true)) {
            return std::nullopt;
        }
        const char* key = role == GasRole::diluent ? "DIL_UNKNOWN" : "BG_UNKNOWN";
        return BackGas{BackGas::UnknownDepth{VizuFix181Text::text(key, main->gas.name())}};
    }
    const double d = std::min(*deepest, depthCapM);
    // Makes `token` the current one while the planner runs; the scope has to outlive the call to
    // proposedFor.
    const CancellationToken::Scope scope(token);
    if (token.isCancelled()) {
        return std::nullopt;
    }
    const PlanInput proposed = proposedFor(testPlan(input, d, openWaterUi));
    // A proposal cut short by cancellation is not one to show.
    if (token.isCancelled()) {
        return std::nullopt;
    }
    for (const auto& c : proposed.cylinders) {
        if (c.role != role) {
            continue;
        }
        // Mixes are compared by name, so two gases that read the same count as no change.
        if (c.gas.name() == main->gas.name()) {
            return std::nullopt;
        }
        return BackGas{BackGas::Proposal{d, c.gas, main->gas}};
    }
    return std::nullopt;
}

std::string backGasText(const BackGas& backGas) {
    if (const auto* unknown = std::get_if<BackGas::UnknownDepth>(&backGas.kind)) {
        return unknown->text;
    }
    const auto& p = std::get<BackGas::Proposal>(backGas.kind);
    return VizuFix181Text::text("BG_PROPOSED", Units::format(p.depthM, UnitQuantity::depth),
                                p.proposed.name(), p.current.name());
}

// Works on a copy and, unlike backGas, which reads the first match, changes each enabled cylinder
// of the role.
PlanInput acceptBackGas(const PlanInput& input, const Gas& gas) {
    PlanInput result = input;
    const GasRole role = mainRole(input);
    for (auto& c : result.cylinders) {
        if (c.enabled && c.role == role) {
            c.gas = gas;
        }
    }
    return result;
}

} // namespace ostrakel::VizuFix181Cards
