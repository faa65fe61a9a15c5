// Whether a loaded record still reads as stored is settled at the first save that needs it, not
// while the list loads: the bytes written must be those an immediate comparison gave. Also the
// progress a load reports while it reads its file and parses it.
#include "ostrakel/store/json_file_store.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/json_file_store_retention_internal.hpp"
#include "ostrakel/store/json_record.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/util/json_errors.hpp"

#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

namespace ostrakel::tests {

/// A small typed record that drops the members it does not know, coded alike in both forms;
/// only the second lets the store put its comparison off.
template <bool Deferred> struct Logbook {
    std::string id; ///< empty: none
    std::string site;
    std::optional<double> depthM;
    std::optional<std::string> mask; ///< "gear": {"mask": ...}
    friend bool operator==(const Logbook&, const Logbook&) = default;
};

} // namespace ostrakel::tests

namespace ostrakel {

template <bool Deferred> struct RecordCoding<tests::Logbook<Deferred>> {
    static constexpr bool decodesAlike = Deferred;
    using Json = nlohmann::json;
    static tests::Logbook<Deferred> decode(const Json& json) {
        if (!json.is_object() || !json.contains("site") || !json.at("site").is_string()) {
            throw DecodingError("Logbook");
        }
        try {
            tests::Logbook<Deferred> entry{json.value("id", std::string()),
                                           json.at("site").get<std::string>(), std::nullopt,
                                           std::nullopt};
            if (json.contains("depthM")) {
                entry.depthM = json.at("depthM").get<double>();
            }
            if (json.contains("gear")) {
                entry.mask = json.at("gear").at("mask").get<std::string>();
            }
            return entry;
        } catch (const Json::exception&) {
            throw DecodingError("Logbook");
        }
    }
    static void encode(const tests::Logbook<Deferred>& entry, Json& out) {
        out = Json{{"site", entry.site}};
        if (!entry.id.empty()) {
            out["id"] = entry.id;
        }
        if (entry.depthM) {
            out["depthM"] = *entry.depthM;
        }
        if (entry.mask) {
            out["gear"] = Json{{"mask", *entry.mask}};
        }
    }
};

} // namespace ostrakel

