// The dive log's operations in the state and the import of dive files.
#include "trevanor/state/divelog/store_dive_log.hpp"

#include "ostrakel/divelog/dive_file_placement.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_import.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/divefile/dive_file_import.hpp"
#include "ostrakel/divelog/average_rmv.hpp"
#include "ostrakel/divelog/dive_log_merge.hpp"
#include "ostrakel/divelog/dive_profile_json.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/plural.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <variant>

namespace trevanor {

namespace DiveFilePlacement = ostrakel::DiveFilePlacement;

namespace {

constexpr int reportText = 29431;
constexpr int filesFailedText = 29432;
constexpr int unreadableDatabaseText = 919;
constexpr int diveLogCancelledText = 15401;
constexpr int notAddedText = 15402;
constexpr int likelyDuplicatesText = 20970;
constexpr int diveAddedText = 558;
constexpr int diveChangedText = 23960;
constexpr int diveDeletedText = 23961;
constexpr double rebreatherSetpoint = 1.3;

bool sameId(const ostrakel::JsonRecord& record, const ostrakel::Uuid& id) {
    return ostrakel::Uuid::parse(record.id()) == id;
}

std::optional<ostrakel::DiveLogEntry> entryOf(const ostrakel::JsonRecord& record) {
    nlohmann::json json;
    ostrakel::RecordCoding<ostrakel::JsonRecord>::encode(record, json);
    try {
        return ostrakel::diveLogEntryFromJson(json, ostrakel::DateCoding::store);
    } catch (const ostrakel::Error&) {
        return std::nullopt;
    }
}

std::optional<ostrakel::JsonRecord> recordOf(const ostrakel::DiveLogEntry& entry) {
    try {
        const nlohmann::json json = ostrakel::toJson(entry, ostrakel::DateCoding::store);
        return ostrakel::RecordCoding<ostrakel::JsonRecord>::decode(json);
    } catch (const ostrakel::Error&) {
        return std::nullopt;
    }
}

/// Every key an entry of this build writes: the others in a stored record came from a newer
/// build and stay when the entry is edited here.
const std::set<std::string>& entryKeys() {
    static const std::set<std::string> keys = [] {
        ostrakel::DiveLogEntry full;
        full.latitude = 0;
        full.longitude = 0;
        full.avgDepthM = 0;
        full.minTempC = 0;
        full.garminActivityId = 0;
        full.garminDiveNumber = 0;
        full.planId = ostrakel::Uuid::random();
        full.undersuitKind = "";
        full.undersuitName = "";
        full.waterDensity = 1;
        std::set<std::string> out;
        const auto json = ostrakel::toJson(full, ostrakel::DateCoding::store);
        for (const auto& [key, value] : json.items()) {
            out.insert(key);
        }
        return out;
    }();
    return keys;
}

std::optional<double> secondsOf(const ostrakel::JsonRecord& record) {
    const auto entry = entryOf(record);
    if (!entry || std::isnan(entry->date.secondsSince2001)) {
        return std::nullopt;
    }
    return entry->date.secondsSince2001;
}

/// Failures named one by one at most; a longer list ends with how many more failed.
constexpr std::size_t failedFilesNamed = 8;

ostrakel::TextId problemText(DiveFilePlacement::FileProblem problem) {
    using Problem = DiveFilePlacement::FileProblem;
    switch (problem) {
    case Problem::notRegular:
        return ostrakel::TextId{20403};
    case Problem::tooLarge:
        return ostrakel::TextId{20404};
    case Problem::unreadable:
        return ostrakel::TextId{19832};
    case Problem::notDiveFile:
        return ostrakel::TextId{19830};
    case Problem::truncated:
        return ostrakel::TextId{19831};
    case Problem::unreadableDatabase:
        return ostrakel::TextId{19834};
    }
    return ostrakel::TextId{19832};
}

ostrakel::TextId problemText(DiveFilePlacement::DiveProblem problem) {
    using Problem = DiveFilePlacement::DiveProblem;
    switch (problem) {
    case Problem::noProfile:
        return ostrakel::TextId{23950};
    case Problem::tooShallow:
        return ostrakel::TextId{23951};
    case Problem::notStated:
        return ostrakel::TextId{23952};
    case Problem::tooDeep:
        return ostrakel::TextId{23953};
    case Problem::tooLong:
        return ostrakel::TextId{23954};
    case Problem::beyondLimits:
        return ostrakel::TextId{23955};
    }
    return ostrakel::TextId{23955};
}

using Failure = std::variant<DiveFilePlacement::FailedFile, DiveFilePlacement::FailedDive>;

Said failureText(const Failure& failure) {
    if (const auto* file = std::get_if<DiveFilePlacement::FailedFile>(&failure)) {
        // The size cap is said in whole megabytes, as the diver's file manager shows sizes.
        return Said::text(
            problemText(file->problem), file->name,
            static_cast<std::int64_t>(ostrakel::DiveFileImport::maxFileBytes / (1024u * 1024u)));
    }
    const auto& dive = std::get<DiveFilePlacement::FailedDive>(failure);
    return Said::text(problemText(dive.problem), dive.file, dive.number,
                      Said::dateTime(dive.start, &DateForms::dateTimeText));
}

/// One line per failure counted, each naming its file (and dive) and why, after the counts.
Said failuresText(const std::vector<Failure>& failed) {
    std::vector<Said> out;
    for (std::size_t i = 0; i < failed.size() && i < failedFilesNamed; ++i) {
        out.push_back(Said::asGiven("\n"));
        out.push_back(failureText(failed[i]));
    }
    if (failed.size() > failedFilesNamed) {
        const bool onlyFiles =
            std::all_of(failed.begin() + failedFilesNamed, failed.end(), [](const Failure& f) {
                return std::holds_alternative<DiveFilePlacement::FailedFile>(f);
            });
        out.push_back(Said::asGiven("\n"));
        out.push_back(Said::counted(
            onlyFiles ? ostrakel::CountedText{ostrakel::TextId{19835}, ostrakel::TextId{19836},
                                              ostrakel::TextId{19837}}
                      : ostrakel::CountedText{ostrakel::TextId{23956}, ostrakel::TextId{23957},
                                              ostrakel::TextId{23958}},
            static_cast<long long>(failed.size() - failedFilesNamed)));
    }
    return Said::joined(std::move(out));
}

} // namespace

struct DiveLogState::Running {
    std::stop_source stop;
    bool cancelledByUser = false;
    std::vector<DiveFilePlacement::FailedFile> preFailures;
    std::uint64_t generation = 0;
    DiveFilePlacement::ReadResult read;
    DiveFilePlacement::Plan plan;
    std::function<void()> done;
};

DiveLogState::DiveLogState(Store& store) : QObject(&store), store_(store) {
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::log || field == Store::Field::diveProfiles) {
            ++generation_;
        }
    });
}

