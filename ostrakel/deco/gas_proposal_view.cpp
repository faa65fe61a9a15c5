// The display model of a plan's gas set: rows of like cylinders with their figures, reasons
// and severity, the missing cylinders of the advice, and the rebreather's oxygen row.
#include "ostrakel/deco/gas_proposal.hpp"

#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/gas_set_internal.hpp"
#include "ostrakel/deco/gas_set_text.hpp"
#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/deco/proposal_cylinders.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/gas/gas_selection.hpp"
#include "ostrakel/gas/icd_rule.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::GasProposal {

namespace {

using detail::depthText;
using detail::pressureText;
using detail::volumeText;

std::string fixed(double value, int digits) {
    return I18n::decimal(value, Digits(digits));
}

// Density to the one decimal the row shows. Severity and the agency notes test this rounded
// figure, so 6.24 counts as 6.2 and stays within the 6.2 limit, while 6.26 counts as 6.3 and is
// over it.
double roundedDensity(double density) {
    return roundHalfAway(density * 10) / 10;
}

bool differentGas(const Gas& a, const Gas& b) {
    return std::fabs(a.fO2 - b.fO2) >= 0.005 || std::fabs(a.fHe - b.fHe) >= 0.005;
}

// Tells whether two cylinders may share one row, which carries a single enabled flag and a single
// set of figures. The switch limit is compared as stored, so a cylinder without its own limit
// doesn't match one whose own limit equals the plan's default.
bool sameCylinder(const Cylinder& a, const Cylinder& b) {
    return a.role == b.role && !differentGas(a.gas, b.gas) &&
           std::fabs(a.volumeL - b.volumeL) < 1e-6 &&
           std::fabs(a.startPressureBar - b.startPressureBar) < 1e-6 && a.enabled == b.enabled &&
           a.switchPpO2 == b.switchPpO2;
}

/// The set's name and its fill.
std::string sizeAndFill(const Cylinder& cylinder) {
    return SetName::of(cylinder) + " · " + pressureText(cylinder.startPressureBar);
}

// A proposal that replaces a cylinder keeps a row to itself, because its row names the one
// cylinder it stands in for. Volume and switch depth must be exactly equal.
bool sameMissing(const BailoutAdvice::Proposal& q, const BailoutAdvice::Proposal& p) {
    return !q.replaces && !p.replaces && q.role == p.role && !differentGas(q.gas, p.gas) &&
           q.volumeL == p.volumeL && q.switchDepthM == p.switchDepthM;
}

/// What one call of the view knows about the plan.
class ViewBuilder {
public:
    // Works out once what all rows share: the main gas, the cylinder its advice replaces, and the
    // limits the reasons quote. The builder keeps references to the plan and the advice, so both
    // must outlive it.
    ViewBuilder(const PlanInput& input, const std::optional<BailoutAdvice>& advice)
        : in_(input), s_(input.settings), env_(input.env), advice_(advice), ccr_(input.isCCR()),
          gasMode_(s_.gasSetGasMode.value_or(GasSelectionMode::agency)),
          diluentMode_(s_.gasSetDiluentMode.value_or(GasSelectionMode::density)) {
        maxDepth_ = detail::deepestLevelDepth(input);
        double minutes = 0;
        for (const auto& level : input.levels) {
            minutes += level.durationMin;
        }
        // The sum of all level durations decides; the small excess keeps levels that add up to 40
        // minutes, give or take rounding, on the short side.
        const bool longDive = minutes > 40.000000001;
        // On a rebreather the main gas is the first cylinder with a bottom or diluent role, on
        // open circuit the cylinder of the first level. If neither is found, main_ stays -1.
        if (ccr_) {
            for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
                const auto role = input.cylinders[i].role;
                if (role == GasRole::bottom || role == GasRole::diluent) {
                    main_ = static_cast<std::int64_t>(i);
                    break;
                }
            }
        } else if (!input.levels.empty()) {
            const auto index = input.levels.front().cylinderIndex;
            // The level's index comes from the plan and may point at no cylinder; it is checked
            // here because main_ is later used directly as an index.
            if (index >= 0 && static_cast<std::size_t>(index) < input.cylinders.size()) {
                main_ = index;
            }
        }
        // The first missing main gas decides, even if it replaces nothing, since the loop stops
        // there either way.
        if (advice_) {
            for (const auto& p : advice_->missing) {
                if (p.role == GasRole::bottom || p.role == GasRole::diluent) {
                    replacedByMain_ = p.replaces;
                    break;
                }
            }
            // When the need is beyond the sets on offer, the replaced cylinder is taken from the
            // advice's diluent entry, so the plan's own row can still be marked.
            if (!replacedByMain_ && advice_->mainBeyondSetsL) {
                replacedByMain_ = advice_->diluent.replaces;
            }
        }
        endBasis_ = I18n::text(s_.o2Narcotic ? GasAgencyText::o2nYes : GasAgencyText::o2nNo);
        // The cap the agency reasons quote, checked from the deepest case up, so depth wins over
        // duration: 100 m gives 1.2, 70 m gives 1.3, 45 m for 50 minutes gives 1.3 and 45 m for 30
        // minutes gives 1.4. Exactly 90 m still gives 1.3.
        bottomCap_ = maxDepth_ > 90.000000001   ? 1.2
                     : maxDepth_ > 60.000000001 ? 1.3
                     : longDive                 ? 1.3
                                                : 1.4;
        // Unlike the cap above, this step includes its boundary: exactly 90 m already gives 1.1.
        densityModePpO2_ = maxDepth_ >= 89.999999999 ? 1.1 : 1.2;
    }