namespace ostrakel::tests {
namespace {

using nlohmann::json;

class DeferredComparison : public StoreTest {};

/// What a save writes after `edits`, each applied to the records then saved, for a store that
/// compares while loading (`false`) or when saving (`true`).
template <bool Deferred>
std::vector<std::string>
savedBytes(const fs::path& folder, std::string_view stored,
           const std::vector<std::function<void(std::vector<Logbook<Deferred>>&)>>& edits) {
    fs::create_directories(folder);
    writeText(folder / "divelog.json", stored);
    JSONFileStore store(folder);
    auto entries = store.load<std::vector<Logbook<Deferred>>>("divelog.json");
    std::vector<std::string> written;
    if (!entries) {
        ADD_FAILURE() << "not loaded: " << stored;
        return written;
    }
    for (const auto& edit : edits) {
        edit(*entries);
        writeText(folder / "divelog.json", "[]"); // so that every save really writes
        store.save(*entries, "divelog.json");
        written.push_back(readText(folder / "divelog.json"));
    }
    return written;
}

template <bool Deferred> auto editsOf() {
    using Entries = std::vector<Logbook<Deferred>>;
    using Edit = std::function<void(Entries&)>;
    const Edit none = [](Entries&) {};
    const Edit renameFirst = [](Entries& e) { e.front().site += "!"; };
    const Edit setDepthOfLast = [](Entries& e) { e.back().depthM = 42.5; };
    const Edit dropFirst = [](Entries& e) { e.erase(e.begin()); };
    const Edit reverse = [](Entries& e) { std::reverse(e.begin(), e.end()); };
    const Edit add = [](Entries& e) { e.push_back({"N1", "New", 12.0, std::nullopt}); };
    const Edit restoreFirstSite = [](Entries& e) {
        if (!e.empty() && e.front().site.ends_with('!')) {
            e.front().site.pop_back();
        }
    };
    // Each sequence is saved step by step, so that the later saves meet settled elements.
    return std::vector<std::vector<Edit>>{
        {none, none},           {renameFirst, restoreFirstSite, none},
        {setDepthOfLast, none}, {dropFirst},
        {reverse, renameFirst}, {add, none}};
}

TEST_F(DeferredComparison, SavesWriteWhatAComparisonAtLoadWrote) {
    const std::vector<std::string_view> storedLists = {
        // Canonical, as this build writes it: one record with a member it does not know.
        R"([{"id":"D1","site":"Blue","x":1},{"id":"D2","site":"Red"}])",
        // Another spelling: spaces, member order, an integer where this build writes a float.
        R"([ {"site": "Blue", "id": "D1", "depthM": 30},
             {"depthM": 12.0, "site": "Red", "id": "D2"} ])",
        // Unknown members nested in a known one, which this build drops.
        R"([{"id":"D1","site":"Blue","gear":{"mask":"m","strap":"red"},"future":[1,2]}])",
        // The same id twice (in two letter cases), the first with an unknown member.
        R"([{"id":"D1","site":"A","x":1},{"id":"d1","site":"B"},{"id":"D3","site":"C"}])",
        // Elements that do not decode are held among those that do, and records without ids.
        R"([{"id":"H1"},{"site":"NoId","x":2},{"id":"D2","site":"S","x":3},7])",
        // Exactly what this build writes: nothing to carry.
        R"([{"depthM":30.0,"id":"D1","site":"Blue"}])",
        // One id three times, each with other members this build does not know.
        R"([{"id":"D1","site":"A","x":1},{"id":"D1","site":"B","y":2},{"id":"d1","site":"C"}])",
        // Elements of one id apart, others between them.
        R"([{"id":"D2","site":"X","z":1},{"id":"d1","site":"A"},{"id":"D3","site":"Q"},)"
        R"({"id":"D1","site":"B","x":1},{"id":"d2","site":"Y"}])",
    };
    const auto eagerEdits = editsOf<false>();
    const auto deferredEdits = editsOf<true>();
    int round = 0;
    for (const auto stored : storedLists) {
        for (std::size_t e = 0; e < eagerEdits.size(); ++e) {
            ++round;
            const auto eager = savedBytes<false>(dir.path() / ("eager" + std::to_string(round)),
                                                 stored, eagerEdits[e]);
            const auto deferred = savedBytes<true>(
                dir.path() / ("deferred" + std::to_string(round)), stored, deferredEdits[e]);
            EXPECT_EQ(deferred, eager) << stored << "\nedits " << e;
        }
    }
}

TEST_F(DeferredComparison, IdsFiledUnderOneDigestAreToldApartByTheirStoredTexts) {
    // Two waiting elements of different ids under one digest, as if the ids met: each record
    // takes the members it lacks from the element of its own id only.
    detail::Loaded loaded;
    loaded.text = R"([{"id":"A","site":"S","x":1},{"id":"B","site":"T","y":2}])";
    loaded.reencode = [](const json& stored, json& out) {
        using Coding = RecordCoding<Logbook<true>>;
        Coding::encode(Coding::decode(stored), out);
    };
    const auto elementAt = [&](std::string_view text) {
        const auto at = loaded.text.find(text);
        return std::pair{static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(text.size())};
    };
    const auto [atA, lengthA] = elementAt(R"({"id":"A","site":"S","x":1})");
    const auto [atB, lengthB] = elementAt(R"({"id":"B","site":"T","y":2})");
    const std::uint64_t shared = detail::idDigest("b");
    loaded.waiting = {{shared, atA, lengthA}, {shared, atB, lengthB}};
    loaded.finishWaiting();

    struct Case {
        const char* name;
        std::vector<Logbook<true>> records;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"unchanged", {{"B", "T", std::nullopt, std::nullopt}}, R"([{"id":"B","site":"T","y":2}])"},
        {"changed", {{"B", "U", std::nullopt, std::nullopt}}, R"([{"id":"B","site":"U","y":2}])"},
    };
    for (const auto& c : cases) {
        detail::Loaded own;
        own.text = loaded.text;
        own.reencode = loaded.reencode;
        own.waiting = loaded.waiting;
        const auto encoded = detail::retentionEncodedList(
            c.records.size(),
            [&](std::size_t i, json& out) {
                RecordCoding<Logbook<true>>::encode(c.records[i], out);
            },
            &own);
        EXPECT_EQ(encoded.bytes, c.expected) << c.name;
    }
}