DiveLogState::~DiveLogState() {
    if (running_) {
        running_->stop.request_stop();
    }
}

void DiveLogState::updateLog(const ostrakel::DiveLogEntry& entry) {
    if (!entry.isValid()) {
        return;
    }
    auto& log = store_.log_;
    const auto at =
        std::find_if(log.begin(), log.end(), [&](const auto& r) { return sameId(r, entry.id); });
    if (at == log.end()) {
        return;
    }
    nlohmann::json stored;
    ostrakel::RecordCoding<ostrakel::JsonRecord>::encode(*at, stored);
    nlohmann::json written;
    try {
        written = ostrakel::toJson(entry, ostrakel::DateCoding::store);
    } catch (const ostrakel::Error&) {
        return;
    }
    if (stored.is_object()) {
        for (const auto& [key, value] : stored.items()) {
            if (!entryKeys().contains(key) && !written.contains(key)) {
                written[key] = value;
            }
        }
    }
    // A save that changes nothing writes nothing and says nothing: "changed" would be untrue.
    if (written == stored) {
        return;
    }
    try {
        *at = ostrakel::RecordCoding<ostrakel::JsonRecord>::decode(written);
    } catch (const ostrakel::Error&) {
        return;
    }
    sortNewestFirst();
    store_.publish(Store::Field::log);
    if (store_.persist()) {
        store_.say(diveChangedText);
    }
}

