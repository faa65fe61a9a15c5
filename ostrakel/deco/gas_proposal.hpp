// The proposed gas set of a plan: making it, keeping its mark honest, showing it as rows and
// carrying it into plans.
#pragma once

#include "ostrakel/deco/bailout_advice.hpp"
#include "ostrakel/deco/gas_set_review.hpp"
#include "ostrakel/gas/cert_limits.hpp"
#include "ostrakel/model/equipment_configuration.hpp"
#include "ostrakel/model/gas_selection_mode.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_warning.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class DiveEnvironment;
struct PlanSettings;

/// Pure functions of plan values; none throws. Proposing runs the bailout advisor (and so the
/// planner several times) and polls the caller's cancellation between planner runs.
namespace GasProposal {

// Making and keeping a proposal.

/// The plan with a freshly proposed gas set, marked proposed; nothing without levels, for a
/// semi-closed plan, for a plan no deeper than the surface, or when the advisor has no advice.
/// The input's cylinder identities are kept role by role. A rebreather plan whose diluent the
/// caller keeps (`keptDiluent`) gets a bailout chosen safe to switch to from that diluent.
std::optional<PlanInput> fresh(const PlanInput& input, const std::optional<GasCapabilities>& caps,
                               const std::optional<FixedMixes>& mixes,
                               const std::optional<Gas>& keptDiluent = std::nullopt);
/// `fresh` with the agency's fixed mixes of the plan when they give a set, else without.
std::optional<PlanInput> proposeFor(const PlanInput& input,
                                    const std::optional<GasCapabilities>& caps);
/// A new plan for one depth and bottom time from the sample plan, with a proposed set; without
/// one, the sample's first cylinder and no proposal mark. `openWaterUi` is the open-water
/// interface switch of the user's defaults.
PlanInput draft(bool ccr, double depthM, double minutes, const PlanSettings& settings,
                const DiveEnvironment& env, const std::optional<GasCapabilities>& caps,
                bool openWaterUi);
/// A new proposal only for a proposed plan whose proposal would now differ.
std::optional<PlanInput> autoProposal(const PlanInput& input,
                                      const std::optional<GasCapabilities>& caps);
/// The input, its proposal mark cleared when the set is no longer what would be proposed.
PlanInput verified(const PlanInput& input, const std::optional<GasCapabilities>& caps);
/// Keeps a proposed set in line with new certification limits: re-proposed when it was the
/// proposal under one of the `alternatives` (absent: no limits).
PlanInput verifiedForLimits(const PlanInput& input, const std::optional<CertCapabilities>& caps,
                            const std::vector<std::optional<CertCapabilities>>& alternatives);
/// The plan in another equipment configuration: a stored snapshot restored as it is, else a
/// new proposal from the configuration's first cylinder (without one, no proposal mark).
PlanInput switchConfig(const PlanInput& input, EquipmentConfiguration target,
                       const std::optional<GasCapabilities>& caps);
/// Same cylinders (role, mix, size, fill, enabled, switch ppO2 on the rounding of the set key),
/// same level cylinders and, for two rebreather plans, the same oxygen cylinder.
bool sameSet(const PlanInput& a, const PlanInput& b);
/// The cylinders differ, or (with equal level counts) the levels' cylinder choices.
bool cylindersEdited(const PlanInput& a, const PlanInput& b);
/// Marked proposed and no cave part.
bool isProposed(const PlanInput& input);
PlanInput markProposed(const PlanInput& input);
PlanInput markEdited(const PlanInput& input);

// The view of a plan's set.

/// Catalogue texts of the view beside the gas-set block.
namespace ViewText {
inline constexpr TextId disabled{149}; ///< a cylinder switched off
} // namespace ViewText

/// One group of like cylinders of the plan, or of like cylinders the advice says are missing.
struct Row {
    std::int64_t index; ///< the group's first plan cylinder; −1 for missing cylinders
    std::optional<BailoutAdvice::Proposal> proposal;
    GasRole role;
    Gas gas;
    double volumeL;
    double startPressureBar;
    bool enabled;
    double switchDepthM; ///< 0: breathed from the start
    double useDepthM;    ///< where the figures are taken
    double ppO2;
    double endM;
    double densityGL;
    std::optional<WarningSeverity> severity;
    std::string title;
    std::string detail;
    std::string metrics;
    std::string why;
    bool unsuitable; ///< the advice puts another gas in place of this cylinder
    /// A plan row's: the limit its gas breaks, or the gas put in its place. A missing row's that
    /// replaces a plan cylinder: the limit the replaced gas breaks, or that the replaced set of
    /// the same gas holds too little; empty when neither can be told.
    std::string unsuitableWhy;
    std::vector<std::int64_t> indices;
    std::vector<BailoutAdvice::Proposal> proposals;

