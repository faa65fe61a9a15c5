// The cave samples a start-up can be asked for: the demo cave with its site and profile, the
// extended planner's scooter and rebreather dives, and a logged replay of the scooter dive.
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_caves.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/cave/demo/vizu_max_demo.hpp"
#include "ostrakel/cave/demo/vizu_profile_demo.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/places/site_list_file.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/settings.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace trevanor {

namespace {

// Puts a built-in cave example into the running state when TREVANOR_SAMPLE names one. A sample's
// profile, site, plan and logged dive go through the same fields and setters as the diver's own
// data, and changed lists are published afterwards. Entries are matched by id, so applying a
// sample again does not double them. Names not handled here change nothing; the loading of the
// starting plan reads the same variable for samples of its own.
std::optional<ostrakel::JsonRecord> sampleRecord(const nlohmann::ordered_json& json) {
    try {
        return ostrakel::RecordCoding<ostrakel::JsonRecord>::decode(nlohmann::json(json));
    } catch (const ostrakel::Error&) {
        return std::nullopt;
    }
}

} // namespace

// Must run after the data folder is loaded: loading assigns the current plan and whole lists,
// which would wipe out what is placed here.
void Store::applyStartSample() {
    const auto sample = env_.value("TREVANOR_SAMPLE");
    if (!sample) {
        return;
    }
    // The profile is in the published list before its id is selected, so the selection names an
    // entry that can be found.
    auto useProfile = [this](const ostrakel::VizuProfile& profile) {
        vizuProfiles_ = ostrakel::VizuProfileUI::upsert(vizuProfiles_, profile);
        publish(Field::vizuProfiles);
        caves_->setVizuProfileSelectedId(profile.id);
    };
    if (*sample == "caveprofile" || *sample == "cavewiz") {
        auto demo = ostrakel::VizuProfileUI::demo(
            ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech()));
        // The ids are compared in lower case, the form matchId() is compared with here; a site
        // already in the list stays as it is.
        const std::string siteId = demo.site.id.lowercaseText();
        const bool known = std::any_of(sites_.begin(), sites_.end(),
                                       [&siteId](const auto& s) { return s.matchId() == siteId; });
        if (!known) {
            sites_.insert(sites_.begin(),
                          ostrakel::RecordSnapshot::Site{ostrakel::AnyJSON::fromJson(
                              nlohmann::json(ostrakel::toJson(demo.site)))});
            publish(Field::sites);
        }
        useProfile(demo.profile);
        setTech(demo.plan.withMinimumSwitchTime());
        defaults_.setBool("vizuProfileIntroSeen", true);
    }
    if (*sample == "cavemax" || *sample == "cavemaxlog") {
        auto oc = ostrakel::VizuMaxDemo::oc();
        useProfile(oc.profile);
        setTech(oc.plan.withMinimumSwitchTime());
        if (*sample == "cavemaxlog") {
            // Built from tech_ after setTech, so the logged dive belongs to the plan as the state
            // holds it, not to the demo's own copy.
            if (const auto dive = ostrakel::VizuMaxDemo::dive(tech_)) {
                auto plans = saved_;
                // An earlier saved copy with this id is taken out first, so the plan is in the
                // list once, at the front.
                std::erase_if(plans, [this](const auto& p) { return p.id == tech_.id; });
                plans.insert(plans.begin(), tech_);
                plans_->setSaved(std::move(plans));
                const auto entry =
                    sampleRecord(ostrakel::toJson(dive->entry, ostrakel::DateCoding::store));
                const auto profile =
                    sampleRecord(ostrakel::toJson(dive->profile, ostrakel::DateCoding::store));
                // Both records must decode, or neither is added: a logged dive never comes in here
                // without its profile. The two lists are published only once both are changed.
                if (entry && profile) {
                    std::erase_if(
                        log_, [&entry](const auto& r) { return r.matchId() == entry->matchId(); });
                    log_.insert(log_.begin(), *entry);
                    std::erase_if(diveProfiles_, [&profile](const auto& r) {
                        return r.matchId() == profile->matchId();
                    });
                    diveProfiles_.push_back(*profile);
                    publish(Field::log);
                    publish(Field::diveProfiles);
                }
            }
        }
        defaults_.setBool("vizuProfileIntroSeen", true);
    }
    // This sample is a plan alone; the cave profiles and their selection stay as they were.
    if (*sample == "caveccrmax") {
        setTech(ostrakel::VizuMaxDemo::ccr().withMinimumSwitchTime());
        defaults_.setBool("vizuProfileIntroSeen", true);
    }
}

} // namespace trevanor
