// Team, scooter, bailout, scrubber, leg and slate edits, each ending in a recompiled plan.
#include "ostrakel/cave/team/vizu_max_edit.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace ostrakel::VizuMaxEdit {

namespace {

// Applies one change at a time to a copy of the cave plan and hands that copy to
// VizuEdit::recompiled, so the caller's input stays as it was. The public edits supply the change
// as a lambda, and edited runs it. Each edit that stores divers passes them through normalised
// first, so the team it writes is either absent or holds between one and VizuDiver::max divers.
// addDiver takes its new entry from selfDiver, which reads the settings, cylinders and stages of
// the input before the change.
std::optional<std::vector<VizuDiver>> normalised(std::vector<VizuDiver> team) {
    if (team.empty()) {
        return std::nullopt;
    }
    if (team.size() > static_cast<std::size_t>(VizuDiver::max)) {
        team.resize(static_cast<std::size_t>(VizuDiver::max));
    }
    return team;
}

// Without a cave plan the change is never called, so the lambdas may use the plan unchecked. The
// change runs before this returns, which lets them capture the caller's arguments by reference.
PlanInput edited(const PlanInput& input, const std::function<void(VizuPlan&)>& change) {
    if (!input.vizu) {
        return input;
    }
    VizuPlan plan = *input.vizu;
    change(plan);
    return VizuEdit::recompiled(input, plan);
}

/// Stage cylinders carried into the cave: those not left at the entry point.
bool carried(const PlanInput& input, const VizuPlan& plan, std::int64_t index) {
    // The index is used unchecked, so it must name an existing cylinder; selfDiver drops negative
    // ones beforehand.
    const Cylinder& cylinder = input.cylinders[static_cast<std::size_t>(index)];
    return std::any_of(plan.stages.begin(), plan.stages.end(), [&](const VizuStage& stage) {
        return VizuRoute::sameId(cylinder.id, stage.cylinderId) &&
               plan.pointIndex(stage.dropPointId) != 0;
    });
}

} // namespace

VizuDiver selfDiver(const PlanInput& input, const std::string& name) {
    VizuDiver diver;
    diver.id = randomUuid(UuidCase::lower);
    diver.name = firstGraphemes(name, 40);
    diver.mode = input.settings.mode;
    const double sac = input.settings.sacBottom;
    // std::clamp would hand a NaN straight back, so that case is caught first and gets the lower
    // bound. A rate of 72 becomes 60.
    diver.sacLpm = std::isnan(sac) ? 5.0 : std::clamp(sac, 5.0, 60.0);
    const bool ccr = input.isCCR();
    // On a rebreather the diver's list is built from the bailout cylinders, on open circuit from
    // the bottom ones.
    const GasRole role = ccr ? GasRole::bailout : GasRole::bottom;
    std::vector<std::int64_t> stages;
    if (input.vizu) {
        for (const std::int64_t s : VizuRoute::stageCylinders(input, *input.vizu)) {
            // Negative entries would be invalid indexes further down, and a cylinder listed for
            // two stages must be added only once.
            if (s >= 0 && std::find(stages.begin(), stages.end(), s) == stages.end()) {
                stages.push_back(s);
            }
        }
    }
    // Stage cylinders are passed over here because the next loop decides about them. One dropped
    // only at the entry point is therefore added by neither loop.
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const Cylinder& c = input.cylinders[i];
        const bool isStage =
            std::find(stages.begin(), stages.end(), static_cast<std::int64_t>(i)) != stages.end();
        if (c.enabled && c.role == role && !isStage) {
            diver.cylinders.push_back(TeamCylinder{c.gas, c.volumeL, c.startPressureBar, false});
        }
    }
    for (const std::int64_t s : stages) {
        const Cylinder& c = input.cylinders[static_cast<std::size_t>(s)];
        // The list of stages is filled only when input.vizu is set, so the dereference has a value
        // whenever this body runs.
        if (c.role == role && carried(input, *input.vizu, s)) {
            diver.cylinders.push_back(TeamCylinder{c.gas, c.volumeL, c.startPressureBar, true});
        }
    }
    // Stages were appended last, so they are cut first: seven own cylinders and three stages leave
    // seven and one.
    if (diver.cylinders.size() > 8) {
        diver.cylinders.resize(8);
    }
    if (ccr) {
        diver.scrubberMin = VizuMax::scrubberMinutes(input);
    }
    if (input.vizu && input.vizu->dpv) {
        diver.dpvBurnMin = input.vizu->dpv->burnMin;
    }
    return diver;
}

