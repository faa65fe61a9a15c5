// The local records as record sync sees them.
#include "ostrakel/sync/sync_snapshot.hpp"

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/sync/record_snapshot.hpp"
#include "ostrakel/util/sync_coding.hpp"
#include "ostrakel/util/text_case.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel::SyncSnapshot {

namespace {

// Lists the local records as sync items and finds the known keys that must not be taken for
// deletions. Each item is made by the function item, directly or through add, so identifiers have
// one form. Collections held as JSON records go in as they are, while typed records such as plans
// and equipment are converted first. retainedKeys does not look at the snapshot: it pairs each
// file with its collection through `files` and asks the store how that file was loaded.
void add(std::vector<SyncItem>& out, std::string_view collection,
         const std::vector<JsonRecord>& records) {
    for (const auto& record : records) {
        out.push_back(item(collection, record.id(), record.value()));
    }
}

} // namespace

SyncItem item(std::string_view collection, std::string_view id, AnyJSON data) {
    return SyncItem{std::string(collection), lowerCased(id), std::move(data), 0, false};
}

std::vector<SyncItem> items(const RecordSnapshot& snapshot) {
    std::vector<SyncItem> out;
    for (const auto& plan : snapshot.plans) {
        out.push_back(item("plans", plan.id.text(), PlanRecordStyle::syncJson(plan)));
    }
    for (const auto& kit : snapshot.equipment) {
        out.push_back(item("equipment", kit.id.text(), SyncCoding::json(toJson(kit))));
    }
    add(out, "log", snapshot.log);
    add(out, "sites", snapshot.sites);
    add(out, "centers", snapshot.centers);
    add(out, "certifications", snapshot.certifications);
    for (const auto& policy : snapshot.insurance) {
        out.push_back(item("insurance", policy.id.text(),
                           SyncCoding::json(toJson(policy, DateCoding::sync))));
    }
    add(out, "diveprofiles", snapshot.diveProfiles);
    for (const auto& cave : snapshot.vizuProfiles) {
        out.push_back(item("caveprofiles", cave.id, SyncCoding::json(toJson(cave))));
    }
    // A blank profile gives no item at all, so to sync it looks like a missing record and not like
    // one with empty data.
    if (!snapshot.profile.isEmpty()) {
        out.push_back(item("profile", profileId,
                           SyncCoding::json(toJson(snapshot.profile, DateCoding::sync))));
    }
    return out;
}

std::set<std::string> retainedKeys(const JSONFileStore& store,
                                   const SyncEngine::HashTable& hashes) {
    // Only the keys matter here. They go into an ordered set because the prefix scan below needs
    // sorted keys.
    std::set<std::string> known;
    for (const auto& [key, hash] : hashes) {
        known.insert(key);
    }
    std::set<std::string> retained;
    for (const auto& [file, collection] : files) {
        // Moves the keys over; one that is already there is not doubled.
        retained.merge(store.retainedSyncKeys(file, collection, known));
        if (!store.loadedCompletely(file)) {
            // Records the load could not use are unknown, not deleted.
            const std::string prefix = std::string(collection) + "/";
            // Sorted keys with the same prefix stand side by side, so the scan starts at the first
            // and stops at the first that differs. The slash in the prefix keeps a collection
            // whose name merely begins the same way out: "log/" does not match "logs/1".
            for (auto it = known.lower_bound(prefix); it != known.end() && it->starts_with(prefix);
                 ++it) {
                retained.insert(*it);
            }
        }
    }
    return retained;
}

} // namespace ostrakel::SyncSnapshot