void DiveLogState::sayAdded() {
    store_.say(diveAddedText);
}

void DiveLogState::deleteLog(const ostrakel::Uuid& id) {
    auto& log = store_.log_;
    auto& profiles = store_.diveProfiles_;
    const auto logBefore = log.size();
    const auto profilesBefore = profiles.size();
    std::erase_if(log, [&](const auto& r) { return sameId(r, id); });
    std::erase_if(profiles, [&](const auto& r) { return sameId(r, id); });
    if (log.size() != logBefore) {
        store_.publish(Store::Field::log);
    }
    if (profiles.size() != profilesBefore) {
        store_.publish(Store::Field::diveProfiles);
    }
    const bool removed = log.size() != logBefore;
    if (store_.persist() && removed) {
        store_.say(diveDeletedText);
    }
    store_.trips().tripBook_->removeOwners(ostrakel::PhotoOwnerKind::dive, {id.lowercaseText()});
}

void DiveLogState::removeDiveProfile(const ostrakel::DiveLogEntry& entry) {
    if (std::erase_if(store_.diveProfiles_, [&](const auto& r) { return sameId(r, entry.id); })) {
        store_.publish(Store::Field::diveProfiles);
    }
    store_.persist();
}

std::pair<int, int> DiveLogState::gradientFactors(const ostrakel::DecoModel& model) {
    if (const auto* gf = model.buhlmann()) {
        return {static_cast<int>(gf->low), static_cast<int>(gf->high)};
    }
    return {30, 70};
}

ostrakel::ProfileAnalysis DiveLogState::analyse(const ostrakel::DiveProfile& profile,
                                                const ostrakel::DiveLogEntry& entry,
                                                const ostrakel::DecoModel& model) {
    ostrakel::Gas gas = ostrakel::Gas::air;
    for (const auto& text : entry.gases) {
        if (const auto parsed = ostrakel::Gas::parse(text)) {
            gas = *parsed;
            break;
        }
    }
    if (entry.mode == ostrakel::BreathingMode::ccr) {
        for (const auto& cylinder : entry.cylinders) {
            if (cylinder.use == ostrakel::CylinderUse::diluent) {
                if (const auto diluent = ostrakel::Gas::parse(cylinder.gas)) {
                    gas = *diluent;
                }
                break;
            }
        }
    }
    const auto [low, high] = gradientFactors(model);
    return ostrakel::ProfileAnalysis::run(profile, entry.mode, gas, rebreatherSetpoint, low, high,
                                          ostrakel::DiveEnvironment(0, ostrakel::WaterType::salt));
}

std::optional<ostrakel::ProfileAnalysis>
DiveLogState::analysis(const ostrakel::DiveLogEntry& entry) const {
    const auto profile = store_.diveLog().diveProfileFor(entry);
    if (!profile) {
        return std::nullopt;
    }
    return analyse(*profile, entry, store_.tech().settings.model);
}

std::optional<double> DiveLogState::logRMV() const {
    const auto yearAgo = QDateTime::currentDateTime().addYears(-1);
    const auto since = yearAgo.isValid()
                           ? ostrakel::Date::fromSecondsSince1970(
                                 static_cast<double>(yearAgo.toMSecsSinceEpoch()) / 1000.0)
                           : ostrakel::Date{-1e12};
    return ostrakel::DiveLog::averageRMV(store_.diveLog().logEntries(), since);
}

