// What the step page shows, worked out from a mode's tree without widgets: each row's marker,
// mark and body, the bottom bar's content and readiness, and the texts of the two plates.
#pragma once

#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/plan_summary.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/guided/prov_enums.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevanor::StepTreeRules {

/// A row's marker colour, in the order its rules are tried.
enum class Colour { red, orange, yellow, blue, green, secondary };
std::string_view colourName(Colour colour);

struct RowLook {
    ostrakel::ProvNode node = ostrakel::ProvNode::mode;
    ostrakel::ProvNodeState state = ostrakel::ProvNodeState::future;
    bool last = false;
    ostrakel::EditMark mark = ostrakel::EditMark::none;
    bool collapsed = false;
    bool optional = false;
    /// The quick computation of this mode stopped here, at the gas step.
    bool needsGas = false;
    /// The step holds an answer the planner cannot read.
    bool unreadable = false;
    /// The gas step's picked set fails the plan's check.
    bool pickFails = false;
    /// The gas step's cylinders carry a warning of their own (a ppO₂ or MOD over its limit).
    bool gasWarns = false;
    Colour colour = Colour::secondary;
    friend bool operator==(const RowLook&, const RowLook&) = default;
};

/// One entry per step the tree lists, in its order. `gasAsk` is the mode whose quick
/// computation stopped at the gas step; `pickFails` that the gas step's picked set fails the
/// plan's check (`ostrakel::NodeValue::pickFails`); `gasWarns` that its cylinders carry a
/// warning (`ostrakel::DuzeduridGasFork::hasManualWarning`).
std::vector<RowLook> rows(const ostrakel::ModeTree& tree, std::optional<ostrakel::ProvMode> gasAsk,
                          bool pickFails = false, bool gasWarns = false);

/// The cave tree offers to switch its route step on under the depth-and-time row.
bool offersRoute(const ostrakel::ModeTree& tree);

enum class Bar { recalc, compute, none };
/// Recalculation wins over a present plan; a present current plan leaves nothing to press.
Bar bar(const ostrakel::ModeTree& tree);
/// What still blocks the computation, in the interface language: depth and time before the
/// decompression model, then the gas step open with no way of choosing gases taken and no
/// cylinders listed, then hand-entered cylinders (listed ones too, while no way is chosen) that
/// are not all filled in; nothing when the tree is ready.
std::optional<std::string> blocker(const ostrakel::ModeTree& tree);
/// The plan is out of date only because the units changed: nothing to list or undo, and the
/// word stands in the bar under the page, not above the steps.
bool staleByUnitsAlone(const ostrakel::ModeTree& tree);
/// After a quick computation: it stopped at the gas step with the plan not reached.
bool stoppedAtGas(const ostrakel::ModeTree& tree);
/// The gas step now holds a chosen way the quick road plans without stopping there (a picked
/// set, or cylinders all filled in): the question a stop at the gas step asked is answered,
/// before the diver moves on.
bool gasAnswered(const ostrakel::ModeTree& tree);
/// After a quick computation that stopped short of the plan: why, in the words the bar gives on
/// the step it stopped at, the gas step's question when nothing there blocks; nothing when the
/// plan was reached.
std::optional<std::string> stopReason(const ostrakel::ModeTree& tree);

/// "Label 42 → 45 (+3)": both values and their difference to the nearest whole number,
/// halves away from zero, the difference taken from the exact values. A value that is not a
/// finite whole-number value shows "—" and gives no bracket.
std::string compare(std::string_view label, double before, double after, std::string_view unit);
/// "NDL 45 → 38": the no-stop limits, "—" for a missing one, the NDL tile's word for a limit
/// used up (no time left at the end of the bottom).
std::string ndlLine(const ostrakel::PlanSummary& before, const ostrakel::PlanSummary& after);
/// The change sentences joined with " · "; empty for none.
std::string joined(const std::vector<ostrakel::ProvChange>& changes);

/// The lines of the difference plate under its head, in order, without the buttons.
struct DiffTexts {
    std::string changes; ///< "no changes" when nothing renders
    std::string runtime;
    std::string second; ///< TTS, or NDL for the recreational mode
    std::string cns;
    std::optional<std::string> gas;    ///< the main cylinder's gas left at the end
    std::vector<std::string> warnings; ///< new since the plan before
    friend bool operator==(const DiffTexts&, const DiffTexts&) = default;
};
/// `cap` is what the gas line's shortfall is counted against (`gasLineFill`), 0 without a run.
DiffTexts diffTexts(ostrakel::ProvMode mode, const ostrakel::PlanDiff& diff,
                    const ostrakel::PlanCodes::Names& names, const ostrakel::GasWords::Fill& cap);
/// The fill of the cylinder the plate's gas line names in `input` (the cached run's plan),
/// keeping that cylinder's reserve as the shortage banner counts it; the plan's highest fill
/// when the line names none of its cylinders.
ostrakel::GasWords::Fill gasLineFill(const ostrakel::PlanDiff& diff, const ostrakel::ModeTree& tree,
                                     const ostrakel::PlanInput& input);

} // namespace trevanor::StepTreeRules

namespace trevanor::StepTreeText {

// The page's inline texts in the interface language.
std::string changeMode();
std::string circuit();
std::string optional();
/// The note of a marked row; empty for no mark.
std::string markNote(ostrakel::EditMark mark);
std::string outOfDate();
/// The plan was made in the units before a change of units.
std::string unitsOutOfDate();
std::string addTeam();
std::string setRoute();
std::string recalc();
std::string undo();
std::string recalculated();
std::string noChanges();
std::string runtime();
std::string restore();
std::string keepNew();

} // namespace trevanor::StepTreeText