    // Call this once, before missingRows: its titles count on from the counters as they stand, and
    // only missingRows resets them.
    std::vector<Row> planRows();
    std::vector<Row> missingRows();

private:
    double endAt(const Gas& gas, double depth) const {
        return detail::narcoticDepth(gas, depth, s_, env_);
    }
    std::string whyText(GasRole role, double switchDepth, const Gas& gas,
                        std::optional<double> switchPpO2) const;
    std::optional<std::string> needText(const Gas& gas) const;
    std::vector<std::string> agencyNotes(GasRole role, const Gas& gas, double depth,
                                         double density) const;
    std::optional<WarningSeverity> severity(const Gas& gas, double depth, double density,
                                            double limit, bool agencyMix) const;
    std::string title(GasRole role, const Gas& gas, std::int64_t n);
    std::string metrics(const Gas& gas, double useDepth, double endM, double density,
                        double limit) const;
    std::string why(GasRole role, double switchDepth, const Gas& gas,
                    std::optional<double> switchPpO2, bool withNeed, double useDepth,
                    double density) const;

    // Members are initialised in the order declared here, whatever the constructor's list says.
    // The two modes read s_, so s_ must stay above them.
    const PlanInput& in_;
    const PlanSettings& s_;
    const DiveEnvironment& env_;
    const std::optional<BailoutAdvice>& advice_;
    const bool ccr_;
    const GasSelectionMode gasMode_;
    const GasSelectionMode diluentMode_;
    double maxDepth_ = 0;
    // Index of the main gas in the plan's cylinders, or -1 if there is none.
    std::int64_t main_ = -1;
    std::optional<Uuid> replacedByMain_;
    std::string endBasis_;
    double bottomCap_ = 1.4;
    double densityModePpO2_ = 1.2;
    // Numbers already given to deco and bailout titles. A row of n cylinders takes n numbers at
    // once.
    std::int64_t decoCounter_ = 0;
    std::int64_t bailoutCounter_ = 0;
};

