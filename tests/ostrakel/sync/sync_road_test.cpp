// Whole sync runs of two devices (two data folders and two clients of one account) against the
// stand-in server: random edits, creations and deletions with skewed clocks, edits of one
// member on both devices that only the user can settle, conflicts resolved every way the user can,
// unknown server fields. Afterwards both devices hold the server's records and nothing was lost.
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/sync/record_snapshot.hpp"
#include "ostrakel/sync/sync_bases.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/sync/sync_extras.hpp"
#include "ostrakel/sync/sync_hold.hpp"
#include "ostrakel/sync/sync_reconcile.hpp"
#include "ostrakel/sync/sync_snapshot.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/text_case.hpp"
#include "tests/fake_server/fake_account_server.hpp"
#include "tests/support/memory_secret_store.hpp"
#include "tests/support/temp_dir.hpp"

#include "sync_json_literal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace ostrakel::tests::sync_road_test_cpp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* email = "diver@example.org";
constexpr const char* password = "correct horse";

RecordSnapshot emptyRecords() {
    return RecordSnapshot({}, {}, {}, {}, {}, {}, {}, {}, {}, {});
}

std::map<std::string, AnyJSON> byKey(const std::vector<SyncItem>& items) {
    std::map<std::string, AnyJSON> out;
    for (const auto& item : items) {
        out.emplace(item.collection + "/" + item.id, item.data.value_or(AnyJSON()));
    }
    return out;
}

/// Stores `plan` on the server as a newer build elsewhere wrote it, with members this build
/// does not model; returns its key.
std::string putFromElsewhere(FakeAccountServer& server, const PlanInput& plan,
                             const AnyJSON& futureMember) {
    AnyJSON data = PlanRecordStyle::syncJson(plan);
    data.asObject()->emplace("futureMember", futureMember);
    data.asObject()->at("settings").asObject()->emplace("futureSetting", AnyJSON(3));
    const std::string id = plan.id.lowercaseText();
    server.putRecord(email, json{{"collection", "plans"},
                                 {"id", id},
                                 {"data", toJson(data)},
                                 {"updatedAt", 1000},
                                 {"deleted", false}});
    return "plans/" + id;
}

/// One installation: a data folder, its records, the sync tables and a client of the account.
/// The road of one sync is the application's (pull and merge, then push); it is written out
/// here in its fixed order.
class Device {
public:
    Device(fs::path folder, const FakeAccountServer& server, std::shared_ptr<HttpClient> http)
        : folder_(std::move(folder)) {
        fs::create_directories(folder_);
        client_ = std::make_unique<SyncClient>(folder_ / "account.json", std::move(http),
                                               std::make_shared<MemorySecretStore>());
        client_->setServer(server.baseUrl());
        client_->login(email, password, "Trevanor Linux");
        reopen();
    }

    /// Reads everything back from the data folder, as a new start of the application does.
    void reopen() {
        store_ = std::make_unique<JSONFileStore>(folder_);
        auto& s = *store_;
        records = RecordSnapshot(s.load<std::vector<PlanInput>>(RecordSnapshot::plansFile)
                                     .value_or(std::vector<PlanInput>{}),
                                 s.load<std::vector<JsonRecord>>(RecordSnapshot::logFile)
                                     .value_or(std::vector<JsonRecord>{}),
                                 s.load<std::vector<JsonRecord>>(RecordSnapshot::sitesFile)
                                     .value_or(std::vector<JsonRecord>{}),
                                 {}, {}, {}, {}, {}, {}, {});
        bases_ = SyncBases::load(s);
        extras_ = SyncExtras::load(s);
        EXPECT_TRUE(s.issues().empty()) << folder_;
    }

    void save() { records.save(*store_); }

    /// The local items as a push sees them: the remembered server fields added back.
    std::vector<SyncItem> items() const {
        return SyncExtras::apply(extras_, SyncSnapshot::items(records));
    }

