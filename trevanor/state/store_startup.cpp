// Start-up: every field from the user's defaults and the data folder, in a fixed order.
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store.hpp"

#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_import.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_rec.hpp"
#include "trevanor/state/store_requests.hpp"
#include "trevanor/state/store_trips.hpp"

#include "trevanor/state/atlas_route_sample.hpp"
#include "trevanor/texts/startup_text.hpp"

#include "ostrakel/cave/edit/vizu_draft_list.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/model/plan_sample_name.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/settings.hpp"

#include <algorithm>
#include <set>
#include <string>

namespace trevanor {

namespace {

using ostrakel::PlanInput;

/// A plan file named by the launch environment is a single record.
constexpr std::uintmax_t maxPlanFileBytes = 16u * 1024u * 1024u;

constexpr std::string_view currentFile = "current.json";

/// The files read at start-up, whose sizes make the progress of the start.
std::vector<std::string_view> startupFiles() {
    using ostrakel::RecordSnapshot;
    return {ostrakel::VizuDraftList::file,
            currentFile,
            "rec.json",
            RecordSnapshot::equipmentFile,
            "plandefaults.json",
            RecordSnapshot::plansFile,
            RecordSnapshot::logFile,
            RecordSnapshot::diveProfilesFile,
            RecordSnapshot::vizuProfilesFile,
            RecordSnapshot::certificationsFile,
            RecordSnapshot::sitesFile,
            RecordSnapshot::centersFile,
            RecordSnapshot::profileFile,
            RecordSnapshot::insuranceFile};
}

bool isCaveDraft(const PlanInput& plan) {
    return plan.vizu.has_value() && ostrakel::isEditableDraft(plan);
}

/// The stored form of a loaded plan: its atlas route sealed, older cache depths filled in.
PlanInput upgraded(const PlanInput& plan) {
    return ostrakel::VizuEntryDrop::legacyDefaults(
        ostrakel::VizuAtlasRoutes::sealed(plan).value_or(plan));
}

std::optional<PlanInput> sampleFromEnvironment(std::string_view sample,
                                               const ostrakel::LaunchEnvironment& env) {
    using ostrakel::GasRole;
    if (sample == "ccr") {
        return PlanInput::sampleCCR();
    }
    if (sample == "ccrnobailout") {
        auto plan = PlanInput::sampleCCR();
        std::erase_if(plan.cylinders, [](const auto& cylinder) {
            return cylinder.role == GasRole::deco || cylinder.role == GasRole::bailout;
        });
        return plan;
    }
    if (sample == "vizu") {
        return ostrakel::VizuEdit::enable(PlanInput::sampleTech());
    }
    if (sample == "multistage") {
        const auto path = env.nonEmptyValue("TREVANOR_PLAN_FILE");
        if (!path) {
            return std::nullopt;
        }
        try {
            const auto text = ostrakel::AtomicFile::read(std::string(*path), maxPlanFileBytes);
            if (!text) {
                return std::nullopt;
            }
            return ostrakel::planInputFromText(*text, ostrakel::DateCoding::sync);
        } catch (const ostrakel::Error&) {
            return std::nullopt;
        }
    }
    if (sample == "atlasroute" || sample == "atlasroutedraft" || sample == "atlasroutebuilder") {
        return AtlasRouteSample::plan(sample == "atlasroutedraft", env);
    }
    if (sample == "ccr45") {
        auto plan = PlanInput::sampleTech();
        plan.settings.mode = ostrakel::BreathingMode::ccr;
        const GasRole roles[] = {GasRole::diluent, GasRole::bailout, GasRole::bailout};
        for (std::size_t i = 0; i < plan.cylinders.size() && i < std::size(roles); ++i) {
            plan.cylinders[i].role = roles[i];
        }
        return plan;
    }
    return std::nullopt;
}

} // namespace

void Store::readUserDefaults() {
    kits_->language_ = ostrakel::I18n::language();
    kits_->certCheckUser_ = defaults_.boolValue("certCheckUser");
    kits_->testerAccount_ = defaults_.boolValue("certTesterAccount").value_or(false);
    kits_->eqDontAsk_ = defaults_.boolValue("eqDontAsk").value_or(false);
    requests_->scrollToPlanDefaults_ =
        env_.value("TREVANOR_SCREEN") == std::optional<std::string_view>("defaults");
    recPlanner_->rec_ = RecState::first(defaults_);
    imports_->readLastImport();
}

void Store::loadVizuDrafts() {
    auto& store = *storage_;
    auto list = store.load<std::vector<PlanInput>>(ostrakel::VizuDraftList::file, std::nullopt,
                                                   isCaveDraft);
    // A list whose drafts were all refused is held aside by the store and counts as no list,
    // so that the older single draft is still found.
    if (list && list->empty() && !store.heldRecordIDs(ostrakel::VizuDraftList::file).empty()) {
        list.reset();
    }
    std::optional<PlanInput> legacy;
    if (!list) {
        legacy =
            store.load<PlanInput>(ostrakel::VizuDraftList::legacyFile, std::nullopt, isCaveDraft);
    }
    advanceLoadProgress(ostrakel::VizuDraftList::file);
    auto drafts = ostrakel::VizuDraftList::migrated(list, legacy);
    if (!list && !drafts.empty()) {
        try {
            store.save(drafts, ostrakel::VizuDraftList::file);
        } catch (const ostrakel::Error&) {
            // Still in memory; the next change of the drafts writes them.
        }
    }
    for (auto& draft : drafts) {
        draft = ostrakel::VizuEntryDrop::legacyDefaults(draft);
    }
    drafts_->vizuDrafts_ = std::move(drafts);
}

void Store::loadStartingPlan() {
    const auto stored =
        storage_->load<PlanInput>(currentFile, std::nullopt, [](const PlanInput& plan) {
            return ostrakel::isEditableDraft(plan);
        });
    advanceLoadProgress(currentFile);
    PlanInput plan = stored.value_or(PlanInput::sampleTech());
    if (const auto sample = env_.value("TREVANOR_SAMPLE")) {
        if (auto chosen = sampleFromEnvironment(*sample, env_)) {
            plan = std::move(*chosen);
        }
    }
    if (!stored) {
        plans_->templatePlan_ = std::make_pair(plan.id, plan.cylinders);
    }
    tech_ = upgraded(plan.withMinimumSwitchTime());
    if (auto named = PlanInput::sampleNameNow(tech_.name, ostrakel::sampleNameDepthM(tech_))) {
        tech_.name = std::move(*named);
    }
    if (!stored) {
        plans_->rememberOpened(tech_);
    } else if (auto opened = storage_->load<PlanInput>(
                   StorePlans::openedFile, std::nullopt,
                   [](const PlanInput& p) { return ostrakel::isEditableDraft(p); });
               opened && opened->id == tech_.id) {
        // The plan was left as it was opened (or changed since: `untouched` tells), read as the
        // current plan is so that the two compare alike.
        plans_->opened_ = upgraded(opened->withMinimumSwitchTime());
        if (auto named = PlanInput::sampleNameNow(
                plans_->opened_->name,
                plans_->opened_->levels.empty()
                    ? std::nullopt
                    : std::optional(plans_->opened_->levels.front().depthM))) {
            plans_->opened_->name = std::move(*named);
        }
    }
    // A damaged plan file is replaced only by a plan the diver changed, never by the sample.
    storage_->standIn(currentFile, tech_);
}

void Store::loadRecordFiles() {
    using ostrakel::RecordSnapshot;
    auto& store = *storage_;
    // Lists are checked record by record: a refused record is held aside by the file store,
    // written back with the list and reported, never replaced by an empty list on the next
    // save.
    const auto storedRec = store.load<RecState>(
        "rec.json", recPlanner_->rec_, [](const RecState& state) { return isAcceptable(state); });
    recPlanner_->untouched_ = !storedRec;
    // The units are known by now: a stored round fill reads as the diver's units round it.
    recPlanner_->rec_ = storedRec.value_or(recPlanner_->rec_).withRoundFill();
    advanceLoadProgress("rec.json");
    equipment_ = store.load<std::vector<ostrakel::EquipmentKit>>(RecordSnapshot::equipmentFile)
                     .value_or(std::vector<ostrakel::EquipmentKit>{});
    advanceLoadProgress(RecordSnapshot::equipmentFile);
    kits_->planDefaults_ = store
                               .load<ostrakel::PlanDefaults>(
                                   "plandefaults.json", std::nullopt,
                                   [](const ostrakel::PlanDefaults& d) { return d.isValid(); })
                               .value_or(ostrakel::PlanDefaults{});
    advanceLoadProgress("plandefaults.json");
    if (recPlanner_->untouched_) {
        recPlanner_->rec_ = recPlanner_->rec_.withPlanDefaults(kits_->planDefaults_, equipment_);
    }
    auto plans = store
                     .load<std::vector<PlanInput>>(
                         RecordSnapshot::plansFile, std::nullopt,
                         [](const PlanInput& plan) { return ostrakel::isEditableDraft(plan); })
                     .value_or(std::vector<PlanInput>{});
    advanceLoadProgress(RecordSnapshot::plansFile);
    for (auto& plan : plans) {
        plan = upgraded(plan);
    }
    // Plans recovered from a damaged file are saved over it only once the diver changed them.
    store.standIn(RecordSnapshot::plansFile, plans);
    saved_ = std::move(plans);
    const auto held = store.heldRecords(RecordSnapshot::plansFile);
    plans_->damagedPlans_ = ostrakel::DamagedPlanRecord::of(held);
    log_ = store.load<std::vector<RecordSnapshot::LogEntry>>(RecordSnapshot::logFile)
               .value_or(std::vector<RecordSnapshot::LogEntry>{});
    advanceLoadProgress(RecordSnapshot::logFile);
    diveProfiles_ =
        store.load<std::vector<RecordSnapshot::DiveProfile>>(RecordSnapshot::diveProfilesFile)
            .value_or(std::vector<RecordSnapshot::DiveProfile>{});
    advanceLoadProgress(RecordSnapshot::diveProfilesFile);
    vizuProfiles_ =
        store
            .load<std::vector<ostrakel::VizuProfile>>(
                RecordSnapshot::vizuProfilesFile, std::nullopt,
                [](const ostrakel::VizuProfile& profile) { return !profile.validationError(); })
            .value_or(std::vector<ostrakel::VizuProfile>{});
    advanceLoadProgress(RecordSnapshot::vizuProfilesFile);
    certifications_ =
        store.load<std::vector<RecordSnapshot::Certification>>(RecordSnapshot::certificationsFile)
            .value_or(std::vector<RecordSnapshot::Certification>{});
    advanceLoadProgress(RecordSnapshot::certificationsFile);
    siteState_->load(store);
    profile_ = store
                   .load<RecordSnapshot::Profile>(
                       RecordSnapshot::profileFile, std::nullopt,
                       [](const RecordSnapshot::Profile& profile) { return profile.isValid(); })
                   .value_or(RecordSnapshot::Profile{});
    store.standIn(RecordSnapshot::profileFile, profile_);
    advanceLoadProgress(RecordSnapshot::profileFile);
    insurance_ =
        store
            .load<std::vector<RecordSnapshot::InsurancePolicy>>(
                RecordSnapshot::insuranceFile, std::nullopt,
                [](const RecordSnapshot::InsurancePolicy& policy) { return policy.isValid(); })
            .value_or(std::vector<RecordSnapshot::InsurancePolicy>{});
    advanceLoadProgress(RecordSnapshot::insuranceFile);
}

void Store::stampStorage() {
    // This build carries a version but no separate build number.
    try {
        storage_->writeMeta("Linux " + std::string(ostrakel::BuildInfo::version) + " (?)");
    } catch (const ostrakel::Error&) {
        // The stamp is bookkeeping; the next start writes it again.
    }
}

void Store::showStartupIssues(const std::vector<Said>& shellNotices) {
    std::vector<ostrakel::WarningArg> kept = storage_->keptIssues();
    for (auto& issue : trips_->tripBook().keptIssues()) {
        kept.push_back(std::move(issue));
    }
    // The plan open in the planner is what the diver meets first: say what happened to it in
    // its own words, not as a file name.
    if (const auto load = storage_->lastLoad(currentFile);
        load && load->outcome == ostrakel::JSONFileStore::LoadOutcome::restored) {
        using Arg = ostrakel::WarningArg;
        const auto generic =
            Arg::nested(ostrakel::StoreText::restored,
                        {Arg::of(ostrakel::TextArg(currentFile)), Arg::of(load->copy)});
        std::replace(kept.begin(), kept.end(), generic,
                     Arg::nested(StartupText::currentRestored, {Arg::of(load->copy)}));
    }
    std::vector<Said> issues = shellNotices;
    for (auto& issue : kept) {
        issues.push_back(Said::of(std::move(issue)));
    }
    if (issues.empty()) {
        return;
    }
    // First in line: a message raised while loading waits behind it.
    message_ = Said::joined(std::move(issues), "\n\n");
    notices_.push_front({message_, 1, {}, false, std::nullopt});
    showMessage_ = true;
}

void Store::startLoadProgress(std::function<void(std::uintmax_t, std::uintmax_t)> progress) {
    if (!progress) {
        return;
    }
    loadProgress_ = std::move(progress);
    loadTotal_ = 0;
    for (const auto& name : startupFiles()) {
        std::error_code error;
        const auto size = std::filesystem::file_size(dir_ / name, error);
        loadTotal_ += error ? 0 : size;
    }
    storage_->setReadProgress([this](std::uintmax_t within) {
        loadProgress_(std::min(loadDone_ + within, loadTotal_), loadTotal_);
    });
}

void Store::advanceLoadProgress(std::string_view file) {
    if (!loadProgress_) {
        return;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(dir_ / file, error);
    loadDone_ = std::min(loadDone_ + (error ? 0 : size), loadTotal_);
    loadProgress_(loadDone_, loadTotal_);
}

void Store::endLoadProgress() {
    if (loadProgress_) {
        storage_->setReadProgress({});
        loadProgress_(loadTotal_, loadTotal_);
        loadProgress_ = {};
    }
}

} // namespace trevanor