bool DiveLogState::attachQuietly(ostrakel::DiveProfile profile, std::size_t index, bool& logChanged,
                                 std::optional<double> lowestC) {
    nlohmann::json entryJson;
    ostrakel::RecordCoding<ostrakel::JsonRecord>::encode(store_.log_[index], entryJson);
    std::optional<ostrakel::DiveLogEntry> entry;
    try {
        entry = ostrakel::diveLogEntryFromJson(entryJson, ostrakel::DateCoding::store);
    } catch (const ostrakel::Error&) {
        return false; // another build's entry: nothing of ours can belong to it
    }
    profile.id = entry->id;
    profile.updatedAt = ostrakel::Date::now();
    std::optional<ostrakel::JsonRecord> record;
    try {
        const nlohmann::json json = ostrakel::toJson(profile, ostrakel::DateCoding::store);
        record = ostrakel::RecordCoding<ostrakel::JsonRecord>::decode(json);
    } catch (const ostrakel::Error&) {
        return false;
    }
    // Compared as text, ignoring case, so a long list costs no parse per record.
    const std::string wanted = profile.id.lowercaseText();
    const auto same =
        std::find_if(store_.diveProfiles_.begin(), store_.diveProfiles_.end(), [&](const auto& r) {
            const std::string id = r.id();
            return id.size() == wanted.size() &&
                   std::equal(id.begin(), id.end(), wanted.begin(), [](char a, char b) {
                       return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
                   });
        });
    if (same != store_.diveProfiles_.end()) {
        *same = std::move(*record);
    } else {
        store_.diveProfiles_.push_back(std::move(*record));
    }

    auto filled = *entry;
    if (!filled.avgDepthM) {
        filled.avgDepthM = ostrakel::roundHalfAway(profile.averageDepthM() * 10) / 10;
    }
    if (!filled.minTempC) {
        filled.minTempC = lowestC ? lowestC : profile.minTempC();
    }
    if (filled == *entry) {
        return true;
    }
    // Only the two keys change, so keys this build does not know stay in the stored entry.
    try {
        const nlohmann::json written = ostrakel::toJson(filled, ostrakel::DateCoding::store);
        for (const char* key : {"avgDepthM", "minTempC"}) {
            if (const auto found = written.find(key); found != written.end()) {
                entryJson[key] = *found;
            }
        }
        store_.log_[index] = ostrakel::RecordCoding<ostrakel::JsonRecord>::decode(entryJson);
    } catch (const ostrakel::Error&) {
        return true; // the profile is attached; the entry keeps its figures
    }
    logChanged = true;
    return true;
}

void DiveLogState::sortNewestFirst() {
    auto& log = store_.log_;
    std::vector<std::pair<std::optional<double>, ostrakel::JsonRecord>> keyed;
    keyed.reserve(log.size());
    for (auto& r : log) {
        auto key = secondsOf(r);
        keyed.emplace_back(key, std::move(r));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (!a.first || !b.first) {
            return a.first.has_value() && !b.first.has_value();
        }
        return *a.first > *b.first;
    });
    log.clear();
    for (auto& [key, r] : keyed) {
        log.push_back(std::move(r));
    }
}

int DiveLogState::apply(const DiveFilePlacement::Plan& plan) {
    auto& log = store_.log_;
    std::map<ostrakel::Uuid, std::size_t> index;
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (const auto id = ostrakel::Uuid::parse(log[i].id())) {
            index.try_emplace(*id, i);
        }
    }
    std::set<ostrakel::Uuid> notAdded;
    for (const auto& entry : plan.created) {
        auto record = log.size() < ostrakel::DiveLog::maxEntries ? recordOf(entry) : std::nullopt;
        if (!record) {
            notAdded.insert(entry.id);
            continue;
        }
        log.push_back(std::move(*record));
        index.try_emplace(entry.id, log.size() - 1);
    }
    bool logChanged = !plan.created.empty();
    bool profilesChanged = false;
    for (const auto& [id, profile] : plan.attach) {
        const auto at = index.find(id);
        if (notAdded.contains(id) || at == index.end()) {
            continue;
        }
        const auto lowest = plan.attachLowestC.find(id);
        if (attachQuietly(profile, at->second, logChanged,
                          lowest != plan.attachLowestC.end() ? std::optional(lowest->second)
                                                             : std::nullopt)) {
            profilesChanged = true;
        }
    }
    sortNewestFirst();
    if (logChanged) {
        store_.publish(Store::Field::log);
    }
    if (profilesChanged) {
        store_.publish(Store::Field::diveProfiles);
    }
    for (const auto& dive : plan.likely) {
        // The same file imported again asks once.
        if (std::none_of(likely_.begin(), likely_.end(), [&](const Asked& asked) {
                return asked.dive.entry.date == dive.entry.date &&
                       asked.dive.entry.maxDepthM == dive.entry.maxDepthM &&
                       asked.dive.entry.durationMin == dive.entry.durationMin &&
                       asked.dive.profile.t == dive.profile.t &&
                       asked.dive.profile.d == dive.profile.d;
            })) {
            likely_.push_back({dive, std::nullopt});
        }
    }
    if (!plan.likely.empty()) {
        emit importChanged();
    }
    return static_cast<int>(notAdded.size());
}