// Picks the sentence by how the gas is used: diluent first, then a gas breathed from the bottom
// (switch depth 0), then one switched to on the way up, split by whether it holds helium.
std::string ViewBuilder::whyText(GasRole role, double switchDepth, const Gas& gas,
                                 std::optional<double> switchPpO2) const {
    if (role == GasRole::diluent) {
        if (diluentMode_ == GasSelectionMode::agency) {
            // The strictest of three limits is quoted: with a cap of 1.3, a plan limit of 1.4 and
            // a setpoint of 1.2 the text says 1.2.
            return I18n::text(GasAgencyText::whyRules,
                              fixed(std::min({bottomCap_, s_.bottomPpO2Max, s_.bottomSetpoint}), 1),
                              depthText(maxDepth_), depthText(s_.endLimit), endBasis_);
        }
        return I18n::text(GasSetText::whyLoopDensity, fixed(s_.bottomSetpoint, 1),
                          depthText(maxDepth_), depthText(s_.endLimit)) +
               " · " + I18n::text(GasSetText::diluentHeMargin);
    }
    // An exact test is enough for the plan's rows, as planRows passes a plain 0 for a gas used at
    // full depth.
    if (switchDepth == 0) {
        if (gasMode_ == GasSelectionMode::agency) {
            return I18n::text(GasAgencyText::whyRules,
                              fixed(std::min(bottomCap_, s_.bottomPpO2Max), 1),
                              depthText(maxDepth_), depthText(s_.endLimit), endBasis_);
        }
        return I18n::text(GasSetText::whyDensity, fixed(densityModePpO2_, 1), depthText(maxDepth_),
                          depthText(s_.endLimit));
    }
    const double ppO2There = GasTools::ppO2(gas, switchDepth, env_);
    // A helium mix quotes the switch limit set on its cylinder and falls back to the computed
    // partial pressure if none is set.
    if (gas.fHe > 0) {
        return I18n::text(GasSetText::whyIntermediate, depthText(switchDepth),
                          fixed(switchPpO2.value_or(ppO2There), 2));
    }
    // The partial pressure the diver meets there, as the row's figures show it.
    return I18n::text(GasSetText::whyDeco, depthText(switchDepth), fixed(ppO2There, 2));
}

// Takes the litres of the first advice item with a like gas. Roles aren't compared, so the figure
// belongs to the gas and not to one cylinder. Without advice or a match there is no text.
std::optional<std::string> ViewBuilder::needText(const Gas& gas) const {
    if (!advice_) {
        return std::nullopt;
    }
    for (const auto& item : advice_->items) {
        if (!differentGas(item.gas, gas)) {
            return I18n::text(GasSetText::whyNeed, volumeText(item.litresRequired));
        }
    }
    return std::nullopt;
}

// Explains why a mix from the agency's list is kept although a figure is over its limit. Severity
// goes easier on these same mixes, so the notes carry what the softer mark leaves unsaid. Other
// gases get no notes.
std::vector<std::string> ViewBuilder::agencyNotes(GasRole role, const Gas& gas, double depth,
                                                  double density) const {
    std::vector<std::string> notes;
    if (!GasSelection::isAgencyMix(in_, role, gas)) {
        return notes;
    }
    if (const double shown = roundedDensity(density); shown > 6.200000001) {
        notes.push_back(I18n::text(GasSetText::densityAgency, fixed(shown, 1)));
    }
    // The half metre of slack is the same as in severity, so the note and the mark start at the
    // same depth.
    if (const double end = endAt(gas, depth); end > s_.endLimit + 0.5) {
        notes.push_back(I18n::text(GasSetText::endAgency, depthText(end), depthText(s_.endLimit)));
    }
    // Checks the change from the loop's gas to a bailout gas breathed at full depth. Gases taken
    // up shallower are left out, and main_ must be valid because it is used as an index just
    // below.
    if (ccr_ && role != GasRole::diluent && depth >= maxDepth_ - 1e-6 && main_ >= 0) {
        const Gas& from = in_.cylinders[static_cast<std::size_t>(main_)].gas;
        const auto check = IcdRule::check(from, gas, depth);
        if (check.level != IcdRule::Level::ok) {
            notes.push_back(I18n::text(GasSetText::icdAgency, from.name(), gas.name(),
                                       depthText(depth), check.n2Percent(), check.hePercent()));
            notes.push_back(detail::owFixText()("ICD_EXPLAIN", from.name(), gas.name()));
        }
    }
    return notes;
}

