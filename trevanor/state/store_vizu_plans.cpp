// Cave plans started from a place and reopened from the saved plans, and plans made for a site.
#include "trevanor/state/store_place.hpp"

#include "trevanor/state/store.hpp"

#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"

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

std::vector<ostrakel::PlanInput> StorePlace::vizuPlans() const {
    std::vector<ostrakel::PlanInput> out;
    for (const auto& plan : store_.saved_) {
        if (plan.vizu) {
            out.push_back(plan);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return b.savedAt < a.savedAt; });
    // The open cave plan that is not saved yet (one just made from a photo or a route) heads
    // the list, so that the diver finds what was just made.
    const auto& open = store_.tech_;
    const bool listed = std::any_of(out.begin(), out.end(),
                                    [&open](const auto& plan) { return plan.id == open.id; });
    if (open.vizu && !listed && VizuUxDrafts::worthKeeping(open, store_.saved_)) {
        out.insert(out.begin(), open);
    }
    return out;
}

void StorePlace::newVizuPlan(const ostrakel::DiveSite& site, bool saveFirst) {
    if (saveFirst) {
        store_.plans().saveCurrent();
    }
    const ostrakel::PlanInput before = store_.tech_;
    const auto kept = keepVizuSite(site);
    store_.plans().newTechPlan(false, false);
    // The new plan comes from the samples, so it never carries an earlier cave line.
    ostrakel::PlanInput plan = store_.tech_;
    plan.vizu.reset();
    plan = ostrakel::VizuFix181::isOn(store_.defaults_) ? ostrakel::VizuEdit::empty(plan)
                                                        : ostrakel::VizuEdit::enable(plan);
    plan.siteId = kept.id.lowercaseText();
    plan.name = ostrakel::firstGraphemes(kept.name, maxVizuPlanName);
    store_.setTech(std::move(plan));
    store_.plans().markTemplate();
    store_.plans().setPlanBeforeChange(before);
    store_.sayWithUndo(ostrakel::PlaceText::cavesFor, kept.name);
}

void StorePlace::openVizuPlan(const ostrakel::PlanInput& plan) {
    const ostrakel::PlanInput before = store_.tech_;
    store_.plans().load(plan);
    store_.plans().setPlanBeforeChange(before);
    const std::string wanted = ostrakel::lowerCased(plan.siteId.value_or(std::string()));
    std::string name = plan.name;
    if (!wanted.empty()) {
        for (const auto& site : store_.siteState().sites()) {
            if (site.id.lowercaseText() == wanted) {
                name = site.name;
                break;
            }
        }
    }
    store_.sayWithUndo(ostrakel::PlaceText::cavesFor, name);
}

void StorePlace::replacePlanForSite(ostrakel::PlanInput plan, const std::string& siteName) {
    const ostrakel::PlanInput before = store_.tech_;
    store_.setTech(std::move(plan));
    store_.plans().markTemplate();
    store_.plans().setPlanBeforeChange(before);
    store_.sayWithUndo(sitePlanMadeText, siteName);
}

} // namespace trevanor
