// A cave plan calculated from a community cave card: the targets a diver can pick, the card's
// notes and the whole calculation from the planner's plan.
#pragma once

#include "ostrakel/cave/engine/vizu_engine_hooks.hpp"
#include "ostrakel/cave/engine/vizu_stage_advice.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel::VizuCards {

struct Calculation {
    PlanInput plan; ///< the diver's plan with the card's route and, when asked, the stages
    Vizu::VizuResult result;
    std::optional<VizuStageAdvisor::StageAdvice> advice{}; ///< none when the result failed
    VizuSheet::Sheet sheet{};
    std::vector<std::string> gasSet{};
    std::vector<std::string> scheme{};
    std::vector<std::string> notes{};
};

/// The card's sumps without a distance, in card order.
std::vector<VizuCardSump> unplacedSumps(const VizuCard& card);
/// (id, label) of every station past the entrance, in line order; empty without one.
std::vector<std::pair<std::string, std::string>> targets(const VizuCard& card);
/// What the card asks of a diver: draft status, training level (measured against `plan`'s
/// level when it has one), a guide, sumps that are not placed on the line.
std::vector<std::string> notes(const VizuCard& card, const std::optional<PlanInput>& plan);

/// The card's line to `targetId` (else the default target) as the route of `base`, with the
/// advised stages when `withStages`, calculated with checks. None when `base` follows an atlas
/// route or no route leads to the target; a plan that fails to calculate comes back with the
/// result's error set. Long: run it off the main thread; it polls the thread's cancellation.
std::optional<Calculation> calculate(const PlanInput& base, const VizuCard& card,
                                     const std::optional<std::string>& targetId, bool withStages,
                                     bool sensitivity, const Vizu::EngineHooks& hooks = {});

} // namespace ostrakel::VizuCards