/// Switch depths allow the partial pressure this far over the limit, so that a gas keeps the stop
/// it is usually breathed at.
constexpr double switchAllowanceBar = PlanSettings::switchPpO2AllowanceBar;

/// Over the limit, both as shown to two decimals, yet within the switch allowance (beyond it is
/// danger): a figure that reads as the limit is not over it.
bool overLimit(double ppO2, double limit) {
    // With a limit of 1.60, a pressure of 1.604 rounds to 1.60 and isn't over, while 1.606 rounds
    // to 1.61 and is.
    return std::round(ppO2 * 100) > std::round(limit * 100) &&
           ppO2 <= limit + switchAllowanceBar + 1e-6;
}

// The first test that applies decides, so the order runs from the gravest to the mildest. No value
// means the row has nothing to mark. The limit is the caller's, as it differs between bottom and
// switch gases.
std::optional<WarningSeverity> ViewBuilder::severity(const Gas& gas, double depth, double density,
                                                     double limit, bool agencyMix) const {
    const double ppO2 = env_.pressureAtDepth(depth) * gas.fO2;
    const double shown = roundedDensity(density);
    // Both ends of the oxygen range are danger, for agency mixes too: above the limit plus the
    // switch allowance, or below 0.16 bar. The tiny margins let a value computed exactly on a
    // bound pass.
    if (ppO2 > limit + switchAllowanceBar + 1e-6 || ppO2 < 0.159999999) {
        return WarningSeverity::danger;
    }
    // An agency mix over 6.2 isn't let off altogether: it falls through and gets info from the
    // narcotic test or, at the latest, from the 5.2 test.
    if (shown > 6.200000001 && !agencyMix) {
        return WarningSeverity::danger;
    }
    if (endAt(gas, depth) > s_.endLimit + 0.5) {
        return agencyMix ? WarningSeverity::info : WarningSeverity::warning;
    }
    if (shown > 5.200000001 || overLimit(ppO2, limit)) {
        return WarningSeverity::info;
    }
    return std::nullopt;
}

// Builds the row's heading and moves the counters on, so it must run once per row and in the order
// the rows are shown. On a rebreather deco and bailout cylinders share one numbering.
std::string ViewBuilder::title(GasRole role, const Gas& gas, std::int64_t n) {
    const auto numberPart = [n](std::int64_t k) {
        // Turns a zero-based start into the number shown: start 2 gives "3" for one cylinder and
        // "3–4" for two.
        return n == 1 ? std::to_string(k + 1) : std::to_string(k + 1) + "–" + std::to_string(k + n);
    };
    std::string text;
    if (role == GasRole::deco && !ccr_) {
        text = I18n::text(CcrText::setDecoN, numberPart(decoCounter_));
        decoCounter_ += n;
    } else if (role == GasRole::deco || role == GasRole::bailout) {
        text = I18n::text(CcrText::setBailoutN, numberPart(bailoutCounter_));
        bailoutCounter_ += n;
    } else if (role == GasRole::bottom && !ccr_) {
        text = I18n::text(CcrText::setBottom);
    } else {
        // Reached by the diluent role, and by a bottom role on a rebreather, where that cylinder
        // feeds the loop.
        text = I18n::text(CcrText::setDiluent);
    }
    return text + ": " + PlanFormatter::gasFullName(gas);
}

// The narcotic depth and density are passed in, so the text is made from the same values the row
// stores. The allowance is mentioned when the partial pressure reads over the limit but is still
// within it.
std::string ViewBuilder::metrics(const Gas& gas, double useDepth, double endM, double density,
                                 double limit) const {
    const double ppO2 = GasTools::ppO2(gas, useDepth, env_);
    std::string text = I18n::text(CcrText::gasMetrics, fixed(ppO2, 2), depthText(endM),
                                  fixed(roundedDensity(density), 1));
    if (overLimit(ppO2, limit)) {
        text += " · " + I18n::text(GasSetText::switchAllowance, fixed(limit, 2),
                                   fixed(switchAllowanceBar, 2));
    }
    return text;
}

