// Holding a plan and its bailout advice against an agency's gas standards, and the agency's
// own proposal of a gas set.
#include "ostrakel/deco/agency_check.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_internal.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/gas/gas_selection.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace ostrakel::AgencyStandards {

namespace {

namespace T = GasAgencyText;
using detail::depthText;

// Judges a dive plan against a list of agency rules and can rebuild the plan's gas set from the
// agency's fixed mixes. `check` stops early when the bailout advice holds no advice; otherwise a
// short-lived `Checker` sorts the cylinders into overlapping index lists in its constructor, and
// `run` then applies the rules one by one. The rules read those shared lists and add their
// findings as finished text, and the outcome is drawn from the findings and from the aspects no
// rule covered. `proposal` is separate from this path and leaves its input untouched.
constexpr double eps = 1e-9;

std::string twoDecimals(double value) {
    return I18n::localizeDecimal(fixedText(value, 2));
}

// Rounds to tenths before formatting so that ties go away from zero: 5.25 becomes 52.5, then 53,
// and reads 5.3.
std::string oneDecimal(double value) {
    return I18n::localizeDecimal(fixedText(roundHalfAway(value * 10) / 10, 1));
}

/// Halves up, as the agencies' percentages are read.
std::int64_t halfUp(double value) {
    return clampedInt64(std::floor(value + 0.5), std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}

std::string percentText(double fraction) {
    return std::to_string(halfUp(fraction * 100)) + " %";
}

// Packs both fractions in thousandths into one number, so that mixes can be compared without
// floating-point equality. Oxygen 0.18 with helium 0.45 gives 180 * 10000 + 450 = 1800450. Helium
// reaches 1000 at most, so it cannot spill into the oxygen digits.
std::int64_t gasKey(const Gas& gas) {
    return halfUp(gas.fO2 * 1000) * 10000 + halfUp(gas.fHe * 1000);
}

// Two mixes count as the same when oxygen and helium each differ by less than half a percentage
// point: 0.32 matches 0.324 but not 0.33.
bool within(const Gas& a, const Gas& b) {
    return std::fabs(a.fO2 - b.fO2) < 0.005 && std::fabs(a.fHe - b.fHe) < 0.005;
}

/// The plan's cylinders sorted as the rules see them.
struct Facts {
    bool ccr = false;
    double maxDepth = 0;
    std::vector<std::size_t> enabled;
    std::optional<std::size_t> diluent;
    std::map<std::int64_t, double> working;
    std::vector<std::size_t> bottom;
    std::vector<std::size_t> deco;
    std::vector<std::size_t> bailout;
};

bool contains(const std::vector<std::size_t>& list, std::size_t i) {
    return std::find(list.begin(), list.end(), i) != list.end();
}

class Checker {
public:
    Checker(const PlanInput& input, GasAgency agency, const std::optional<AgencyProgram>& program)
        : in_(input), agency_(agency), program_(program) {
        const auto& cylinders = input.cylinders;
        f_.ccr = input.isCCR();
        for (const auto& level : input.levels) {
            f_.maxDepth = std::max(f_.maxDepth, level.depthM);
        }
        for (std::size_t i = 0; i < cylinders.size(); ++i) {
            if (cylinders[i].enabled) {
                f_.enabled.push_back(i);
            }
            // The first cylinder with a bottom or diluent role becomes the diluent; later ones
            // with such a role do not replace it. This is settled before the second loop, which
            // needs it to tell bailout gas from diluent.
            if (f_.ccr && !f_.diluent &&
                (cylinders[i].role == GasRole::bottom || cylinders[i].role == GasRole::diluent)) {
                f_.diluent = i;
            }
        }
        f_.working = workingDepths(input);
        for (const std::size_t i : f_.enabled) {
            const auto& c = cylinders[i];
            const bool mainRole = c.role == GasRole::bottom || c.role == GasRole::diluent;
            if (f_.ccr) {
                // On a rebreather, a cylinder outside the main roles is a bottom gas when its
                // switch depth reaches the maximum depth, else a deco gas. With a maximum of 60 m,
                // a switch depth of 60 m makes it bottom and 21 m makes it deco. The 1e-6 keeps
                // rounding from turning an exact match into deco.
                if (!mainRole && f_.maxDepth - 1e-6 <= GasProposal::switchDepth(c, input)) {
                    f_.bottom.push_back(i);
                } else if (!mainRole) {
                    f_.deco.push_back(i);
                }
                // Bailout is decided apart from bottom and deco, so a bailout cylinder normally
                // stands in one of those lists too. A second cylinder with the bottom role is
                // bailout without being in either.
                if (c.role != GasRole::diluent && f_.diluent != i) {
                    f_.bailout.push_back(i);
                }
            } else {
                // On open circuit, being breathed at a working depth makes a cylinder a bottom gas
                // whatever its role says.
                const bool isBottom =
                    f_.working.contains(static_cast<std::int64_t>(i)) || c.role == GasRole::bottom;
                if (isBottom) {
                    f_.bottom.push_back(i);
                }
                // A deco-role cylinder that is also used at a working depth lands in both lists,
                // so the bottom and the deco rules both judge it. An unused diluent-role cylinder
                // lands in neither.
                if ((!isBottom && c.role != GasRole::diluent) ||
                    (isBottom && c.role == GasRole::deco)) {
                    f_.deco.push_back(i);
                }
            }
        }
    }

    StandardCheck run(const std::vector<AgencyRule>& rules);

private:
    const Cylinder& cyl(std::size_t i) const { return in_.cylinders[i]; }
    std::string name(std::size_t i) const { return PlanFormatter::gasFullName(cyl(i).gas); }

    /// Where a cylinder is judged: its working depth, else the maximum depth.
    double depthOf(std::size_t i) const {
        if (!f_.ccr) {
            if (const auto found = f_.working.find(static_cast<std::int64_t>(i));
                found != f_.working.end()) {
                return found->second;
            }
        }
        return f_.maxDepth;
    }

    void add(const AgencyRule& rule, const std::string& detail) {
        addFinding(rule.kind, rule.source, detail);
    }
    // Findings are told apart by their whole text, which holds the rule name, the detail and the
    // source. Two cylinders of the same gas at the same depth thus give one finding, while the
    // same breach under another source is kept. The comparison must come before `text` is moved
    // into the new finding.
    void addFinding(RuleKind kind, const AgencySource& source, const std::string& detail) {
        std::string text = I18n::text(T::viol, ruleName(kind), detail, sourceText(source));
        const bool repeated = std::any_of(findings_.begin(), findings_.end(),
                                          [&](const StandardFinding& f) { return f.text == text; });
        if (!repeated) {
            findings_.push_back(
                StandardFinding{kind, std::string(toString(kind)), std::move(text), source});
        }
    }

    void apply(const AgencyRule& rule);
    void applyReserve(const AgencyRule& rule, double value);
    double density(std::size_t i) const;

    // `in_` and `program_` are references, so the caller's plan and programme must outlive the
    // checker.
    const PlanInput& in_;
    GasAgency agency_;
    const std::optional<AgencyProgram>& program_;
    Facts f_;
    std::vector<StandardFinding> findings_;
    // Filled by the first reserve rule and reused by later ones, so the dive is planned once at
    // most.
    std::optional<PlanResult> reservePlan_;
};

double Checker::density(std::size_t i) const {
    const Gas& gas = cyl(i).gas;
    if (f_.ccr && f_.diluent == i) {
        return GasSelection::loopDensity(gas, in_.settings.bottomSetpoint, f_.maxDepth, in_.env);
    }
    return in_.env.pressureAtDepth(depthOf(i)) *
           (gas.fO2 * 1.428 + gas.fN2() * 1.251 + gas.fHe * 0.1786);
}

// Turns one rule into findings, using the lists built by the constructor. A mixes rule works from
// its list of mixes, so it is the one kind that may come without a value; others without one are
// passed over. Limits carry a small tolerance, so a plan exactly on the limit passes.
void Checker::apply(const AgencyRule& rule) {
    if (!rule.value) {
        if (rule.kind != RuleKind::mixes) {
            return;
        }
    }
    const double v = rule.value.value_or(0);
    switch (rule.kind) {
    case RuleKind::maxDepth:
        if (f_.maxDepth > v + eps) {
            add(rule, I18n::text(T::violAbove, depthText(f_.maxDepth), depthText(v)));
        }
        break;
    case RuleKind::bottomPpO2:
        for (const std::size_t i : f_.bottom) {
            if (f_.ccr && !contains(f_.bailout, i)) {
                continue;
            }
            const double depth = depthOf(i);
            const double p = ppO2(cyl(i).gas.fO2, depth);
            // With a limit of 1.40, a value of 1.404 passes and would also read 1.40; 1.406 is
            // reported and reads 1.41. The tolerance thus keeps a finding from showing two equal
            // numbers.
            if (p > v + 0.005) {
                add(rule, I18n::text(T::violGas, name(i),
                                     "ppO₂ " + twoDecimals(p) + " · " + depthText(depth),
                                     twoDecimals(v)));
            }
        }
        break;
    case RuleKind::decoPpO2:
        for (const std::size_t i : f_.deco) {
            // Deco gases are judged at the depth where the diver switches to them, their deepest
            // use, and not at the maximum depth.
            const double depth = GasProposal::switchDepth(cyl(i), in_);
            const double p = ppO2(cyl(i).gas.fO2, depth);
            if (p > v + 0.005) {
                add(rule, I18n::text(T::violGas, name(i),
                                     "ppO₂ " + twoDecimals(p) + " · " + depthText(depth),
                                     twoDecimals(v)));
            }
        }
        break;
    // On a rebreather the diluent is added to the bottom gases, because it is breathed at depth
    // through the loop but never listed as bottom. Oxygen counts as not narcotic unless the rule
    // says otherwise.
    case RuleKind::end: {
        std::vector<std::size_t> judged = f_.bottom;
        if (f_.ccr && f_.diluent && !contains(judged, *f_.diluent)) {
            judged.push_back(*f_.diluent);
        }
        for (const std::size_t i : judged) {
            const double e = end(cyl(i).gas, depthOf(i), rule.o2Narcotic.value_or(false));
            if (e > v + 0.5) {
                add(rule, I18n::text(T::violGas, name(i), "END " + depthText(e), depthText(v)));
            }
        }
        break;
    }
    // Each enabled cylinder except a rebreather's diluent must match one of the listed mixes. With
    // an empty list nothing can match, and each of those cylinders is reported.
    case RuleKind::mixes:
        for (const std::size_t i : f_.enabled) {
            if (f_.ccr && f_.diluent == i) {
                continue;
            }
            const bool isBottom = contains(f_.bottom, i);
            const bool matches =
                std::any_of(rule.mixes.begin(), rule.mixes.end(), [&](const StandardMix& mix) {
                    if (!within(mix.gas, cyl(i).gas)) {
                        return false;
                    }
                    // The depth limit binds only when the mix is a bottom mix, the cylinder is a
                    // bottom gas and a limit is given; the same test guards the dereference. A
                    // bottom mix limited to 30 m passes at 30 m and fails at 35 m, but is accepted
                    // at any depth as a pure deco gas.
                    return !(mix.bottom && isBottom && mix.maxDepthM) ||
                           depthOf(i) - eps <= *mix.maxDepthM;
                });
            if (!matches) {
                add(rule, I18n::text(T::violMix, name(i)));
            }
        }
        break;
    case RuleKind::decoGases: {
        const auto count = static_cast<double>(f_.deco.size());
        if (count > v + eps) {
            add(rule, I18n::text(T::violAbove, std::to_string(f_.deco.size()),
                                 std::to_string(halfUp(v))));
        }
        break;
    }
    case RuleKind::reserve:
        applyReserve(rule, v);
        break;
    // Deco gases are judged at their switch depth, the others at the surface. Bottom gases below
    // 18 % oxygen are left out, since a lean mix meant for depth would fail a surface test by its
    // nature.
    case RuleKind::minPpO2:
        for (const std::size_t i : f_.enabled) {
            const bool isDeco = contains(f_.deco, i);
            if (contains(f_.bottom, i) && cyl(i).gas.fO2 < 0.18) {
                continue;
            }
            const double p =
                ppO2(cyl(i).gas.fO2, isDeco ? GasProposal::switchDepth(cyl(i), in_) : 0.0);
            if (p < v - 0.005) {
                add(rule,
                    I18n::text(T::violGas, name(i), "ppO₂ " + twoDecimals(p), twoDecimals(v)));
            }
        }
        break;
    case RuleKind::density: {
        std::vector<std::size_t> judged;
        if (f_.ccr && f_.diluent) {
            judged.push_back(*f_.diluent);
        }
        for (const std::size_t i : f_.bottom) {
            if (!contains(judged, i)) {
                judged.push_back(i);
            }
        }
        for (const std::size_t i : judged) {
            const double d = density(i);
            if (d > v + 1e-6) {
                add(rule, I18n::text(T::violGas, name(i), oneDecimal(d), oneDecimal(v)));
            }
        }
        break;
    }
    case RuleKind::setpoint: {
        if (!f_.ccr) {
            break;
        }
        // The highest active setpoint decides, so one high value among several is enough for a
        // finding. Without setpoints the value is 0.
        const auto setpoints = activeSetpoints(in_);
        const double highest =
            setpoints.empty() ? 0.0 : *std::max_element(setpoints.begin(), setpoints.end());
        if (highest > v + 0.005) {
            add(rule, I18n::text(T::violAbove, "SP " + twoDecimals(highest), twoDecimals(v)));
        }
        break;
    }
    case RuleKind::diluentPpO2:
        if (f_.ccr && f_.diluent) {
            const double p = ppO2(cyl(*f_.diluent).gas.fO2, f_.maxDepth);
            if (p > v + 0.005) {
                add(rule, I18n::text(T::violGas, name(*f_.diluent),
                                     "ppO₂ " + twoDecimals(p) + " · " + depthText(f_.maxDepth),
                                     twoDecimals(v)));
            }
        }
        break;
    // A rule scoped to bailout has nothing to judge on open circuit, where the bailout list stays
    // empty.
    case RuleKind::minFO2: {
        const auto& judged = rule.scope == AgencyRule::scopeBailout ? f_.bailout : f_.enabled;
        for (const std::size_t i : judged) {
            const double fO2 = cyl(i).gas.fO2;
            if (fO2 < v - 0.005) {
                add(rule, I18n::text(T::violBelow, name(i), percentText(fO2), percentText(v)));
            }
        }
        break;
    }
    case RuleKind::maxFHe:
        for (const std::size_t i : f_.enabled) {
            const double fHe = cyl(i).gas.fHe;
            if (fHe > v + 0.005) {
                add(rule,
                    I18n::text(T::violGas, name(i), "He " + percentText(fHe), percentText(v)));
            }
        }
        break;
    case RuleKind::maxDecoFO2:
        for (const std::size_t i : f_.deco) {
            const double fO2 = cyl(i).gas.fO2;
            if (fO2 > v + 0.005) {
                add(rule,
                    I18n::text(T::violGas, name(i), "O₂ " + percentText(fO2), percentText(v)));
            }
        }
        break;
    // Programme mismatches are raised in `run`, which compares the programme with the plan
    // directly.
    case RuleKind::program:
        break;
    }
}

// Adds up the planned litres per gas and holds them against that gas's share of the filled volume.
// Two 12 L cylinders at 200 bar hold 4800 L; a value of 0.67 allows 3216 L, so 3300 L is reported
// as 69 %.
void Checker::applyReserve(const AgencyRule& rule, double value) {
    if (!reservePlan_) {
        reservePlan_ = Planning::plan(in_.withMinimumSwitchTime());
    }
    // Without a usable plan there is no consumption to judge, so the rule adds no finding.
    if (reservePlan_->error) {
        return;
    }
    const bool decoOnly = rule.scope == AgencyRule::scopeDeco;
    const auto isDecoGas = [&](const Cylinder& c) {
        return std::any_of(f_.deco.begin(), f_.deco.end(),
                           [&](std::size_t i) { return cyl(i) == c; });
    };
    struct Use {
        std::int64_t key;
        double capacity;
        double litres;
    };
    std::vector<Use> uses;
    for (const auto& usage : reservePlan_->gasUsage) {
        if (usage.cylinderIndex < 0 ||
            static_cast<std::size_t>(usage.cylinderIndex) >= in_.cylinders.size()) {
            continue;
        }
        const Cylinder& c = cyl(static_cast<std::size_t>(usage.cylinderIndex));
        if (decoOnly && !isDecoGas(c)) {
            continue;
        }
        const std::int64_t key = gasKey(c.gas);
        auto at =
            std::find_if(uses.begin(), uses.end(), [&](const Use& u) { return u.key == key; });
        if (at == uses.end()) {
            // Capacity is summed once, when a gas first appears, over the enabled cylinders of
            // that mix. Later usage rows of the gas add only litres; summing again would count the
            // cylinders twice.
            double capacity = 0;
            for (const std::size_t i : f_.enabled) {
                if (within(cyl(i).gas, c.gas) && (!decoOnly || contains(f_.deco, i))) {
                    capacity += cyl(i).volumeL * cyl(i).startPressureBar;
                }
            }
            uses.push_back(Use{key, capacity, 0});
            at = uses.end() - 1;
        }
        at->litres += usage.litres;
    }
    for (const auto& use : uses) {
        // The finding needs a cylinder to take its name from. A gas that no enabled cylinder
        // carries is skipped.
        const auto named = std::find_if(f_.enabled.begin(), f_.enabled.end(), [&](std::size_t i) {
            return gasKey(cyl(i).gas) == use.key;
        });
        if (named == f_.enabled.end()) {
            continue;
        }
        if (use.capacity > 0 && use.litres > value * use.capacity + 1e-6) {
            add(rule, I18n::text(T::violGas, name(*named), percentText(use.litres / use.capacity),
                                 percentText(value)));
        }
    }
}

// Call it once per checker, as the findings are moved into the result. The programme check runs
// first, so its finding leads the list.
StandardCheck Checker::run(const std::vector<AgencyRule>& rules) {
    if (program_ && program_->ccr != f_.ccr) {
        // A finding must cite a source, so the programme's first rule lends its own, else the
        // first rule given. With neither, the mismatch goes unreported.
        const AgencySource* source = nullptr;
        if (!program_->rules.empty()) {
            source = &program_->rules.front().source;
        } else if (!rules.empty()) {
            source = &rules.front().source;
        }
        if (source != nullptr) {
            addFinding(RuleKind::program, *source,
                       program_->name + ": " +
                           I18n::text(program_->ccr ? T::violProgramCcr : T::violProgramOc));
        }
    }
    std::vector<RuleKind> confirmed;
    for (const auto& rule : rules) {
        if (std::find(confirmed.begin(), confirmed.end(), rule.kind) == confirmed.end()) {
            confirmed.push_back(rule.kind);
        }
        apply(rule);
    }
    std::vector<RuleKind> unconfirmed;
    for (const RuleKind kind : aspects(f_.ccr)) {
        const bool covered = std::any_of(rules.begin(), rules.end(), [&](const AgencyRule& r) {
            // Only a rule for the whole plan covers an aspect. One scoped to deco or bailout is
            // still applied and listed as confirmed, yet its aspect also stays unconfirmed.
            return r.kind == kind && r.scope == AgencyRule::scopeAll;
        });
        if (!covered) {
            unconfirmed.push_back(kind);
        }
    }
    // A violation outranks missing data: the plan is compliant only without findings and with all
    // aspects covered.
    const StandardOutcome outcome = !findings_.empty()     ? StandardOutcome::violation
                                    : !unconfirmed.empty() ? StandardOutcome::noData
                                                           : StandardOutcome::compliant;
    return StandardCheck{outcome,
                         agency_,
                         program_,
                         std::move(findings_),
                         std::move(unconfirmed),
                         std::move(confirmed),
                         std::nullopt};
}

} // namespace

StandardCheck check(const PlanInput& input, const AdviceResult& advice, GasAgency agency,
                    const std::optional<AgencyProgram>& program,
                    const std::optional<std::vector<AgencyRule>>& rules) {
    // Rules passed in replace the agency's own, even when the list is empty. The qualified name is
    // needed because the parameter hides the function.
    const std::vector<AgencyRule> effective =
        rules ? *rules : AgencyStandards::rules(agency, program);
    if (advice.impossible || !advice.advice) {
        return StandardCheck{StandardOutcome::impossible,
                             agency,
                             program,
                             {},
                             {},
                             {},
                             advice.impossible
                                 ? *advice.impossible
                                 : GasSetImpossible::of(GasSetImpossible::Code::noRoute, input)};
    }
    return Checker(input, agency, program).run(effective);
}

std::optional<PlanInput> proposal(const PlanInput& input, GasAgency agency,
                                  const std::optional<AgencyProgram>& program,
                                  const std::optional<GasCapabilities>& caps) {
    // `fixedMixes` gets only the plan, so agency and programme must be written into the copy's
    // settings first. Without a programme the setting is cleared, or one left over from the input
    // would still apply.
    PlanInput copy = input;
    copy.settings.gasSetAgency = std::string(toString(agency));
    copy.settings.gasSetProgram = program ? std::optional<std::string>(program->id) : std::nullopt;
    const auto mixes = fixedMixes(copy);
    if (!mixes) {
        return std::nullopt;
    }
    // `fresh` already sizes a rebreather's oxygen cylinder by the same rule, and the rule is
    // idempotent, so the proposal is final here.
    return GasProposal::fresh(copy, caps, mixes);
}

} // namespace ostrakel::AgencyStandards