/// A folder's lists as this build writes them: plans (a cave plan among them) and logged dives.
struct WrittenFolder {
    std::vector<PlanInput> plans;
    std::vector<JsonRecord> log;
    std::string plansBytes;
    std::string logBytes;
};

WrittenFolder writeFolder(const fs::path& folder) {
    WrittenFolder written;
    for (int i = 0; i < 40; ++i) {
        auto plan = i % 2 == 0 ? PlanInput::sampleTech() : PlanInput::sampleCCR();
        plan.name = "Plan " + std::to_string(i);
        if (i == 5) {
            VizuPlan vizu;
            for (int p = 0; p < 6; ++p) {
                vizu.points.push_back(VizuPoint{.distanceM = 25.0 * p, .depthM = 3.0 + p});
            }
            plan.vizu = std::move(vizu);
        }
        written.plans.push_back(std::move(plan));
    }
    for (int i = 0; i < 30; ++i) {
        written.log.push_back(record(R"({"id":"L)" + std::to_string(i) +
                                     R"(","depthM":21.5,"site":"Wall","gases":[{"o2":0.32}]})"));
    }
    JSONFileStore store(folder);
    store.save(written.plans, "plans.json");
    store.save(written.log, "divelog.json");
    written.plansBytes = readText(folder / "plans.json");
    written.logBytes = readText(folder / "divelog.json");
    return written;
}

TEST_F(DeferredComparison, UnchangedListsGoBackByteForByteAndAChangedPlanIsEncodedAgain) {
    const auto written = writeFolder(dir.path());
    // A newer build's member in one plan and one dive: they must survive the saves.
    auto plans = json::parse(written.plansBytes);
    plans[3]["newerBuildField"] = json{{"kept", true}};
    auto log = json::parse(written.logBytes);
    log[7]["newerBuildField"] = 1;
    const std::string plansStored = plans.dump();
    const std::string logStored = log.dump();
    writeText(at("plans.json"), plansStored);
    writeText(at("divelog.json"), logStored);

    JSONFileStore store(dir.path(), clock);
    auto loadedPlans = store.load<std::vector<PlanInput>>("plans.json");
    auto loadedLog = store.load<std::vector<JsonRecord>>("divelog.json");
    ASSERT_TRUE(loadedPlans && loadedLog);
    ASSERT_EQ(loadedPlans->size(), written.plans.size());
    writeText(at("plans.json"), "[]");
    writeText(at("divelog.json"), "[]");
    store.save(*loadedPlans, "plans.json");
    store.save(*loadedLog, "divelog.json");
    EXPECT_EQ(readText(at("plans.json")), plansStored);
    EXPECT_EQ(readText(at("divelog.json")), logStored);

    // Renamed plans are encoded again: the one with the newer member keeps it, the other
    // is exactly this build's form; every other plan stays as stored.
    (*loadedPlans)[3].name = "Renamed 3";
    (*loadedPlans)[5].name = "Renamed 5";
    store.save(*loadedPlans, "plans.json");
    auto expected = json::parse(plansStored);
    expected[3]["name"] = "Renamed 3";
    expected[5] = json::parse(toJson((*loadedPlans)[5], DateCoding::store).dump());
    EXPECT_EQ(readJson(at("plans.json")), expected);
    EXPECT_EQ(readText(at("plans.json")), expected.dump());
}