// Joins the reason, the litres needed and the agency notes, in that order. The caller turns the
// litres off for the main gas's rows.
std::string ViewBuilder::why(GasRole role, double switchDepth, const Gas& gas,
                             std::optional<double> switchPpO2, bool withNeed, double useDepth,
                             double density) const {
    std::string text = whyText(role, switchDepth, gas, switchPpO2);
    if (withNeed) {
        if (const auto need = needText(gas)) {
            text += " · " + *need;
        }
    }
    for (const auto& note : agencyNotes(role, gas, useDepth, density)) {
        text += " · " + note;
    }
    return text;
}

std::string countPart(std::int64_t n) {
    return n == 1 ? std::string() : std::to_string(n) + " × ";
}

std::string switchPart(double switchDepth) {
    return switchDepth == 0 ? I18n::text(CcrText::setFromBottom)
                            : I18n::text(CcrText::setSwitchAt, depthText(switchDepth));
}

// Sorts the plan's cylinders into the order of use, gathers like neighbours into groups and makes
// one row of each group, with the figures of its first cylinder.
std::vector<Row> ViewBuilder::planRows() {
    const auto& cylinders = in_.cylinders;
    std::vector<std::int64_t> order;
    std::vector<double> keys;
    for (std::size_t i = 0; i < cylinders.size(); ++i) {
        order.push_back(static_cast<std::int64_t>(i));
        double key = switchDepth(cylinders[i], in_);
        // Gases that can be breathed at full depth all get the same top key, so they tie and keep
        // the plan's order instead of being ranked by how far their limit reaches below the dive.
        if (key >= maxDepth_ - 1e-6) {
            key = std::numeric_limits<double>::max();
        }
        keys.push_back(key);
    }
    // The main gas comes first, then the deeper switch before the shallower, such as 21 m before 6
    // m. The sort must be stable, or tied cylinders could change places and with them their
    // numbers.
    std::stable_sort(order.begin(), order.end(), [&](std::int64_t a, std::int64_t b) {
        if ((a == main_) != (b == main_)) {
            return a == main_;
        }
        return keys[static_cast<std::size_t>(a)] > keys[static_cast<std::size_t>(b)];
    });
    std::vector<std::vector<std::int64_t>> groups;
    for (const std::int64_t index : order) {
        // Only the last group is compared, so like cylinders with a different one sorted between
        // them make two rows. The main cylinder stays alone even beside an identical one, since
        // its row is treated differently.
        if (!groups.empty() && index != main_ && groups.back().front() != main_ &&
            sameCylinder(cylinders[static_cast<std::size_t>(groups.back().front())],
                         cylinders[static_cast<std::size_t>(index)])) {
            groups.back().push_back(index);
        } else {
            groups.push_back({index});
        }
    }

    std::vector<Row> rows;
    for (const auto& group : groups) {
        const Cylinder& c = cylinders[static_cast<std::size_t>(group.front())];
        const auto n = static_cast<std::int64_t>(group.size());
        // On a rebreather each diluent cylinder is judged at full depth as the main gas is,
        // whether or not it is main_.
        const bool mainLike = group.front() == main_ || (ccr_ && c.role == GasRole::diluent);
        const bool loop = mainLike && ccr_;
        const GasRole role = loop ? GasRole::diluent : c.role;
        const double useDepth = mainLike ? maxDepth_ : deepestUse(c, in_, maxDepth_);
        // Zero stands for "from the bottom": on a 50 m dive a gas first used at 21 m gives 21, one
        // used at 50 m gives 0. The limit and the texts below depend on this.
        const double switchAt = useDepth < maxDepth_ - 1e-6 ? useDepth : 0;
        // A loop gas is breathed at the setpoint, so its density comes from the loop's mix. For
        // others it is the ambient pressure times the density at 1 bar: 5 bar and 1.2 give 6.0.
        const double density =
            loop ? GasSelection::loopDensity(c.gas, s_.bottomSetpoint, useDepth, env_)
                 : env_.pressureAtDepth(useDepth) * c.gas.densityAt1Bar();
        const double ppO2 = GasTools::ppO2(c.gas, useDepth, env_);
        const double endM = endAt(c.gas, useDepth);
        // A gas switched to on the way up is held to its own switch limit or the plan's deco
        // limit, a gas used at full depth to the bottom limit.
        const double limit =
            switchAt > 0 ? c.switchPpO2.value_or(s_.decoSwitchPpO2) : s_.bottomPpO2Max;

        bool unsuitable = false;
        std::string unsuitableWhy;
        if (replacedByMain_ && *replacedByMain_ == c.id && advice_) {
            const auto found =
                std::find_if(advice_->missing.begin(), advice_->missing.end(),
                             [&](const auto& p) { return p.replaces && *p.replaces == c.id; });
            // Beyond every offered set nothing is proposed, yet the main gas still says the mix.
            const BailoutAdvice::Proposal* replacing =
                found != advice_->missing.end()                                 ? &*found
                : advice_->mainBeyondSetsL && advice_->diluent.replaces == c.id ? &advice_->diluent
                                                                                : nullptr;
            // A swap for certification alone, or the same gas in another size, doesn't make the
            // diver's own gas unsuitable.
            unsuitable =
                replacing != nullptr && !replacing->certSwap && differentGas(replacing->gas, c.gas);
            if (unsuitable) {
                // The advisor's own limits, so the mark and its reason cannot disagree.
                const bool densityMode =
                    (ccr_ ? diluentMode_ : gasMode_) == GasSelectionMode::density;
                unsuitableWhy =
                    BailoutAdvisor::misfit(c.gas, maxDepth_, s_, env_, densityMode, ccr_);
                // The advisor may find no limit broken; the reason then names the gas proposed
                // instead, so the mark isn't left unexplained.
                if (unsuitableWhy.empty()) {
                    unsuitableWhy = I18n::text(GasSetText::misfitReplaced,
                                               PlanFormatter::gasFullName(replacing->gas));
                }
            }
        }

        std::optional<WarningSeverity> level;
        // A disabled cylinder gets no severity, though its row can still carry the unsuitable flag
        // and reason.
        if (c.enabled) {
            level = severity(c.gas, useDepth, density, limit,
                             GasSelection::isAgencyMix(in_, role, c.gas));
            // Fills in a mark only where severity gave none.
            if (!level && unsuitable) {
                level = WarningSeverity::warning;
            }
        }

        std::string detailText = countPart(n) + sizeAndFill(c);
        if (!mainLike) {
            detailText += " · " + switchPart(switchAt);
        }
        if (!c.enabled) {
            detailText += " · " + I18n::text(ViewText::disabled);
        }

        std::string rowTitle = title(role, c.gas, n);
        // The values go in by position, and several neighbours are plain doubles, so swapping two
        // of them would still compile. The stored role is the cylinder's own, even where title and
        // reason treat it as diluent.
        rows.push_back(Row{group.front(),
                           std::nullopt,
                           c.role,
                           c.gas,
                           c.volumeL,
                           c.startPressureBar,
                           c.enabled,
                           switchAt,
                           useDepth,
                           ppO2,
                           endM,
                           density,
                           level,
                           std::move(rowTitle),
                           std::move(detailText),
                           metrics(c.gas, useDepth, endM, density, limit),
                           why(role, switchAt, c.gas, c.switchPpO2, !mainLike, useDepth, density),
                           unsuitable,
                           std::move(unsuitableWhy),
                           group,
                           {}});
    }
    return rows;
}

