// One mode's interview (its answers, steps, edit marks, snapshots and last summary) and the
// whole guided planner state, with their stored forms.
#pragma once

#include "ostrakel/guided/onboarding_answers.hpp"
#include "ostrakel/guided/plan_summary.hpp"
#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/guided/tree_answers.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

namespace ostrakel {

/// A tree's answers, done steps and summary at one moment, for undo and going back.
struct EditSnapshot {
    TreeAnswers answers;
    NodeSet filled;
    std::optional<PlanSummary> summary{};

    friend bool operator==(const EditSnapshot&, const EditSnapshot&) = default;
};

struct ModeTree {
    ProvMode mode;
    TreeAnswers answers;
    NodeSet filled{ProvNode::mode};
    ProvNode current = ProvNode::dt;
    /// Earliest step edited since the plan was built; later steps need recalculation.
    std::optional<ProvNode> stale{};
    std::optional<EditSnapshot> undo{}; ///< before the first edit since the last calculation
    std::optional<EditSnapshot> prev{}; ///< before the last recalculation
    std::optional<PlanSummary> summary{};
    /// Out of date by a change of units, which moved the defaults the plan was made with: no
    /// answer edited back and no undo brings it up to date, only a new calculation.
    bool staleByUnits = false;
    /// A sample shown on screenshots and first looks: never stored, and edits are not tracked.
    bool demo = false;

    friend bool operator==(const ModeTree&, const ModeTree&) = default;
};

struct DuzeduridState {
    std::map<ProvMode, ModeTree> modes{};
    std::optional<ProvMode> activeMode{};
    bool onboardingDone = false;
    std::optional<OnboardingAnswers> about{};
    /// Per mode, the gradient factors last answered, written "30/70".
    std::map<ProvMode, std::string> lastGf{};

    friend bool operator==(const DuzeduridState&, const DuzeduridState&) = default;
};

/// Writing throws `EncodingError` on a number that is not finite; reading throws
/// `DecodingError` naming the path of the first bad key (the state absorbs faults of "about"
/// and "lastGf" and drops members that are not mode texts).
nlohmann::json toJson(const EditSnapshot& snapshot);
nlohmann::json toJson(const ModeTree& tree);
nlohmann::json toJson(const DuzeduridState& state);
EditSnapshot fromJson(const nlohmann::json& json, std::type_identity<EditSnapshot>);
ModeTree fromJson(const nlohmann::json& json, std::type_identity<ModeTree>);
DuzeduridState fromJson(const nlohmann::json& json, std::type_identity<DuzeduridState>);

} // namespace ostrakel

template <> struct std::hash<ostrakel::EditSnapshot> {
    std::size_t operator()(const ostrakel::EditSnapshot& snapshot) const noexcept;
};
template <> struct std::hash<ostrakel::ModeTree> {
    std::size_t operator()(const ostrakel::ModeTree& tree) const noexcept;
};
template <> struct std::hash<ostrakel::DuzeduridState> {
    std::size_t operator()(const ostrakel::DuzeduridState& state) const noexcept;
};
