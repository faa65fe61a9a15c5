// Cave plans started from a place and reopened from the saved plans, and plans made for a site.
#include "trevanor/state/store.hpp"

#include "trevanor/state/sites/store_sites.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/places/place_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>

namespace trevanor {

namespace {

constexpr std::size_t maxVizuPlanName = 80;
/// "A new plan for {0}": the plan of a site replaced the current one.
constexpr ostrakel::TextId sitePlanMadeText{17300};

} // namespace

std::vector<ostrakel::PlanInput> Store::vizuPlans() const {
    std::vector<ostrakel::PlanInput> out;
    for (const auto& plan : saved_) {
        if (plan.vizu) {
            out.push_back(plan);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return b.savedAt < a.savedAt; });
    return out;
}

void Store::newVizuPlan(const ostrakel::DiveSite& site, bool saveFirst) {
    if (saveFirst) {
        saveCurrent();
    }
    const ostrakel::PlanInput before = tech_;
    const auto kept = keepVizuSite(site);
    newTechPlan(false);
    // The new plan comes from the samples, so it never carries an earlier cave line.
    ostrakel::PlanInput plan = tech_;
    plan.vizu.reset();
    plan = ostrakel::VizuFix181::isOn(defaults_) ? ostrakel::VizuEdit::empty(plan)
                                                 : ostrakel::VizuEdit::enable(plan);
    plan.siteId = kept.id.lowercaseText();
    plan.name = ostrakel::firstGraphemes(kept.name, maxVizuPlanName);
    setTech(std::move(plan));
    markTemplate();
    setPlanBeforeChange(before);
    sayWithUndo(ostrakel::I18n::text(ostrakel::PlaceText::cavesFor, kept.name));
}

void Store::openVizuPlan(const ostrakel::PlanInput& plan) {
    const ostrakel::PlanInput before = tech_;
    load(plan);
    setPlanBeforeChange(before);
    const std::string wanted = ostrakel::lowerCased(plan.siteId.value_or(std::string()));
    std::string name = plan.name;
    if (!wanted.empty()) {
        for (const auto& site : siteState().sites()) {
            if (site.id.lowercaseText() == wanted) {
                name = site.name;
                break;
            }
        }
    }
    sayWithUndo(ostrakel::I18n::text(ostrakel::PlaceText::cavesFor, name));
}

void Store::replacePlanForSite(ostrakel::PlanInput plan, const std::string& siteName) {
    const ostrakel::PlanInput before = tech_;
    setTech(std::move(plan));
    markTemplate();
    setPlanBeforeChange(before);
    sayWithUndo(ostrakel::I18n::text(sitePlanMadeText, siteName));
}

} // namespace trevanor