// Makes the rows of the advice's missing cylinders. Numbering goes on after the plan's own
// cylinders, disabled ones included: with two deco cylinders in an open-circuit plan, the first
// missing one is number 3.
std::vector<Row> ViewBuilder::missingRows() {
    decoCounter_ = 0;
    bailoutCounter_ = 0;
    for (const auto& c : in_.cylinders) {
        if (!ccr_ && c.role == GasRole::deco) {
            ++decoCounter_;
        }
        if (ccr_ && (c.role == GasRole::deco || c.role == GasRole::bailout)) {
            ++bailoutCounter_;
        }
    }
    std::vector<Row> rows;
    if (!advice_) {
        return rows;
    }
    std::vector<std::vector<BailoutAdvice::Proposal>> groups;
    for (const auto& p : advice_->missing) {
        // As in the plan's rows, only neighbours are joined, so the advice's order is kept.
        if (!groups.empty() && sameMissing(groups.back().front(), p)) {
            groups.back().push_back(p);
        } else {
            groups.push_back({p});
        }
    }
    for (auto& group : groups) {
        const auto& p = group.front();
        const auto n = static_cast<std::int64_t>(group.size());
        std::string replacedNote;
        std::string replacesWhy;
        if (p.replaces) {
            const auto replaced = std::find_if(in_.cylinders.begin(), in_.cylinders.end(),
                                               [&](const auto& c) { return c.id == *p.replaces; });
            // A different gas is announced as taking the old one's place, with the advisor's
            // reason if it has one. If the replaced cylinder is no longer in the plan, the row
            // carries neither note nor reason.
            if (replaced != in_.cylinders.end() && differentGas(replaced->gas, p.gas)) {
                replacedNote = " · " + I18n::text(CcrText::setInsteadOf,
                                                  PlanFormatter::gasFullName(replaced->gas));
                const bool densityMode =
                    (ccr_ ? diluentMode_ : gasMode_) == GasSelectionMode::density;
                const std::string misfit =
                    BailoutAdvisor::misfit(replaced->gas, maxDepth_, s_, env_, densityMode, ccr_);
                if (!misfit.empty()) {
                    replacesWhy = I18n::text(GasSetText::unsuitableBecause,
                                             PlanFormatter::gasFullName(replaced->gas), misfit);
                }
            } else if (replaced != in_.cylinders.end()) {
                // The same gas in a larger set: the own one is not unsuitable, only too small.
                replacesWhy = I18n::text(GasSetText::ownSetTooSmall, SetName::of(*replaced));
            }
        }
        // Only carried deco and bailout cylinders show a switch point and the litres needed.
        const bool stage = p.role == GasRole::deco || p.role == GasRole::bailout;
        const double limit =
            p.switchDepthM > 0 ? p.switchPpO2.value_or(s_.decoSwitchPpO2) : s_.bottomPpO2Max;
        const double endM = endAt(p.gas, p.useDepthM);
        const Cylinder cylinder = p.cylinder();
        std::string detailText = countPart(n) + sizeAndFill(cylinder);
        if (stage) {
            detailText += " · " + switchPart(p.switchDepthM);
        }
        detailText += replacedNote;
        std::string rowTitle = title(p.role, p.gas, n);
        // Index -1 marks a cylinder that isn't in the plan. The group must stay the last value: p
        // refers into it, and the braces are evaluated from left to right, so everything is read
        // before the group is moved away.
        rows.push_back(
            Row{-1,
                p,
                p.role,
                p.gas,
                p.volumeL,
                p.startPressureBar,
                true,
                p.switchDepthM,
                p.useDepthM,
                p.ppO2,
                endM,
                p.densityGL,
                severity(p.gas, p.useDepthM, p.densityGL, limit,
                         GasSelection::isAgencyMix(in_, p.role, p.gas)),
                std::move(rowTitle),
                std::move(detailText),
                metrics(p.gas, p.useDepthM, endM, p.densityGL, limit),
                why(p.role, p.switchDepthM, p.gas, p.switchPpO2, stage, p.useDepthM, p.densityGL),
                false,
                std::move(replacesWhy),
                {},
                std::move(group)});
    }
    return rows;
}

} // namespace