/// Removes "id" from every cave point of a stored plan; the number removed.
int dropPointIds(json& value) {
    int dropped = 0;
    if (value.is_object()) {
        if (value.contains("distanceM") && value.contains("depthM") && value.contains("id")) {
            value.erase("id");
            ++dropped;
        }
        for (auto& [key, member] : value.items()) {
            dropped += dropPointIds(member);
        }
    } else if (value.is_array()) {
        for (auto& element : value) {
            dropped += dropPointIds(element);
        }
    }
    return dropped;
}

TEST_F(DeferredComparison, APlanGivenFreshIdentifiersAtLoadStillGoesBackAsStored) {
    // Points stored without ids get fresh ones while they decode, so decoding the stored text
    // again at the save would not give the loaded plan: that plan is compared while it loads.
    const auto written = writeFolder(dir.path());
    auto plans = json::parse(written.plansBytes);
    ASSERT_GT(dropPointIds(plans[5]), 0);
    const std::string stored = plans.dump();
    writeText(at("plans.json"), stored);

    JSONFileStore store(dir.path(), clock);
    auto loaded = store.load<std::vector<PlanInput>>("plans.json");
    ASSERT_TRUE(loaded);
    writeText(at("plans.json"), "[]");
    store.save(*loaded, "plans.json");
    EXPECT_EQ(readText(at("plans.json")), stored);
    // Changed, it is written as this build makes it, the identifiers it was given included.
    (*loaded)[5].name = "Renamed";
    store.save(*loaded, "plans.json");
    EXPECT_EQ(readJson(at("plans.json"))[5],
              json::parse(toJson((*loaded)[5], DateCoding::store).dump()));
}

TEST_F(DeferredComparison, ADamagedListsSalvagedRecordsAreComparedAgainstTheDamagedText) {
    // Salvaged records are read from the damaged text, which is kept while they wait.
    const std::string whole = R"([{"id":"D1","site":"Blue","x":1},{"id":"D2","site":"Red"})";
    writeText(at("divelog.json"), whole + R"(,{"id":"D3","si)");
    JSONFileStore store(dir.path(), clock);
    auto entries = store.load<std::vector<Logbook<true>>>("divelog.json");
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    (*entries)[1].site = "Green";
    store.save(*entries, "divelog.json");
    EXPECT_EQ(readText(at("divelog.json")),
              R"([{"id":"D1","site":"Blue","x":1},{"id":"D2","site":"Green"}])");
}

/// A list of a few megabytes, every record with a member this build does not know, so that
/// its saves read the stored texts back in several windows, in and out of file order.
std::string longListWithUnknownMembers() {
    std::string list = "[";
    for (int i = 0; i < 4'000; ++i) {
        list += i == 0 ? "" : ",";
        list += R"({"id":"D)" + std::to_string(i) + R"(","site":"S)" + std::to_string(i) +
                R"(","x":")" + std::string(600, char('a' + i % 26)) + R"("})";
    }
    return list + "]";
}

