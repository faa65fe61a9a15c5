// The wet notes of the shown result of the current plan, as every copy of them reads.
#include "trevanor/state/plan_wet_notes.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/docs/wet_notes.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"

namespace trevanor::PlanWetNotes {

namespace {

constexpr ostrakel::TextId headingText{14};
constexpr ostrakel::TextId bailoutHeadingText{425};
constexpr ostrakel::TextId semiClosedBailoutText{31140};

} // namespace

bool bailoutShown(const Store& store) {
    return store.plans().showBailout() && store.tech().hasBailoutPlan();
}

std::string bailoutSentence(const Store& store) {
    const ostrakel::PlanInput& plan = store.tech();
    if (!plan.isCCR()) {
        return ostrakel::I18n::text(semiClosedBailoutText);
    }
    const auto& bailout = store.plans().bailout();
    // Until the bailout is calculated a cave line's case is not known: the rule stands for it.
    if (!bailout) {
        return plan.vizu ? ostrakel::I18n::text(ostrakel::CcrText::turnExplanation)
                         : ostrakel::bailoutDescription(plan);
    }
    return ostrakel::bailoutDescription(plan, *bailout);
}

std::string of(const Store& store, const ostrakel::PlanResult& result,
               const ostrakel::Vizu::VizuResult* cave) {
    const bool bailout = bailoutShown(store);
    std::string text =
        bailout ? ostrakel::I18n::text(bailoutHeadingText) + bailoutSentence(store) + '\n'
                : ostrakel::I18n::text(headingText);
    // The bailout breathes its own cylinders: its notes name them, as its gas and slate do.
    text += ostrakel::PlanFormatter::wetNotes(store.tech(), result, cave,
                                              ostrakel::PlanCodes::shownName(store.tech()),
                                              bailout ? ostrakel::GasRemaining::Scenario::bailout
                                                      : ostrakel::GasRemaining::Scenario::plan);
    text += store.plans().planNotesSuffix();
    return text;
}

} // namespace trevanor::PlanWetNotes