// A plan row is known by its first cylinder's index, such as "c0", a proposal by its first index
// and title, such as "p2-" and the title. A proposal's id therefore changes when its title is
// worded or numbered differently.
std::string Row::id() const {
    if (!indices.empty()) {
        return std::string("c").append(std::to_string(indices.front()));
    }
    const std::int64_t first = proposals.empty() ? 0 : proposals.front().index;
    return std::string("p").append(std::to_string(first)).append("-").append(title);
}

// The builder fills just one of the two lists, so the larger size is the row's count; a row with
// neither counts as one.
std::int64_t Row::count() const {
    return std::max<std::int64_t>({static_cast<std::int64_t>(indices.size()),
                                   static_cast<std::int64_t>(proposals.size()), 1});
}

View view(const PlanInput& input, const std::optional<BailoutAdvice>& advice,
          const std::optional<OxygenLine>& oxygen) {
    ViewBuilder builder(input, advice);
    // The braces are evaluated from left to right, which runs planRows on fresh counters before
    // missingRows resets them. Swapping the two would make the plan's numbers go on after the
    // missing ones.
    View result{isProposed(input),
                builder.planRows(),
                builder.missingRows(),
                modeLine(input),
                std::nullopt,
                {},
                advice,
                {},
                oxygenRow(input, oxygen)};
    if (advice) {
        if (advice->worst) {
            result.sizingLine = BailoutAdvisor::sizingText(*advice->worst, advice->scenarios);
        }
        for (const auto& note : advice->notes) {
            // The advice's notes may hold the sizing sentence too; it is dropped here so it isn't
            // shown twice. Without a worst case there is no sizing line and the notes all stay.
            if (note != result.sizingLine) {
                result.notes.push_back(note);
            }
        }
        result.certification = advice->certification;
    }
    return result;
}