void DiveLogState::decideLikelyDuplicate(const ostrakel::Uuid& id, bool keep) {
    const auto at = std::find_if(likely_.begin(), likely_.end(), [&](const Asked& asked) {
        return asked.dive.entry.id == id && !asked.kept;
    });
    if (at == likely_.end()) {
        return;
    }
    at->kept = keep;
    if (keep) {
        DiveFilePlacement::Plan plan;
        plan.created.push_back(at->dive.entry);
        if (!at->dive.profile.t.empty()) {
            plan.attach.emplace_back(at->dive.entry.id, at->dive.profile);
        }
        const int notAdded = apply(plan);
        if (store_.persist() && notAdded > 0) {
            store_.say(notAddedText, notAdded, static_cast<int>(ostrakel::DiveLog::maxEntries));
        }
    }
    emit importChanged();
}

DiveLogState::SecondCounts DiveLogState::mergeSecondComputer(
    std::vector<std::pair<ostrakel::RecordedDive, ostrakel::DiveProfile>> pairs) {
    std::vector<DiveFilePlacement::ImportedDive> dives;
    dives.reserve(pairs.size());
    for (auto& [recorded, profile] : pairs) {
        DiveFilePlacement::ImportedDive dive;
        dive.profile = std::move(profile);
        dive.floatingTime = recorded.floatingTime;
        dive.source = std::move(recorded.source);
        dive.gases = std::move(recorded.gases);
        dive.facts = std::move(recorded.facts);
        dives.push_back(std::move(dive));
    }
    const auto plan = DiveFilePlacement::place(std::move(dives), store_.diveLog().logEntries(),
                                               profileIds(), store_.siteState().sites());
    const int notAdded = apply(plan);
    return {plan.createdCount - notAdded, plan.attachedCount, plan.kept};
}

std::set<ostrakel::Uuid> DiveLogState::profileIds() const {
    std::set<ostrakel::Uuid> ids;
    for (const auto& record : store_.diveProfiles_) {
        if (const auto id = ostrakel::Uuid::parse(record.id())) {
            ids.insert(*id);
        }
    }
    return ids;
}

void DiveLogState::importDiveFiles(std::vector<std::filesystem::path> paths,
                                   std::function<void()> done) {
    if (running_) {
        return;
    }
    auto run = std::make_shared<Running>();
    run->done = std::move(done);
    run->generation = generation_;
    // Only regular files within the size cap are read at all: a device or a pipe chosen by
    // mistake would block the reader forever.
    std::vector<std::filesystem::path> readable;
    for (auto& path : paths) {
        if (const auto refused = DiveFilePlacement::refusal(path)) {
            run->preFailures.push_back({path.filename().string(), *refused});
        } else {
            readable.push_back(std::move(path));
        }
    }
    running_ = run;
    filesDone_ = 0;
    filesTotal_ = static_cast<int>(readable.size());
    emit importChanged();

    QPointer<DiveLogState> self(this);
    auto entries = store_.diveLog().logEntries();
    auto withProfile = profileIds();
    auto sites = store_.siteState().sites();
    const auto storeStop = store_.netStop_.get_token();
    store_.inBackground(
        [self, run, storeStop, readable = std::move(readable), entries = std::move(entries),
         withProfile = std::move(withProfile), sites = std::move(sites)]() mutable {
            std::stop_callback quit(storeStop, [run] { run->stop.request_stop(); });
            run->read = DiveFilePlacement::read(readable, run->stop.get_token(),
                                                [self, run](int filesRead) {
                                                    QMetaObject::invokeMethod(
                                                        qApp,
                                                        [self, run, filesRead] {
                                                            if (self && self->running_ == run) {
                                                                self->filesDone_ = filesRead;
                                                                emit self->importChanged();
                                                            }
                                                        },
                                                        Qt::QueuedConnection);
                                                });
            if (!run->read.cancelled) {
                run->plan = DiveFilePlacement::place(run->read.dives, std::move(entries),
                                                     std::move(withProfile), sites);
            }
        },
        [self, run](std::exception_ptr) {
            if (self) {
                self->finishImport(run);
            }
        });
}

