// The cave plan: the line from entry to target, stages, rules, failure settings and attachments.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_depth_assumption.hpp"
#include "ostrakel/caveplan/vizu_entrance.hpp"
#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/caveplan/vizu_env_answer.hpp"
#include "ostrakel/caveplan/vizu_inventory_edit.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"
#include "ostrakel/caveplan/vizu_out_of_gas.hpp"
#include "ostrakel/caveplan/vizu_photo_plan.hpp"
#include "ostrakel/caveplan/vizu_point.hpp"
#include "ostrakel/caveplan/vizu_route_kind.hpp"
#include "ostrakel/caveplan/vizu_rules.hpp"
#include "ostrakel/caveplan/vizu_stage.hpp"
#include "ostrakel/caveplan/vizu_team.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ostrakel {

/// The cave dive plan as a plain value: every edit makes a new copy. The first point is the
/// entry, the last the target.
struct VizuPlan {
    /// The JSON key that carries a `fifth` turn rule past readers that do not know it.
    static constexpr std::string_view fifthMark = "turnRuleFifth";

    std::int64_t version = 1;
    std::vector<VizuPoint> points{}; ///< required
    double swimSpeedMpm = 15.0;      ///< of every leg whose far point gives no speed
    TurnRule turnRule = TurnRule::thirds;
    std::optional<double> turnFraction{}; ///< share used by the `custom` rule
    double turnReserveBar = 0.0;          ///< left out of the usable gas before the turn share
    double sidemountBalanceBar = 30.0;
    double targetHoldMin = 0.0;
    std::vector<VizuStage> stages{};
    VizuOutOfGas outOfGas{};
    VizuBailout bailout{};
    StageRule stageRule = StageRule::thirds;
    std::vector<double> lineMarks{}; ///< metres from the entry
    std::optional<double> lineMarkStepM{};
    std::vector<StageZone> stageZones{};
    std::optional<std::vector<StageSize>> stageSizes{}; ///< absent: `StageSize::defaults()`
    std::int64_t maxStagesPerDiver = 2;
    std::optional<VizuNav> nav{};
    std::optional<VizuCcrLimits> ccr{};
    std::optional<VizuRulePreset> preset{};
    std::optional<VizuRuleLevel> level{};
    std::optional<VizuDpv> dpv{};
    std::optional<std::vector<VizuDiver>> team{};
    std::optional<VizuSlateOptions> slate{};
    std::optional<VizuAtlasRoute> atlasRoute{};
    std::optional<VizuTwinset> twinset{};
    std::optional<double> jumpSetMin{};          ///< absent: 2 minutes
    std::optional<double> jumpRemoveMin{};       ///< absent: 1 minute
    std::optional<double> backReserveFraction{}; ///< absent: a third of the back gas
    std::optional<std::vector<VizuJump>> manualJumps{};
    std::optional<VizuInventoryEdit> inventory{};
    std::optional<std::vector<std::string>> checklist{}; ///< ticked gear checklist items
    std::optional<VizuRouteKind> routeKind{};            ///< absent: out and back
    std::optional<VizuPhotoPlan::Draft> photoPlan{};
    std::optional<VizuDepthAssumption> depthAssumption{};
    std::optional<VizuEntrance> entrance{};
    std::optional<VizuEnvAnswer> envAnswer{};

    bool operator==(const VizuPlan&) const = default;

    /// The effective route kind: always out and back with an atlas route, else `routeKind`,
    /// else out and back.
    VizuRouteKind kind() const;
    /// A traverse or a circuit.
    bool through() const { return kind() != VizuRouteKind::outAndBack; }
    /// A hold at the target can be typed: only an out-and-back dive holds there, and a traverse
    /// or circuit still carrying a hold from before keeps its field open to clear it.
    bool holdEditable() const { return !through() || targetHoldMin > 0; }

    /// The first and the last point; a plan without points gives a blank point at distance 0.
    const VizuPoint& entry() const;
    const VizuPoint& target() const;
    /// The number of points minus one (-1 without points).
    std::ptrdiff_t lastIndex() const { return static_cast<std::ptrdiff_t>(points.size()) - 1; }

    /// Index of the first point whose `id` equals `id` regardless of letter case; -1 when `id`
    /// is absent or no point matches.
    std::ptrdiff_t pointIndex(std::optional<std::string_view> id) const;

    /// The sorted, distinct distances of the points and marks within the line, regular marks
    /// every `lineMarkStepM` included (at most 2,000 values are collected). Empty without
    /// points.
    std::vector<double> markDistances() const;

    double jumpSet() const { return jumpSetMin.value_or(2.0); }
    double jumpRemove() const { return jumpRemoveMin.value_or(1.0); }

    /// The display name of the point at `index`: its name when it holds more than blanks (as
    /// stored), else the entry, exit or target word, else its distance. Empty outside the line.
    std::string pointName(std::ptrdiff_t index) const;
    /// `pointName` followed by " · " and the distance, or the distance alone when the name is
    /// the distance. Empty outside the line.
    std::string pointAt(std::ptrdiff_t index) const;

    /// The share of the usable back gas the turn rule lets the diver use going in; nothing for
    /// `halfPlus15`, which has no share.
    std::optional<double> turnShare() const;
    /// A `custom` rule whose share is above one third (`TurnRules::softShare`).
    bool softTurnShare() const;
    /// Turn pressure of a cylinder started at `startBar`: start − (start − reserve) × share, or
    /// start × 0.5 + 15 under `halfPlus15`. Neither rounded nor clamped.
    double turnPressure(double startBar) const;
    /// Drop pressure of a stage started at `startBar` under `rule` (absent: the plan's
    /// `stageRule`) with the stage's own drop fraction, taken up to the shown step (`wholeUp`).
    double dropPressure(double startBar, std::optional<StageRule> rule,
                        std::optional<double> fraction) const;
    /// The share of the back gas held as reserve: `backReserveFraction`, else one third.
    double backReserve() const { return backReserveFraction.value_or(1.0 / 3.0); }
    /// The back-gas reserve of a cylinder started at `startBar`: its `backReserve` share, taken
    /// up to the shown step.
    double backReservePressure(double startBar) const;
    /// What a stage started at `startBar` keeps at the end under its drop rule (twice its exact
    /// drop pressure less its fill), taken up to the shown step; never below 0.
    double stageReservePressure(double startBar, std::optional<StageRule> rule,
                                std::optional<double> fraction) const;

    /// The rendered message of the first check the plan fails, or nothing when it may be
    /// calculated. Checks run in a fixed order, so a plan with several faults shows the first.
    std::optional<std::string> validationError() const;
};

/// Writes the keys in their fixed order; a `fifth` rule is written as "custom" 0.2 with its own
/// fraction kept under "turnRuleFifth". Throws `EncodingError` for a number that is not finite.
nlohmann::ordered_json toJson(const VizuPlan& plan);

/// Tolerant, key by key: "points" is required, and a present "stages", "atlasRoute" or
/// "photoPlan" must read; each other key that is missing, null, mistyped, unknown or
/// unreadable takes its default. Throws `DecodingError` naming the failing path.
VizuPlan fromJson(const nlohmann::json& json, std::type_identity<VizuPlan>);

} // namespace ostrakel