TEST_F(DeferredComparison, StoredTextsOutliveWhateverHappensToTheFileAfterTheLoad) {
    // The waiting records' stored texts are not held by the load: whatever becomes of the file
    // or its copy after it, a save carries what the load read.
    const std::string stored = longListWithUnknownMembers();
    using Entries = std::vector<Logbook<true>>;
    struct Case {
        const char* name;
        bool fromLastGood; ///< the load took the last good copy of a damaged file
        std::function<void(const fs::path& folder)> after;
    };
    const auto overwrite = [](const fs::path& file) {
        writeText(file, R"([{"id":"Z","site":"Other"}])");
    };
    const auto replace = [](const fs::path& file) {
        const auto other = file.string() + ".new";
        writeText(other, "[]");
        fs::rename(other, file);
    };
    const Case cases[] = {
        {"left alone", false, [](const fs::path&) {}},
        {"rewritten in place", false,
         [&](const fs::path& folder) { overwrite(folder / "divelog.json"); }},
        {"replaced by another file", false,
         [&](const fs::path& folder) { replace(folder / "divelog.json"); }},
        {"removed", false, [](const fs::path& folder) { fs::remove(folder / "divelog.json"); }},
        {"copy rewritten in place", true,
         [&](const fs::path& folder) {
             overwrite(folder / JSONFileStore::copiesFolder / "divelog.json.lastgood");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = dir.path() / c.name;
        fs::create_directories(folder / JSONFileStore::copiesFolder);
        if (c.fromLastGood) {
            writeText(folder / JSONFileStore::copiesFolder / "divelog.json.lastgood", stored);
            writeText(folder / "divelog.json", R"([{"id":"D0")");
        } else {
            writeText(folder / "divelog.json", stored);
        }
        JSONFileStore store(folder, clock);
        auto entries = store.load<Entries>("divelog.json");
        ASSERT_TRUE(entries);
        ASSERT_EQ(entries->size(), 4'000u);
        c.after(folder);

        // Every save in its turn: unchanged, then changed records in reverse order, then more.
        auto expected = json::parse(stored);
        store.save(*entries, "divelog.json");
        EXPECT_EQ(readText(folder / "divelog.json"), expected.dump());
        for (std::size_t i = 0; i < entries->size(); i += 97) {
            (*entries)[i].site = "Changed";
            expected[i]["site"] = "Changed";
        }
        std::reverse(entries->begin(), entries->end());
        std::reverse(expected.begin(), expected.end());
        store.save(*entries, "divelog.json");
        EXPECT_EQ(readText(folder / "divelog.json"), expected.dump());
        entries->back().depthM = 12.5;
        expected.back()["depthM"] = 12.5;
        store.save(*entries, "divelog.json");
        EXPECT_EQ(readJson(folder / "divelog.json"), expected);
        EXPECT_TRUE(store.issues().empty() || c.fromLastGood);
    }
}

class LoadProgress : public StoreTest {
protected:
    /// Loads `file` as `T` and returns what the store told while doing so.
    template <class T> std::vector<std::uintmax_t> toldWhileLoading(std::string_view file) {
        JSONFileStore store(dir.path(), clock);
        std::vector<std::uintmax_t> told;
        store.setReadProgress([&told](std::uintmax_t within) { told.push_back(within); });
        EXPECT_TRUE(store.load<T>(file));
        return told;
    }
};

TEST_F(LoadProgress, TheDiskReadAndTheParseOfListsAndSingleRecordsAreTold) {
    constexpr std::size_t mib = 1024 * 1024;
    std::string list = "[";
    for (int i = 0; list.size() < 5 * mib; ++i) {
        list += i == 0 ? "" : ",";
        list +=
            R"({"id":"L)" + std::to_string(i) + R"(","notes":")" + std::string(200, 'n') + R"("})";
    }
    list += "]";
    writeText(at("divelog.json"), list);
    writeText(at("profile.json"), R"({"id":"P","photo":")" + std::string(5 * mib, 'p') + "\"}");

    struct Case {
        std::vector<std::uintmax_t> told;
        std::uintmax_t size;
        bool parsedInSteps;
    };
    const Case cases[] = {
        {toldWhileLoading<std::vector<JsonRecord>>("divelog.json"),
         fs::file_size(at("divelog.json")), true},
        {toldWhileLoading<JsonObjectRecord>("profile.json"), fs::file_size(at("profile.json")),
         false},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.told.empty());
        EXPECT_TRUE(std::is_sorted(c.told.begin(), c.told.end()));
        EXPECT_EQ(std::adjacent_find(c.told.begin(), c.told.end()), c.told.end());
        EXPECT_LE(c.told.back(), c.size);
        // The disk read makes the first half: a tell every megabyte of it.
        const auto reading =
            std::count_if(c.told.begin(), c.told.end(), [&](auto t) { return t <= c.size / 2; });
        EXPECT_GE(reading, 4) << c.size;
        const auto parsing = std::ssize(c.told) - reading;
        if (c.parsedInSteps) {
            EXPECT_GE(parsing, 3);
        } else {
            EXPECT_EQ(parsing, 0);
        }
    }
}

} // namespace
} // namespace ostrakel::tests