void DiveLogState::cancelImport() {
    if (running_) {
        running_->cancelledByUser = true;
        running_->stop.request_stop();
    }
}

void DiveLogState::finishImport(const std::shared_ptr<Running>& run) {
    if (running_ != run) {
        return;
    }
    running_ = nullptr;
    filesDone_ = 0;
    filesTotal_ = 0;
    auto done = std::move(run->done);
    if (run->cancelledByUser || run->read.cancelled) {
        store_.say(diveLogCancelledText);
    } else {
        // The log changed while the files were read: the dives are placed again against it.
        const auto plan =
            run->generation == generation_
                ? std::move(run->plan)
                : DiveFilePlacement::place(run->read.dives, store_.diveLog().logEntries(),
                                           profileIds(), store_.siteState().sites());
        // The questions this import's predecessors left decided go with it.
        std::erase_if(likely_, [](const Asked& asked) { return asked.kept.has_value(); });
        const int notAdded = apply(plan);
        std::vector<Failure> failed(run->preFailures.begin(), run->preFailures.end());
        failed.insert(failed.end(), run->read.failedFiles.begin(), run->read.failedFiles.end());
        failed.insert(failed.end(), run->read.failedDives.begin(), run->read.failedDives.end());
        failed.insert(failed.end(), plan.failedDives.begin(), plan.failedDives.end());
        // Every dive found is counted once, in one of the outcomes; the files that gave none are
        // counted apart, as they hold no dive to count. Each failure is one line of the report.
        const auto files = std::count_if(failed.begin(), failed.end(), [](const Failure& f) {
            return std::holds_alternative<DiveFilePlacement::FailedFile>(f);
        });
        const int notLogged =
            static_cast<int>(failed.size() - static_cast<std::size_t>(files)) + notAdded;
        if (store_.persist()) {
            Said text = run->read.found == 0 && run->read.unreadableDatabase
                            ? Said::text(unreadableDatabaseText)
                            : Said::text(reportText, run->read.found, plan.createdCount - notAdded,
                                         plan.attachedCount, plan.kept,
                                         static_cast<int>(plan.likely.size()), notLogged);
            if (files > 0 && !(run->read.found == 0 && run->read.unreadableDatabase)) {
                text = Said::joined({std::move(text), Said::asGiven(" "),
                                     Said::counted({ostrakel::TextId{filesFailedText},
                                                    ostrakel::TextId{filesFailedText + 1},
                                                    ostrakel::TextId{filesFailedText + 2}},
                                                   static_cast<long long>(files))});
            }
            // The report keeps why each failed, after its notice has gone.
            const Said report = Said::joined({std::move(text), failuresText(failed)});
            store_.say(report);
            store_.imports().noteImport(report);
            if (notAdded > 0) {
                store_.say(notAddedText, notAdded, static_cast<int>(ostrakel::DiveLog::maxEntries));
            }
            if (!plan.likely.empty()) {
                store_.say(likelyDuplicatesText, static_cast<int>(plan.likely.size()));
            }
        }
    }
    emit importChanged();
    if (done) {
        done();
    }
}

void DiveLogState::countDuplicates() {
    const int pairs =
        static_cast<int>(ostrakel::DiveLog::likelyDuplicates(store_.diveLog().logEntries()).size());
    if (pairs != possibleDuplicatePairs_) {
        possibleDuplicatePairs_ = pairs;
        store_.publish(Store::Field::possibleDuplicatePairs);
    }
}

} // namespace trevanor