    /// One sync at the time `now`; returns the number of records pushed. The pulled records
    /// are set against the local ones and merged before anything is pushed; the conflict check
    /// gets the local items with their remembered server fields, so that a later merge does not
    /// take their absence for a local removal.
    std::size_t sync(std::int64_t now) {
        const SyncAccount account = client_->account();
        const PullResult pulled = client_->pull(account.lastServerTime);
        auto local = items();
        const auto outcome =
            SyncReconcile::reconcile(pulled.items, local, account.hashes, bases_, conflicts,
                                     SyncSnapshot::retainedKeys(*store_, account.hashes), now);
        conflicts = outcome.conflicts;
        const auto accepted = applyServerVersions(outcome.apply, outcome.server, local);
        auto hashes = SyncEngine::hashesAfterPull(account.hashes, outcome.server, accepted);

        std::int64_t highest = SyncReconcile::highestStamp(pulled.items, account.highestStamp);
        const std::int64_t stamp = SyncReconcile::pushStamp(now, highest);
        local = items();
        const auto plan =
            SyncEngine::plan(local, hashes, stamp, SyncSnapshot::retainedKeys(*store_, hashes));
        const auto prepared = SyncHold::prepare(plan, hashes, SyncHold::keys(conflicts));
        const PushResult pushed = client_->push(prepared.toPush);
        if (!prepared.toPush.empty()) {
            highest = std::max(highest, stamp);
        }
        highest = SyncReconcile::highestStamp(pushed.newer, highest);
        bases_ = SyncBases::afterPush(bases_, prepared.toPush, pushed.newer);
        SyncBases::save(*store_, bases_);

        const auto settled = SyncHold::settle(
            pushed.newer, {}, pushed.newer.empty() ? std::vector<SyncItem>{} : items(), conflicts,
            prepared.toPush);
        conflicts = settled.conflicts;
        const auto kept =
            SyncHold::keepHashes(prepared.newHashes, hashes, SyncHold::keys(conflicts));
        const auto acceptedNewer = applyServerVersions(settled.incoming, settled.incoming, items());
        hashes = SyncEngine::hashesAfterPull(kept, settled.incoming, acceptedNewer);
        save();
        client_->updatePersisted([&](SyncAccount& a) {
            a.hashes = hashes;
            a.lastServerTime = pulled.serverTime;
            a.highestStamp = std::max(a.highestStamp, highest);
        });
        return prepared.toPush.size();
    }

    /// Applies `apply`, then moves bases and remembered fields to the server version behind
    /// each; a merge that does not fit is held against the local version. Gives the server
    /// versions applied.
    SyncEngine::ItemSet applyServerVersions(const std::vector<SyncItem>& apply,
                                            const std::vector<SyncItem>& server,
                                            const std::vector<SyncItem>& local) {
        const auto applied = applyPulled(apply);
        SyncEngine::ItemSet accepted;
        std::vector<SyncItem> deleted;
        for (std::size_t i = 0; i < apply.size(); ++i) {
            if (server[i].deleted) {
                deleted.push_back(server[i]);
            }
            if (applied.contains(apply[i])) {
                accepted.insert(server[i]);
            } else if (!(apply[i] == server[i])) {
                const auto key = SyncHold::key(server[i].collection, server[i].id);
                const auto mine = std::find_if(local.begin(), local.end(), [&](const auto& item) {
                    return SyncHold::key(item.collection, item.id) == key;
                });
                if (mine != local.end()) {
                    conflicts.push_back({server[i].collection, server[i].id, *mine, server[i]});
                }
            }
        }
        bases_ = SyncBases::afterApply(bases_, accepted, deleted);
        SyncBases::save(*store_, bases_);
        extras_ = SyncExtras::remember(extras_, accepted, deleted, SyncSnapshot::items(records));
        SyncExtras::save(*store_, extras_);
        return accepted;
    }

    /// Each resolved record's key with the version chosen, or nothing where the local one stays.
    using Resolved = std::vector<std::pair<std::string, std::optional<SyncItem>>>;