    /// "c" and the first index for plan rows; "p", the first proposal's index, "-" and the
    /// title for missing rows.
    std::string id() const;
    bool missing() const { return proposal.has_value(); }
    std::int64_t count() const;
    /// The plan with this row's missing cylinders added; a plan row changes nothing.
    PlanInput applied(const PlanInput& input) const;

    friend bool operator==(const Row&, const Row&) = default;
};

/// The rebreather's oxygen cylinder as a row.
struct OxygenRow {
    OxygenLine line;
    std::string title;
    std::string detail;
    std::string need;
    std::optional<WarningSeverity> severity;
    std::optional<std::string> proposed;

    friend bool operator==(const OxygenRow&, const OxygenRow&) = default;
};

struct View {
    bool proposed;
    std::vector<Row> rows;
    std::vector<Row> missing;
    std::string modeLine;
    std::optional<std::string> sizingLine;
    std::vector<std::string> notes;
    std::optional<BailoutAdvice> advice;
    std::vector<std::string> certification;
    std::optional<OxygenRow> oxygen;

    friend bool operator==(const View&, const View&) = default;
};

/// The display model of a plan's gas set with its advice and oxygen line. Never fails.
View view(const PlanInput& input, const std::optional<BailoutAdvice>& advice,
          const std::optional<OxygenLine>& oxygen);
/// Nothing unless a line is given for a rebreather plan.
std::optional<OxygenRow> oxygenRow(const PlanInput& input, const std::optional<OxygenLine>& line);
/// The cylinder's switch depth on the plan's stop grid (its own switch ppO2 or the plan's, and
/// its allowance); 0 for a gas without oxygen, never negative.
double switchDepth(const Cylinder& cylinder, const PlanInput& input);
/// The deepest depth the cylinder's gas is breathed on a dive to `maxDepth`, where its END,
/// density and partial pressure are judged: a deco or bailout gas's switch depth when shallower,
/// else `maxDepth`.
double deepestUse(const Cylinder& cylinder, const PlanInput& input, double maxDepth);

// Texts of a set.

/// Catalogue name of a gas selection mode.
std::string modeName(GasSelectionMode mode);
/// The selection modes the plan's set follows.
std::string modeLine(const PlanInput& input);
/// One cylinder's size: litres, or cubic feet at the working pressure in imperial units.
std::string unitSize(const Cylinder& cylinder);
/// How many cylinders a set is made of and one of them: a catalogue twin by its own count, a
/// volume of two to four of either system's standard sizes as that many (four small ones as a
/// pair of doubles), else 1 and the cylinder itself.
std::pair<std::int64_t, Cylinder> setParts(const Cylinder& cylinder);
/// The enabled cylinders' gases and sizes (and a rebreather's oxygen), joined by "; ".
std::string setSummary(const PlanInput& input);
/// "OC" or "CCR", the maximum depth and the bottom time (descents included, as the result
/// names it).
std::string planName(const PlanInput& input);

// Carrying a set into plans.

/// The proposal's set in the current plan, which keeps its own profile; nothing for a current
/// plan with a cave part or a proposal without cylinders.
std::optional<PlanInput> toCurrentPlan(const PlanInput& proposal, const PlanInput& current);
/// The proposal as a new plan: a fresh identifier, the name cut to 80 characters, saved now,
/// without the proposal mark and without a record of another style.
PlanInput toPlanner(const PlanInput& proposal, std::string_view name);

} // namespace GasProposal

/// The paragraphs shown beside a proposed set.
namespace GasSetExplainer {

std::vector<std::string> paragraphs(const PlanInput& input);

} // namespace GasSetExplainer

} // namespace ostrakel