// Gives no row on open circuit or when no oxygen line was worked out.
std::optional<OxygenRow> oxygenRow(const PlanInput& input, const std::optional<OxygenLine>& line) {
    if (!line || !input.isCCR()) {
        return std::nullopt;
    }
    const auto& s = input.settings;
    // A throwaway cylinder, made so that the oxygen is named and sized by the same text as the
    // other sets. Its random id goes nowhere.
    const auto oxygenCylinder = [](double volume, double pressure) {
        return Cylinder(Uuid::random(), Gas::oxygen, GasRole::deco, volume, pressure, true);
    };
    OxygenRow row{*line,
                  I18n::text(GasAgencyText::o2Title),
                  sizeAndFill(oxygenCylinder(line->volumeL, line->startPressureBar)),
                  I18n::text(GasAgencyText::o2Need, volumeText(line->needL),
                             detail::rateText(s.ccrO2Lpm), volumeText(line->carriedL),
                             pressureText(s.reserveBar)),
                  std::nullopt,
                  std::nullopt};
    // Any real shortfall is danger: 280 litres carried against 300 needed. The margin only absorbs
    // rounding when the two are equal.
    if (line->carriedL < line->needL - 1e-9) {
        row.severity = WarningSeverity::danger;
    }
    // The proposed size is shown at the standard fill of proposed cylinders, not at the pressure
    // of the one carried.
    if (line->proposedVolumeL) {
        row.proposed =
            sizeAndFill(oxygenCylinder(*line->proposedVolumeL, ProposalCylinders::of().fillBar));
    }
    return row;
}

// Divides the allowed partial pressure by the oxygen fraction to get the ambient pressure, then
// turns that into a depth on the plan's grid: 1.6 bar in all and a fraction of 0.5 give 3.2 bar. A
// fraction of zero, or one that isn't a number, gives 0 instead of a division.
double switchDepth(const Cylinder& cylinder, const PlanInput& input) {
    if (!(cylinder.gas.fO2 > 0)) {
        return 0;
    }
    const double ppO2 =
        cylinder.switchPpO2.value_or(input.settings.decoSwitchPpO2) + switchAllowanceBar;
    return Units::switchOnGrid(input.env.depthAtPressure(ppO2 / cylinder.gas.fO2), input.settings);
}

// The switch depth counts only if it lies between the surface and full depth: on a 40 m dive a
// switch at 21 m gives 21, while one at 57 m, or none at all, gives 40.
double deepestUse(const Cylinder& cylinder, const PlanInput& input, double maxDepth) {
    if (cylinder.role == GasRole::bottom || cylinder.role == GasRole::diluent) {
        return maxDepth;
    }
    const double s = switchDepth(cylinder, input);
    return s > 0 && s < maxDepth - 1e-6 ? s : maxDepth;
}

} // namespace ostrakel::GasProposal