    /// Resolves every held conflict one of the four ways, picked at random (0 keep local, 1 take
    /// the server's, 2 merge, 3 choose per field); the resolved record is pushed by the next
    /// sync.
    template <class Rng> Resolved resolveConflicts(Rng& rng, std::int64_t now) {
        const auto held = conflicts;
        conflicts.clear();
        Resolved outcome;
        for (const auto& conflict : held) {
            const auto key = syncKey(conflict.collection, conflict.itemId);
            std::optional<SyncItem> resolved;
            const int how = std::uniform_int_distribution<int>(0, 3)(rng);
            ++resolutions[static_cast<std::size_t>(how)];
            switch (how) {
            case 0:
                break;
            case 1:
                resolved = conflict.theirs;
                break;
            case 2:
                if (const auto base = bases_.find(key); base != bases_.end()) {
                    if (auto merged = conflict.mergedItem(base->second, now)) {
                        resolved = std::move(merged->first);
                    }
                }
                break;
            case 3: {
                std::set<std::string> chosen;
                const auto choices = SyncMerge::fieldChoices(
                    conflict.mine ? conflict.mine->data : std::nullopt, conflict.theirs.data);
                for (const auto& choice : choices) {
                    if (rng() % 2 == 0) {
                        chosen.insert(choice.path);
                    }
                }
                resolved = conflict.choiceItem(chosen, now);
                break;
            }
            }
            if (resolved) {
                // Applied like a pulled record, so its unknown server fields are remembered.
                const auto accepted = applyPulled({*resolved});
                extras_ = SyncExtras::remember(extras_, accepted, {}, SyncSnapshot::items(records));
            }
            outcome.emplace_back(key, std::move(resolved));
        }
        save();
        return outcome;
    }

    const fs::path& folder() const { return folder_; }

    RecordSnapshot records = emptyRecords();
    std::vector<SyncRecordConflict> conflicts;
    /// How many held conflicts were resolved each way.
    std::array<std::size_t, 4> resolutions{};

private:
    /// Applies pulled records by collection; returns those placed.
    SyncEngine::ItemSet applyPulled(const std::vector<SyncItem>& incoming) {
        SyncEngine::ItemSet accepted;
        for (const auto& item : incoming) {
            const std::string id = lowerCased(item.id);
            if (item.deleted || !item.data) {
                if (item.collection == "plans") {
                    std::erase_if(records.plans,
                                  [&](const PlanInput& p) { return p.id.lowercaseText() == id; });
                } else if (auto* list = jsonList(item.collection)) {
                    std::erase_if(*list, [&](const JsonRecord& r) { return r.matchId() == id; });
                }
                continue;
            }
            try {
                if (item.collection == "plans") {
                    PlanInput plan = planInputFromJson(toJson(*item.data), DateCoding::sync);
                    const auto same = std::find_if(records.plans.begin(), records.plans.end(),
                                                   [&](const auto& p) { return p.id == plan.id; });
                    if (same != records.plans.end()) {
                        *same = std::move(plan);
                    } else {
                        records.plans.insert(records.plans.begin(), std::move(plan));
                    }
                } else if (auto* list = jsonList(item.collection)) {
                    JsonRecord record = RecordCoding<JsonRecord>::decode(toJson(*item.data));
                    if (record.matchId() != id) {
                        continue;
                    }
                    const auto same = std::find_if(list->begin(), list->end(), [&](const auto& r) {
                        return r.matchId() == id;
                    });
                    if (same != list->end()) {
                        *same = std::move(record);
                    } else {
                        list->insert(list->begin(), std::move(record));
                    }
                } else {
                    continue;
                }
            } catch (const Error&) {
                continue;
            }
            accepted.insert(item);
        }
        return accepted;
    }

    std::vector<JsonRecord>* jsonList(std::string_view collection) {
        if (collection == "log") {
            return &records.log;
        }
        if (collection == "sites") {
            return &records.sites;
        }
        return nullptr;
    }

    fs::path folder_;
    std::unique_ptr<SyncClient> client_;
    std::unique_ptr<JSONFileStore> store_;
    SyncBases::Map bases_;
    SyncExtras::Map extras_;
};

/// What the devices did, to tell afterwards what must be there.
struct Ledger {
    std::map<std::string, std::size_t> owner;   ///< the device that writes a private record
    std::map<std::string, AnyJSON> privateLast; ///< records one device writes, by key
    std::set<std::string> privateDeleted;
    std::set<std::string> shared;        ///< records both devices edit; never deleted
    std::set<std::string> unknownFields; ///< plans the server has members of this build lacks
};

class Road {
public:
    explicit Road(unsigned seed) : rng_(seed) {}

