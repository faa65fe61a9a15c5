// The gas a reviewed set lacks, and the assumptions its proposal rests on.
#include "ostrakel/deco/gas_set_review.hpp"

#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_internal.hpp"
#include "ostrakel/deco/gas_set_text.hpp"
#include "ostrakel/deco/proposal_cylinders.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <span>

namespace ostrakel {

namespace {

// Turns a gas-set review's figures into translated sentences: one list for what the set lacks, one
// for the assumptions behind the proposal. Both are built from the plan input and the advice
// alone, with no state kept between calls, and the shared text helpers render quantities in the
// current unit system. The shortfall list runs from the main gas, through cylinders to replace, to
// gases short in litres and finally oxygen. The order in which sentences are pushed is the order
// of the returned list.
const Cylinder* cylinderWithId(const PlanInput& input, const Uuid& id) {
    for (const auto& cylinder : input.cylinders) {
        if (cylinder.id == id) {
            return &cylinder;
        }
    }
    return nullptr;
}

/// The worst scenario's name and depth, or the planned dive when the advice names none.
std::string scenarioText(const BailoutAdvice& advice) {
    if (!advice.worst) {
        return I18n::text(GasAgencyText::defPlan);
    }
    return BailoutAdvisor::scenarioName(advice.worst->kind) + " · " +
           detail::depthText(advice.worst->depthM);
}

/// Example cylinders of the given gas and sizes, at the proposal fill, as " / "-joined sizes.
std::string sizesText(const Gas& gas, std::span<const double> sizes) {
    std::string text;
    for (const double size : sizes) {
        // The cylinder exists only to have its size formatted by GasProposal::unitSize, so its
        // random id is thrown away with it.
        const Cylinder example(Uuid::random(), gas, GasRole::bailout, size,
                               ProposalCylinders::of().fillBar, true);
        text += (text.empty() ? "" : " / ") + GasProposal::unitSize(example);
    }
    return text;
}

/// Two decimals without trailing zeros in metric units (0.80 → 0.8, 1.00 → 1).
std::string oxygenRateText(double litresPerMinute) {
    const std::string label = Units::label(UnitQuantity::gasRate);
    // Imperial values keep the number format of Units; the trimming below applies to metric text
    // only.
    if (Units::isImperial()) {
        return Units::number(litresPerMinute, UnitQuantity::gasRate) + " " + label;
    }
    std::string number = I18n::decimal(litresPerMinute, Digits(2));
    // Stopping at the separator protects whole numbers: 10.00 becomes "10." here and "10" below.
    // With no decimals asked for, this loop would turn 10 into 1.
    while (number.ends_with('0')) {
        number.pop_back();
    }
    // The separator depends on the language, so both forms are checked.
    if (number.ends_with('.') || number.ends_with(',')) {
        number.pop_back();
    }
    return number + " " + label;
}

// Picks the bailout rate by precedence: an explicit bailout rate first, then the bottom rate with
// the advisor's margin, then the text of the stored rule.
std::string bailoutRateText(const PlanSettings& s) {
    if (s.bailoutSAC) {
        return detail::rateText(*s.bailoutSAC);
    }
    // A stored rule below 1 is treated like no rule at all, so both 0 and an absent value give the
    // margin text.
    if (!s.sacRuleStored || *s.sacRuleStored < 1) {
        return I18n::text(GasAgencyText::assumeBailoutMargin, detail::rateText(s.sacBottom),
                          I18n::decimal(BailoutAdvisor::margin, Digits(1)));
    }
    return GasRule::calcText(s, true);
}

} // namespace

// Advice and oxygen are judged separately, and either may be absent. An empty list therefore means
// that no shortfall was found in what was passed in, which is also the result when both are
// absent.
std::vector<std::string> GasSetReview::deficitsOf(const PlanInput& input,
                                                  const std::optional<BailoutAdvice>& advice,
                                                  const std::optional<OxygenLine>& oxygen) {
    namespace T = GasAgencyText;
    using PlanFormatter::gasFullName;
    std::vector<std::string> list;
    if (advice) {
        const std::string scenario = scenarioText(*advice);
        // No offered set holds the main gas: say so, rather than name a set that falls short.
        if (advice->mainBeyondSetsL) {
            const ProposalCylinders& set = ProposalCylinders::of();
            const Gas& gas = advice->diluent.gas;
            // Stands for the biggest cylinder on offer, so that the sentence can name it through
            // SetName.
            const Cylinder largest(Uuid::random(), gas, GasRole::bottom, set.largestL(),
                                   set.fillBar, true);
            const double count = static_cast<double>(BailoutAdvisor::maxMainCylinders);
            const double reserve = input.settings.reserveBar;
            // Only gas above the reserve counts, and a reserve higher than the fill gives 0, not a
            // negative volume. For example, 2 cylinders of 20 L filled to 200 bar with a 50 bar
            // reserve give 2 × 20 × 150 = 6000 L.
            const double aboveReserve =
                count * set.largestL() * std::max(set.fillBar - reserve, 0.0);
            list.push_back(I18n::text(
                GasSetText::mainBeyondReserve, gasFullName(gas),
                detail::volumeText(*advice->mainBeyondSetsL),
                std::to_string(BailoutAdvisor::maxMainCylinders) + " × " + SetName::of(largest),
                detail::volumeText(aboveReserve), detail::pressureText(reserve)));
        }
        for (const auto& proposal : advice->missing) {
            const Cylinder* replaced =
                proposal.replaces ? cylinderWithId(input, *proposal.replaces) : nullptr;
            // These sentences compare an old cylinder with a new one, so a proposal that replaces
            // nothing, or names an id not in the plan, is skipped. A gas short in litres is still
            // reported by the loop over the items.
            if (replaced == nullptr) {
                continue;
            }
            const bool main = proposal.role == GasRole::bottom || proposal.role == GasRole::diluent;
            // A certification swap is a size change in the diver's eyes, like the same gas.
            if (proposal.certSwap || detail::sameGasMix(proposal.gas, replaced->gas)) {
                // The sentence about the main gas exceeding the offered sets has already been
                // added, and naming a larger set here would contradict it. Only the size sentence
                // is dropped; an unsuitable main gas is still reported.
                if (main && advice->mainBeyondSetsL) {
                    continue;
                }
                list.push_back(I18n::text(T::defMainShort, gasFullName(replaced->gas),
                                          SetName::of(*replaced),
                                          SetName::of(proposal.cylinder())));
            } else {
                list.push_back(I18n::text(T::defUnsuitable, gasFullName(replaced->gas),
                                          detail::depthText(advice->maxDepthM),
                                          gasFullName(proposal.gas)));
            }
        }
        for (const auto& item : advice->items) {
            // The tolerance hides rounding noise: 999.9999999 L carried against 1000 L required is
            // not short. The negated comparison also skips an item whose litres are NaN.
            if (!(item.litresCarried < item.litresRequired - 1e-6)) {
                continue;
            }
            // With nothing carried, the sentence gives only the required volume; otherwise it
            // gives the required volume first and then the carried one.
            if (item.litresCarried <= 0) {
                list.push_back(I18n::text(T::defMissing, gasFullName(item.gas),
                                          detail::volumeText(item.litresRequired), scenario));
            } else {
                list.push_back(I18n::text(T::defShort, gasFullName(item.gas),
                                          detail::volumeText(item.litresRequired),
                                          detail::volumeText(item.litresCarried),
                                          input.isCCR() ? scenario : I18n::text(T::defPlan)));
            }
        }
    }
    // Stands outside the advice block, so an oxygen shortfall is reported even when there is no
    // bailout advice.
    if (oxygen && oxygen->carriedL < oxygen->needL - 1e-9) {
        list.push_back(I18n::text(T::defO2, detail::volumeText(oxygen->needL),
                                  detail::volumeText(oxygen->carriedL)));
    }
    return list;
}

// Adds the sentences in a fixed order, six for either kind of plan: a rebreather plan adds its own
// cylinder sentence and one scenario sentence, while an open-circuit plan has two scenario
// sentences instead.
std::vector<std::string> GasSetReview::assumptionsOf(const PlanInput& input,
                                                     const std::optional<BailoutAdvice>& advice) {
    namespace T = GasAgencyText;
    const auto& s = input.settings;
    const bool ccr = input.isCCR();
    std::vector<std::string> list;
    // The sentence takes three rates in either mode, so an open-circuit plan fills the bailout
    // place with a dash.
    list.push_back(I18n::text(T::assumeSac, GasRule::calcText(s, true), GasRule::calcText(s, false),
                              ccr ? bailoutRateText(s) : std::string("—")));
    const ProposalCylinders& set = ProposalCylinders::of();
    list.push_back(I18n::text(T::assumeCyl, sizesText(Gas::air, set.sizesL),
                              detail::pressureText(set.fillBar),
                              detail::pressureText(s.reserveBar)));
    if (ccr) {
        list.push_back(I18n::text(T::assumeCcrCyl, sizesText(Gas::air, set.diluentSizesL),
                                  sizesText(Gas::oxygen, set.oxygenSizesL),
                                  oxygenRateText(s.ccrO2Lpm)));
    }
    // The stop increment comes from Units::planningSettings, while the other depths are read from
    // the settings directly.
    list.push_back(
        I18n::text(T::assumeDeco, s.model.label(), I18n::decimal(s.bottomPpO2Max, Digits(2)),
                   I18n::decimal(s.decoSwitchPpO2, Digits(2)), detail::depthText(s.endLimit),
                   I18n::text(s.o2Narcotic ? T::o2nYes : T::o2nNo),
                   detail::depthText(Units::planningSettings(s).stopIncrement),
                   detail::depthText(s.lastStopDepth)));
    if (ccr) {
        // Advice can exist without a worst scenario, so both are tested before the scenario is
        // read; otherwise a dash is shown.
        const bool sized = advice && advice->worst;
        list.push_back(I18n::text(
            T::assumeCcrScen, sized ? BailoutAdvisor::sizingText(*advice->worst, advice->scenarios)
                                    : std::string("—")));
    } else {
        list.push_back(I18n::text(T::assumeOcScen, detail::pressureText(s.reserveBar)));
        list.push_back(I18n::text(T::assumeConfigSame));
    }
    list.push_back(I18n::text(T::assumeNotEnough));
    return list;
}

} // namespace ostrakel