PlanInput setTeam(const PlanInput& input, const std::optional<std::vector<VizuDiver>>& team) {
    return edited(input, [&](VizuPlan& plan) {
        // No list and an empty list end the same way, as no team.
        plan.team = normalised(team.value_or(std::vector<VizuDiver>{}));
    });
}

PlanInput addDiver(const PlanInput& input) {
    if (!input.vizu) {
        return input;
    }
    std::vector<VizuDiver> divers = input.vizu->team.value_or(std::vector<VizuDiver>{});
    if (divers.size() >= static_cast<std::size_t>(VizuDiver::max)) {
        return input;
    }
    static const std::array<std::string, 4> letters{"A", "B", "C", "D"};
    // Names decide, not positions: a team of A and C gets B next.
    const auto free = std::find_if(letters.begin(), letters.end(), [&](const std::string& letter) {
        return std::none_of(divers.begin(), divers.end(),
                            [&](const VizuDiver& d) { return d.name == letter; });
    });
    // Fewer than four divers always leave a letter free.
    divers.push_back(selfDiver(input, free != letters.end() ? *free : letters.back()));
    return edited(input, [&](VizuPlan& plan) { plan.team = normalised(divers); });
}

PlanInput removeDiver(const PlanInput& input, const std::string& id) {
    return edited(input, [&](VizuPlan& plan) {
        std::vector<VizuDiver> kept;
        // An unknown id keeps everyone, and removing the last diver leaves no team.
        for (const auto& diver : plan.team.value_or(std::vector<VizuDiver>{})) {
            if (diver.id != id) {
                kept.push_back(diver);
            }
        }
        plan.team = normalised(std::move(kept));
    });
}

PlanInput setDpv(const PlanInput& input, bool on) {
    return edited(input, [&](VizuPlan& plan) {
        if (!on) {
            plan.dpv = std::nullopt;
        } else if (!plan.dpv) {
            plan.dpv = VizuDpv{};
        }
    });
}

PlanInput setBailoutMode(const PlanInput& input, VizuBailoutMode mode) {
    return edited(input, [&](VizuPlan& plan) {
        plan.bailout.mode = mode;
        // The flag repeats what the mode says, so both must change together.
        plan.bailout.team = mode == VizuBailoutMode::team;
    });
}

PlanInput setSlate(const PlanInput& input, std::optional<VizuSlateFormat> format,
                   std::optional<bool> emergency) {
    return edited(input, [&](VizuPlan& plan) {
        // Starting from the stored options lets one argument change without resetting the other.
        // The options are stored even when both arguments are absent.
        VizuSlateOptions options = plan.slate.value_or(VizuSlateOptions{});
        options.format = format.value_or(options.format);
        options.emergency = emergency.value_or(options.emergency);
        plan.slate = options;
    });
}

PlanInput setLeg(const PlanInput& input, std::int64_t leg, std::optional<double> speedMpm,
                 std::optional<bool> dpv) {
    return edited(input, [&](VizuPlan& plan) {
        if (leg > 0 && leg < static_cast<std::int64_t>(plan.points.size())) {
            VizuPoint& point = plan.points[static_cast<std::size_t>(leg)];
            // Both values are assigned as given, so an absent one clears the point's own setting,
            // unlike in setSlate.
            point.speedMpm = speedMpm;
            point.dpv = dpv;
        }
    });
}

PlanInput setScrubber(const PlanInput& input, double minutes) {
    // NaN needs its own case because std::clamp would return it unchanged.
    const double clamped = std::isnan(minutes) ? 10.0 : std::clamp(minutes, 10.0, 1000.0);
    return edited(input, [&](VizuPlan& plan) {
        if (plan.ccr) {
            // Limits already present keep their shares; only the minutes change.
            plan.ccr->scrubberMin = clamped;
        } else {
            plan.ccr = VizuCcrLimits{.scrubberMin = clamped,
                                     .scrubberShare = 1.0 / 3.0,
                                     .o2Share = 1.0 / 3.0,
                                     .diluentShare = 1.0 / 3.0,
                                     .mixedTeam = false};
        }
    });
}

} // namespace ostrakel::VizuMaxEdit