    void run(int rounds) {
        FakeAccountServer server;
        server.addUser(email, password, "Ada Diver");
        TempDir dir;
        auto http = std::make_shared<CurlHttpClient>();
        seedServer(server);
        std::array<Device, 2> devices{Device(dir.path() / "a", server, http),
                                      Device(dir.path() / "b", server, http)};

        for (int round = 0; round < rounds; ++round) {
            for (std::size_t d = 0; d < devices.size(); ++d) {
                edit(devices[d], d, round);
            }
            for (std::size_t d = 0; d < devices.size(); ++d) {
                const bool lagging = std::bernoulli_distribution(0.5)(rng_);
                devices[d].sync(tick() - (lagging ? 9000 : 0));
                conflictsFound_ += devices[d].conflicts.size();
                settled(d, devices[d].resolveConflicts(rng_, tick()));
                if (rng_() % 4 == 0) {
                    devices[d].reopen();
                }
            }
        }

        // Syncs on time until nothing moves: every edit has reached both sides.
        bool quiet = false;
        for (int pass = 0; pass < 8 && !quiet; ++pass) {
            quiet = true;
            for (auto& device : devices) {
                if (device.sync(tick()) > 0 || !device.conflicts.empty()) {
                    quiet = false;
                }
                settled(static_cast<std::size_t>(&device - devices.data()),
                        device.resolveConflicts(rng_, tick()));
                device.reopen();
            }
        }
        ASSERT_TRUE(quiet) << "the devices never came to rest";
        for (const auto& device : devices) {
            for (std::size_t how = 0; how < resolutions_.size(); ++how) {
                resolutions_[how] += device.resolutions[how];
            }
        }
        check(server, devices);
    }

private:
    std::int64_t tick() { return clock_ += 1000; }

    std::string freshId(bool upper) {
        std::string id = "rec-" + std::to_string(++counter_) + "-x";
        if (upper) {
            std::transform(id.begin(), id.end(), id.begin(),
                           [](char c) { return static_cast<char>(std::toupper(c)); });
        }
        return id;
    }

    int number() { return std::uniform_int_distribution<int>(0, 999)(rng_); }

    /// A plan whose identifier comes from the seed, so that every run orders records alike.
    PlanInput plan(std::string name) {
        PlanInput plan = PlanInput::sampleTech();
        Uuid::Bytes bytes{};
        for (auto& byte : bytes) {
            byte = static_cast<std::uint8_t>(rng_() & 0xFF);
        }
        plan.id = Uuid(bytes);
        plan.name = std::move(name);
        return plan;
    }

    /// Plans written by a newer build elsewhere, with members this build does not model.
    void seedServer(FakeAccountServer& server) {
        for (int i = 0; i < 2; ++i) {
            const std::string key =
                putFromElsewhere(server, plan("From elsewhere " + std::to_string(i)),
                                 js(R"({"kept":[1,2,{"x":"y"}]})"));
            ledger_.shared.insert(key);
            ledger_.unknownFields.insert(key);
        }
    }

    /// A conflict of a private record resolved by its owner with another version than its own
    /// makes that version the one to expect: taking the server's copy may bring back what the
    /// owner had deleted. Keeping the local version expects the owner's last edit still.
    void settled(std::size_t d, const Device::Resolved& resolved) {
        for (const auto& [key, version] : resolved) {
            const auto owner = ledger_.owner.find(key);
            if (!version || owner == ledger_.owner.end()) {
                continue;
            }
            EXPECT_EQ(owner->second, d) << "a private record in conflict on another device";
            if (version->deleted || !version->data) {
                ledger_.privateLast.erase(key);
                ledger_.privateDeleted.insert(key);
            } else {
                ledger_.privateLast[key] = *version->data;
                ledger_.privateDeleted.erase(key);
            }
        }
    }

