// The local records as sync items, and the keys a push must not delete while a file of the
// data folder was not fully loaded.
#include "ostrakel/sync/sync_snapshot.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/sync/record_snapshot.hpp"
#include "tests/support/temp_dir.hpp"

#include "sync_json_literal.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace ostrakel::tests::sync_snapshot_test_cpp {
namespace {

// Checks how local records become sync items and which keys of the last sync a push leaves alone.
// The fixture functions fill a snapshot with one record per collection, SyncSnapshot turns it into
// items with lower-case keys, and SyncEngine compares those with a table of hashes. The last test
// goes through a JSONFileStore instead: it loads damaged and intact files first, then hands the
// same store to retainedKeys and the result to the plan.
std::vector<JsonRecord> jsonRecords(std::string_view text) {
    std::vector<JsonRecord> out;
    const AnyJSON list = js(text);
    // The result of asArray is dereferenced unchecked, so the text must be a JSON array. The
    // parsed value stays in a local to remain alive for the whole loop.
    for (const auto& element : *list.asArray()) {
        out.push_back(JsonRecord{element});
    }
    return out;
}

InsurancePolicy policy() {
    InsurancePolicy p;
    p.id = *Uuid::parse("0B7E2C1A-4D5F-4E6A-9B8C-7D6E5F4A3B2C");
    p.createdAt = Date{1};
    p.updatedAt = Date{2};
    return p;
}

// Setting updatedAt alone does not make the profile a record: items leaves it out until a field
// such as the name is filled.
DiverProfile emptyProfile() {
    DiverProfile profile;
    profile.updatedAt = Date{3};
    return profile;
}

VizuProfile cave() {
    VizuProfile profile;
    profile.id = "Cave-1";
    return profile;
}

// The constructor takes the collections in another order than items returns them: the profile
// comes fifth here but last there, and equipment moves up behind the plans.
RecordSnapshot snapshot(DiverProfile profile = emptyProfile()) {
    const auto plan = PlanInput::sampleTech();
    return RecordSnapshot(
        {plan}, jsonRecords(R"([{"id":"L-UPPER","depth":30}])"), jsonRecords(R"([{"id":"s1"}])"),
        jsonRecords(R"([{"id":"c1"}])"), std::move(profile), {EquipmentKit::captured(plan)},
        jsonRecords(R"([{"id":"K1"}])"), {policy()}, jsonRecords(R"([{"id":"P1"}])"), {cave()});
}

TEST(SyncSnapshot, ItemsInCollectionOrderWithLowerCaseIdentifiers) {
    DiverProfile ann = emptyProfile();
    ann.name = "Ann";
    const auto snap = snapshot(ann);
    const auto items = SyncSnapshot::items(snap);
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& item : items) {
        keys.emplace_back(item.collection, item.id);
        // The item's own time stays 0 even for the policy with Date{2}; that time travels inside
        // the data.
        EXPECT_EQ(item.updatedAt, 0);
        EXPECT_FALSE(item.deleted);
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"plans", snap.plans[0].id.lowercaseText()},
        {"equipment", snap.equipment[0].id.lowercaseText()},
        {"log", "l-upper"},
        {"sites", "s1"},
        {"centers", "c1"},
        {"certifications", "k1"},
        {"insurance", "0b7e2c1a-4d5f-4e6a-9b8c-7d6e5f4a3b2c"},
        {"diveprofiles", "p1"},
        {"caveprofiles", "cave-1"},
        {"profile", "me"},
    };
    EXPECT_EQ(keys, expected);
    // The data is the record itself, its own identifier as stored.
    EXPECT_EQ(items[0].data, PlanRecordStyle::syncJson(snap.plans[0]));
    // Only the key is lower-cased: the item is "l-upper" while its data still says "L-UPPER".
    EXPECT_EQ(items[2].data, js(R"({"id":"L-UPPER","depth":30})"));
    // Typed records travel in the sync form of their dates.
    EXPECT_EQ(items[6].data->asObject()->at("id"), AnyJSON("0B7E2C1A-4D5F-4E6A-9B8C-7D6E5F4A3B2C"));
    // Date{2} is two seconds after the start of 2001, so (978'307'200 + 2) * 1000 milliseconds
    // since 1970.
    EXPECT_EQ(items[6].data->asObject()->at("updatedAt"), AnyJSON(978'307'202'000.0));
    EXPECT_EQ(items[9].data->asObject()->at("name"), AnyJSON("Ann"));
    // An empty profile is no record.
    EXPECT_EQ(SyncSnapshot::items(snapshot()).size(), expected.size() - 1);
}

TEST(SyncSnapshot, UpperCaseRecordNeverDeletesItsSyncedTwin) {
    // The table of the last sync knows the record under its lower-case key; the record now
    // stands in the data folder with its identifier in upper case.
    const auto snap = snapshot();
    const auto items = SyncSnapshot::items(snap);
    SyncEngine::HashTable hashes;
    for (const auto& item : items) {
        // Table keys join collection and identifier, as in "log/l-upper".
        hashes[item.collection + "/" + item.id] = SyncEngine::recordHash(item.data);
    }
    const auto plan = SyncEngine::plan(items, hashes, 1, {});
    EXPECT_TRUE(plan.toPush.empty());
    EXPECT_EQ(plan.newHashes, hashes);
    // The table was built from the same items, so the plan would be empty with upper-case keys
    // too; this line pins the lower case.
    EXPECT_TRUE(hashes.contains("log/l-upper"));
}

TEST(SyncSnapshot, FilesNotFullyLoadedYieldNoDeletions) {
    TempDir dir;
    {
        // Each stream is a temporary, closed at the end of its statement, so the files are
        // complete before the store reads them. The middle element has no "id" and is dropped,
        // which leaves the log loaded only in part.
        std::ofstream(dir.path() / "divelog.json") << R"([{"id":"L1"},{"no id":1},{"id":"L2"}])";
        std::ofstream(dir.path() / "divesites.json") << "[{";
        std::ofstream(dir.path() / "profile.json") << "{";
        std::ofstream(dir.path() / "divecenters.json") << R"([{"id":"C1"}])";
    }
    JSONFileStore store(dir.path());
    const auto log = store.load<std::vector<JsonRecord>>("divelog.json").value();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(store.load<std::vector<JsonRecord>>("divesites.json"));
    EXPECT_FALSE(store.load<JsonObjectRecord>("profile.json"));
    EXPECT_EQ(store.load<std::vector<JsonRecord>>("divecenters.json").value().size(), 1u);

    const SyncEngine::HashTable hashes = {
        {"log/l1", "h"},     {"log/l9", "h"},     {"sites/s1", "h"}, {"profile/me", "h"},
        {"centers/c1", "h"}, {"centers/c2", "h"}, {"plans/p1", "h"},
    };
    const auto retained = SyncSnapshot::retainedKeys(store, hashes);
    // One dropped element retains every log key, even "log/l9", which the file does not mention.
    // Centers loaded fully, so "centers/c2" is not protected.
    EXPECT_EQ(retained, (std::set<std::string>{"log/l1", "log/l9", "sites/s1", "profile/me"}));

    // Only the records of fully loaded files that are gone become deletions.
    std::vector<SyncItem> local;
    for (const auto& record : log) {
        local.push_back(SyncSnapshot::item("log", record.id(), record.value()));
    }
    // The identifier is given as "C1" but must match "centers/c1" in the table, or that key would
    // show up among the deletions.
    local.push_back(SyncSnapshot::item("centers", "C1", js(R"({"id":"C1"})")));
    const auto plan = SyncEngine::plan(local, hashes, 7, retained);
    std::set<std::string> deleted;
    for (const auto& item : plan.toPush) {
        // Pushes that are not deletions are skipped, as only the deletions matter here.
        if (item.deleted) {
            deleted.insert(item.collection + "/" + item.id);
        }
    }
    EXPECT_EQ(deleted, (std::set<std::string>{"centers/c2", "plans/p1"}));
}

} // namespace
} // namespace ostrakel::tests::sync_snapshot_test_cpp