    void edit(Device& device, std::size_t d, int round) {
        auto& r = device.records;
        const int operations = std::uniform_int_distribution<int>(1, 5)(rng_);
        for (int i = 0; i < operations; ++i) {
            switch (std::uniform_int_distribution<int>(0, 10)(rng_)) {
            case 0: { // a record of this device alone; device a writes upper-case ids
                const std::string id = freshId(d == 0);
                AnyJSON value = js(R"({"deep":{"l":[{"id":"Q","v":[1,{"w":null}]}]}})");
                value.asObject()->emplace("id", AnyJSON(id));
                value.asObject()->emplace("owner", AnyJSON(static_cast<double>(d)));
                value.asObject()->emplace("v", AnyJSON(number()));
                const JsonRecord site{value};
                r.sites.insert(r.sites.begin(), site);
                ledger_.privateLast[syncKey("sites", id)] = site.value();
                ledger_.owner[syncKey("sites", id)] = d;
                break;
            }
            case 1:
            case 2:
            case 8: { // edit or delete one of this device's own records
                std::vector<std::size_t> own;
                for (std::size_t k = 0; k < r.sites.size(); ++k) {
                    const AnyJSON site = r.sites[k].value();
                    if (site.find("owner")->asNumber() &&
                        *site.find("owner")->asNumber() == static_cast<double>(d)) {
                        own.push_back(k);
                    }
                }
                if (own.empty()) {
                    break;
                }
                // Mostly the latest ones, so that edits meet on the same records.
                const std::size_t k = own[rng_() % std::min<std::size_t>(own.size(), 3)];
                const std::string key = syncKey("sites", r.sites[k].id());
                if (rng_() % 3 == 0) {
                    r.sites.erase(r.sites.begin() + static_cast<std::ptrdiff_t>(k));
                    ledger_.privateDeleted.insert(key);
                    ledger_.privateLast.erase(key);
                } else {
                    r.sites[k].update([&](AnyJSON& site) {
                        site.asObject()->insert_or_assign("v", AnyJSON(number()));
                    });
                    ledger_.privateLast[key] = r.sites[k].value();
                }
                break;
            }
            case 3: { // a record both devices edit
                const std::string id = freshId(false);
                AnyJSON value = js(R"({"a":{},"b":{},"gear":[]})");
                value.asObject()->emplace("id", AnyJSON(id));
                r.log.insert(r.log.begin(), JsonRecord{value});
                ledger_.shared.insert(syncKey("log", id));
                break;
            }
            case 4:
            case 5:
            case 7: { // this device's own member and gear of a shared record
                if (r.log.empty()) {
                    break;
                }
                auto& record = r.log[rng_() % std::min<std::size_t>(r.log.size(), 3)];
                record.update([&](AnyJSON& value) {
                    auto& entry = *value.asObject();
                    const char* own = d == 0 ? "a" : "b";
                    entry.at(own).asObject()->insert_or_assign("n" + std::to_string(number() % 3),
                                                               AnyJSON(number()));
                    auto& gear = *entry.at("gear").asArray();
                    if (rng_() % 2 == 0) {
                        gear.push_back(AnyJSON(AnyJSON::Object{
                            {"id", AnyJSON(std::string(own) + std::to_string(round) + "-" +
                                           std::to_string(number()))},
                            {"n", AnyJSON(number())}}));
                    }
                });
                break;
            }
            case 9:
            case 10: { // the one member of the oldest shared record both devices write: a real
                       // collision, for the user to settle
                if (r.log.empty()) {
                    break;
                }
                auto oldest = std::min_element(
                    r.log.begin(), r.log.end(),
                    [](const JsonRecord& a, const JsonRecord& b) { return a.id() < b.id(); });
                oldest->update([&](AnyJSON& value) {
                    value.asObject()->insert_or_assign("both", AnyJSON(number()));
                });
                break;
            }
            case 6: { // plans: a new one, or this device's own field of one
                if (r.plans.empty() || rng_() % 4 == 0) {
                    const PlanInput made = plan("Plan " + std::to_string(++counter_));
                    r.plans.insert(r.plans.begin(), made);
                    ledger_.shared.insert("plans/" + made.id.lowercaseText());
                    break;
                }
                PlanInput& edited = r.plans[rng_() % r.plans.size()];
                if (d == 0) {
                    edited.name = "Renamed " + std::to_string(number());
                } else {
                    edited.siteId = "site-" + std::to_string(number());
                }
                break;
            }
            }
        }
    }

    void check(const FakeAccountServer& server, std::array<Device, 2>& devices) {
        std::map<std::string, AnyJSON> live;
        for (const auto& record : server.records(email)) {
            if (!record.value("deleted", false)) {
                live.emplace(record.at("collection").get<std::string>() + "/" +
                                 lowerCased(record.at("id").get<std::string>()),
                             AnyJSON::fromJson(record.at("data")));
            }
        }
        // Both devices hold exactly the server's records, each as the server has it.
        for (auto& device : devices) {
            SCOPED_TRACE(device.folder().string());
            device.reopen();
            EXPECT_TRUE(device.conflicts.empty());
            EXPECT_EQ(byKey(device.items()), live);
        }
        // Nothing was lost: every record is there unless its owner deleted it; a record only one
        // device writes holds that device's last version; members this build does not model
        // are still on the server.
        std::set<std::string> expected = ledger_.shared;
        for (const auto& [key, value] : ledger_.privateLast) {
            expected.insert(key);
            ASSERT_TRUE(live.contains(key)) << key;
            EXPECT_EQ(live.at(key), value) << key;
        }
        std::set<std::string> present;
        for (const auto& [key, value] : live) {
            present.insert(key);
        }
        EXPECT_EQ(present, expected);
        for (const auto& key : ledger_.privateDeleted) {
            EXPECT_FALSE(live.contains(key)) << key;
        }
        for (const auto& key : ledger_.unknownFields) {
            ASSERT_TRUE(live.contains(key)) << key;
            const AnyJSON* member = live.at(key).find("futureMember");
            const AnyJSON* settings = live.at(key).find("settings");
            const AnyJSON* setting = settings ? settings->find("futureSetting") : nullptr;
            ASSERT_TRUE(member && setting) << key;
            EXPECT_EQ(*member, js(R"({"kept":[1,2,{"x":"y"}]})")) << key;
            EXPECT_EQ(*setting, AnyJSON(3)) << key;
        }
    }

public:
    /// Conflicts the devices found and how they were resolved, so a run is known to have gone
    /// through held records.
    std::size_t conflictsFound() const { return conflictsFound_; }
    const std::array<std::size_t, 4>& resolutions() const { return resolutions_; }

private:
    std::mt19937 rng_;
    std::int64_t clock_ = 1'800'000'000'000;
    int counter_ = 0;
    std::size_t conflictsFound_ = 0;
    std::array<std::size_t, 4> resolutions_{};
    Ledger ledger_;
};

TEST(SyncRoad, TwoDevicesHoldTheSameRecordsAndNothingIsLost) {
    std::size_t conflicts = 0;
    std::array<std::size_t, 4> resolutions{};
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Road road(seed);
        road.run(10);
        conflicts += road.conflictsFound();
        for (std::size_t how = 0; how < resolutions.size(); ++how) {
            resolutions[how] += road.resolutions()[how];
        }
    }
    EXPECT_GT(conflicts, 0u);
    for (std::size_t how = 0; how < resolutions.size(); ++how) {
        EXPECT_GT(resolutions[how], 0u) << "resolution " << how;
    }
}

TEST(SyncRoad, UnknownServerFieldsSurviveALocalEdit) {
    FakeAccountServer server;
    server.addUser(email, password, "Ada Diver");
    TempDir dir;
    putFromElsewhere(server, PlanInput::sampleTech(), js(R"({"kept":true})"));

    Device device(dir.path() / "a", server, std::make_shared<CurlHttpClient>());
    device.sync(2000);
    ASSERT_EQ(device.records.plans.size(), 1u);
    device.records.plans[0].name = "Edited here";
    device.save();
    device.reopen(); // the remembered fields come back from "sync-extras.json"
    EXPECT_EQ(device.sync(3000), 1u);

    const auto stored = server.records(email);
    ASSERT_EQ(stored.size(), 1u);
    const json& pushed = stored[0].at("data");
    EXPECT_EQ(pushed.at("name"), "Edited here");
    EXPECT_EQ(pushed.at("futureMember"), json::parse(R"({"kept":true})"));
    EXPECT_EQ(pushed.at("settings").at("futureSetting"), 3);
    // Nothing moves afterwards: the record as pushed is the record as known.
    EXPECT_EQ(device.sync(4000), 0u);
}

} // namespace
} // namespace ostrakel::tests::sync_road_test_cpp
