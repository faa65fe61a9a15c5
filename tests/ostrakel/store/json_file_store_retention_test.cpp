// Members this build does not know survive saves: unchanged records go back as stored, changed
// ones keep unknown top-level members, and a record saved into another file keeps them at every
// depth.
#include "ostrakel/store/json_file_store.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/util/json_errors.hpp"

#include "store_test_support.hpp"

#include <gtest/gtest.h>

namespace ostrakel::tests {

/// A small typed record with nested known members, as a later build's records look.
struct Dive {
    // Sits two levels below the record, so the tests can tell unknown members lost at depth from
    // those kept at the top.
    struct Strap {
        std::string color;
        friend bool operator==(const Strap&, const Strap&) = default;
    };
    struct Gear {
        std::string mask;
        std::optional<Strap> strap;
        friend bool operator==(const Gear&, const Gear&) = default;
    };
    struct Tank {
        std::string id;
        double litres = 0;
        friend bool operator==(const Tank&, const Tank&) = default;
    };
    std::string id; ///< empty: none
    std::string site;
    // Absent means no key at all in the stored JSON. Resetting it must therefore remove `depthM`
    // from the file, not write null.
    std::optional<double> depthM;
    std::optional<Gear> gear;
    std::vector<Tank> tanks;
    friend bool operator==(const Dive&, const Dive&) = default;
};

} // namespace ostrakel::tests

namespace ostrakel {

// The specialization has to stand in `ostrakel`, beside the primary template, and before the first
// load or save of a `Dive`, which would otherwise instantiate the general form.
template <> struct RecordCoding<tests::Dive> {
    using Json = nlohmann::json;
    // Reads the members it knows and drops the rest without complaint, so `future`, `fins` or
    // `pad` can reach a saved file only if the store takes them from the stored JSON. An element
    // without `site`, such as `{"id":"x"}`, throws; the tests use this to make held elements.
    static tests::Dive decode(const Json& json) {
        if (!json.is_object() || !json.contains("site")) {
            throw DecodingError("Dive");
        }
        // Wrong types and missing nested members surface as nlohmann exceptions. They are turned
        // into the same DecodingError as a missing `site`, so a `site` of 5 counts as an
        // undecodable record too.
        try {
            tests::Dive dive{json.value("id", std::string()),
                             json.at("site").get<std::string>(),
                             std::nullopt,
                             std::nullopt,
                             {}};
            if (json.contains("depthM")) {
                dive.depthM = json.at("depthM").get<double>();
            }
            if (json.contains("gear")) {
                // `mask` is required once `gear` is present: `at` throws without it and the whole
                // record fails to decode. Only `strap` may be left out.
                const Json& gear = json.at("gear");
                dive.gear = tests::Dive::Gear{gear.at("mask").get<std::string>(), std::nullopt};
                if (gear.contains("strap")) {
                    dive.gear->strap =
                        tests::Dive::Strap{gear.at("strap").at("color").get<std::string>()};
                }
            }
            // A record without `tanks` decodes to an empty list, yet encoding writes `"tanks":[]`.
            // That difference shows in the tests whether a record was encoded again or put back as
            // stored.
            for (const auto& tank : json.value("tanks", Json::array())) {
                dive.tanks.push_back(
                    {tank.at("id").get<std::string>(), tank.at("litres").get<double>()});
            }
            return dive;
        } catch (const Json::exception&) {
            throw DecodingError("Dive");
        }
    }
    // Writes known members only and leaves out an empty id and unset optionals. The store sees a
    // cleared field as a key that is absent from this output.
    static void encode(const tests::Dive& dive, Json& out) {
        out = Json{{"site", dive.site}, {"tanks", Json::array()}};
        if (!dive.id.empty()) {
            out["id"] = dive.id;
        }
        if (dive.depthM) {
            out["depthM"] = *dive.depthM;
        }
        if (dive.gear) {
            // A braced pair that starts with a string becomes an object, here `{"mask":"m"}`, not
            // an array.
            out["gear"] = Json{{"mask", dive.gear->mask}};
            if (dive.gear->strap) {
                out["gear"]["strap"] = Json{{"color", dive.gear->strap->color}};
            }
        }
        for (const auto& tank : dive.tanks) {
            out["tanks"].push_back(Json{{"id", tank.id}, {"litres", tank.litres}});
        }
    }
};

} // namespace ostrakel

namespace ostrakel::tests {
namespace {

using Dives = std::vector<Dive>;
using nlohmann::json;

// Tests here follow one path: put JSON on disk, load it, edit the typed value, save it with the
// same store and compare the resulting file as parsed JSON.
class StoreRetention : public StoreTest {
protected:
    /// Writes `stored`, loads it as `T` with a new store and returns both.
    template <class T>
    std::pair<std::unique_ptr<JSONFileStore>, T> loaded(std::string_view file,
                                                        std::string_view stored) {
        // The file must be in place before the load. Callers keep the returned store for saving,
        // because what it learned while loading is what the tests examine.
        writeText(at(file), stored);
        auto store = std::make_unique<JSONFileStore>(dir.path(), clock);
        auto value = store->load<T>(file);
        EXPECT_TRUE(value.has_value());
        // A non-void function cannot use a fatal assertion, so a failed load is reported above and
        // an empty `T` is returned instead of reading an empty optional.
        return {std::move(store), value.value_or(T{})};
    }
};

// Holds one unknown member at each of three depths: `future` in the record, `fins` in `gear` and
// `pad` in `strap`.
constexpr std::string_view storedDive =
    R"([{"id":"D1","site":"Blue","depthM":30,"future":{"x":1},)"
    R"("gear":{"mask":"m","strap":{"color":"red","pad":"neo"},"fins":"jet"},"tanks":[]}])";

TEST_F(StoreRetention, UnchangedRecordGoesBackAsStored) {
    auto [store, dives] = loaded<Dives>("divelog.json", storedDive);
    writeText(at("divelog.json"), "[]"); // so that the save really writes
    store->save(dives, "divelog.json");
    // Equality with the whole stored text includes `fins` and `pad`, which the codec cannot write.
    // The record must have come from the stored JSON, not from encoding.
    EXPECT_EQ(readJson(at("divelog.json")), json::parse(storedDive));
}

TEST_F(StoreRetention, ChangedRecordKeepsOnlyUnknownTopLevelMembers) {
    auto [store, dives] = loaded<Dives>("divelog.json", storedDive);
    dives[0].site = "Red";
    store->save(dives, "divelog.json");
    // One changed field causes the record to be encoded again: `future` is put back, while `fins`
    // and `pad` are gone, although `gear` itself was not touched. 30 and 30.0 compare equal in
    // nlohmann JSON.
    EXPECT_EQ(readJson(at("divelog.json")),
              json::parse(R"([{"id":"D1","site":"Red","depthM":30.0,"future":{"x":1},)"
                          R"("gear":{"mask":"m","strap":{"color":"red"}},"tanks":[]}])"));
}

// `depthM` is known to the codec, so its absence is an edit. Merging back whatever stored key the
// new encoding lacks would undo the edit; only keys unknown to the codec may return.
TEST_F(StoreRetention, ClearedFieldStaysClearedInListsAndSingleRecords) {
    {
        auto [store, dives] = loaded<Dives>("divelog.json", storedDive);
        dives[0].depthM.reset();
        store->save(dives, "divelog.json");
        EXPECT_FALSE(readJson(at("divelog.json"))[0].contains("depthM"));
        EXPECT_TRUE(readJson(at("divelog.json"))[0].contains("future"));
        // A new store reads only what is on disk, so this shows that the cleared value does not
        // come back after a restart.
        const auto again = JSONFileStore(dir.path(), clock).load<Dives>("divelog.json");
        ASSERT_TRUE(again.has_value());
        EXPECT_FALSE((*again)[0].depthM.has_value());
    }
    {
        // The same rule for a file that holds one object instead of a list, made here from the
        // first element of the stored list.
        auto [store, dive] = loaded<Dive>("current.json", json::parse(storedDive)[0].dump());
        dive.depthM.reset();
        store->save(dive, "current.json");
        const auto written = readJson(at("current.json"));
        EXPECT_FALSE(written.contains("depthM"));
        EXPECT_EQ(written["future"], json::parse(R"({"x":1})"));
    }
}

// `D1` on disk and `d1` in memory are one record: `future` is carried over, and the new spelling
// of the id is the one written.
TEST_F(StoreRetention, IdsMatchWhateverTheirLetterCase) {
    auto [store, dives] = loaded<Dives>("divelog.json", storedDive);
    dives[0].id = "d1";
    store->save(dives, "divelog.json");
    const auto written = readJson(at("divelog.json"));
    EXPECT_EQ(written[0]["id"], "d1");
    EXPECT_EQ(written[0]["future"], json::parse(R"({"x":1})"));
}

TEST_F(StoreRetention, AddedRecordsAreWrittenAsEncodedAndRemovedOnesStayRemoved) {
    auto [store, dives] = loaded<Dives>(
        "divelog.json", R"([{"id":"a","site":"s","u":1},{"id":"b","site":"s","u":2}])");
    // Removing `a` moves `b` from index 1 to 0. It must still get its own `u` of 2, so stored
    // elements cannot be matched by position.
    dives.erase(dives.begin());
    dives.push_back(Dive{"c", "new", std::nullopt, std::nullopt, {}});
    store->save(dives, "divelog.json");
    // `b` has no `tanks` key because it went back as stored; `c` has an empty one because it was
    // encoded.
    EXPECT_EQ(readJson(at("divelog.json")),
              json::parse(R"([{"id":"b","site":"s","u":2},{"id":"c","site":"new","tanks":[]}])"));
}

TEST_F(StoreRetention, HeldElementsFollowTheRecordsAndKeepAnEmptyListFromBeingEmpty) {
    auto [store, dives] = loaded<Dives>(
        "divelog.json", R"([{"id":"x"},{"id":"a","site":"s"},{"no":"id"},{"id":"b"}])");
    // Three of the four stored elements lack `site` and are held, so only `a` reaches the caller.
    ASSERT_EQ(dives.size(), 1u);
    // Takes the id of a held element. The typed record replaces that element; writing both would
    // leave two entries with id `b`.
    dives.push_back(Dive{"b", "now readable", std::nullopt, std::nullopt, {}});
    store->save(dives, "divelog.json");
    EXPECT_EQ(readJson(at("divelog.json")),
              json::parse(R"([{"id":"a","site":"s"},{"id":"b","site":"now readable","tanks":[]},)"
                          R"({"id":"x"},{"no":"id"}])"));
    // With no records left, the two remaining held elements are still written, so the file does
    // not become `[]`. A before-empty copy would be named with the current clock value, and none
    // may exist.
    store->save(Dives{}, "divelog.json");
    EXPECT_EQ(readJson(at("divelog.json")), json::parse(R"([{"id":"x"},{"no":"id"}])"));
    EXPECT_FALSE(
        fs::exists(at("safety-copies/divelog.json.before-empty-" + std::to_string(clock.ms()))))
        << "the list written was not empty";
}

// A single record has no list to be looked up in, so the id alone decides whether the new value
// continues the stored one. Two absent ids count as the same record; an id on one side only does
// not.
TEST_F(StoreRetention, SingleRecordCarriesUnknownMembersOnlyForTheSameRecord) {
    struct Case {
        std::string_view name;
        std::string_view stored;
        std::string_view newId;
        bool carried;
    } cases[] = {
        {"same id", R"({"id":"P","site":"s","future":1})", "p", true},
        {"other id", R"({"id":"Q","site":"s","future":1})", "p", false},
        {"no id on either side", R"({"site":"s","future":1})", "", true},
        {"id only on the stored side", R"({"id":"P","site":"s","future":1})", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto [store, dive] = loaded<Dive>("current.json", c.stored);
        dive.id = c.newId;
        // Makes the record differ in the case without ids, where it would otherwise be unchanged
        // and go back whole, proving nothing about carrying.
        dive.site = "t";
        store->save(dive, "current.json");
        EXPECT_EQ(readJson(at("current.json")).contains("future"), c.carried);
    }
}

// Unknown members sit in the record, in the nested strap and in both tanks, so that carrying
// through objects and through arrays with ids is exercised.
constexpr std::string_view storedCurrent =
    R"({"id":"D1","site":"Blue","depthM":30,"future":true,)"
    R"("gear":{"mask":"m","strap":{"color":"red","pad":"neo"}},)"
    R"("tanks":[{"id":"T1","litres":12,"valve":"din"},{"id":"T2","litres":7,"valve":"yoke"}]})";

TEST_F(StoreRetention, RecordSavedIntoAnotherFileKeepsUnknownMembersAtEveryDepth) {
    auto [store, dive] = loaded<Dive>("current.json", storedCurrent);
    dive.site = "Red";
    dive.depthM.reset();
    // T3 takes the index that T2 had. It must not inherit the `yoke` valve, which it would if
    // array elements were matched by position instead of by id.
    dive.tanks.erase(dive.tanks.begin() + 1);
    dive.tanks.push_back({"T3", 3});
    // The third argument names the file whose stored record lends its unknown members. Here they
    // are kept at depth: `pad` and the valve of T1 survive, while the cleared `depthM` and the
    // removed T2 stay away.
    store->save(dive, "draft.json", "current.json");
    EXPECT_EQ(readJson(at("draft.json")),
              json::parse(R"({"id":"D1","site":"Red","future":true,)"
                          R"("gear":{"mask":"m","strap":{"color":"red","pad":"neo"}},)"
                          R"("tanks":[{"id":"T1","litres":12.0,"valve":"din"},)"
                          R"({"id":"T3","litres":3.0}]})"));
    // Unchanged, the stored record goes over whole.
    auto [again, same] = loaded<Dive>("current.json", storedCurrent);
    again->save(same, "draft2.json", "current.json");
    EXPECT_EQ(readJson(at("draft2.json")), json::parse(storedCurrent));
}

TEST_F(StoreRetention, DeepCarryingFailsOnDuplicateStoredIds) {
    // `T1` and `t1` are the same id once letter case is ignored, so it cannot be decided which
    // stored tank the edited one continues.
    auto [store, dive] = loaded<Dive>(
        "current.json",
        R"({"id":"D1","site":"s","tanks":[{"id":"T1","litres":1},{"id":"t1","litres":2}]})");
    dive.tanks[0].litres = 5; // a changed array is carried element by element
    try {
        store->save(dive, "draft.json", "current.json");
        FAIL() << "duplicate ids were carried";
    } catch (const FileStoreError& error) {
        EXPECT_EQ(error.kind(), FileStoreError::Kind::readCorruptFile);
    }
    // The error has to come before anything is written; otherwise a draft with members lost or
    // mixed up would remain.
    EXPECT_FALSE(fs::exists(at("draft.json")));
}

// One lender holds a record with another id, the other holds a list. Neither contains record D1,
// so `future` must not leak into the draft.
TEST_F(StoreRetention, AnotherFileWithoutTheSameRecordLendsNothing) {
    for (const std::string_view lender : {R"({"id":"OTHER","site":"s","future":1})", "[]"}) {
        SCOPED_TRACE(lender);
        fs::remove(at("draft.json"));
        writeText(at("current.json"), lender);
        auto [store, dive] = loaded<Dive>("draft.json", R"({"id":"D1","site":"s","own":2})");
        // The lender is loaded by the same store, as the type its text calls for. The store then
        // knows that file, and the refusal to lend comes from the mismatch.
        const bool loadedLender = lender.front() == '{'
                                      ? store->load<Dive>("current.json").has_value()
                                      : store->load<Dives>("current.json").has_value();
        EXPECT_TRUE(loadedLender);
        dive.site = "t";
        store->save(dive, "draft.json", "current.json");
        const auto written = readJson(at("draft.json"));
        EXPECT_FALSE(written.contains("future"));
        EXPECT_EQ(written["own"], 2) << "the file's own rule still applies";
    }
}

TEST_F(StoreRetention, PlanRecordsKeepMembersOfNewerBuilds) {
    const auto plan = PlanInput::sampleTech();
    // Uses the real plan codec in its store form rather than the small test type, then adds a
    // member which that codec did not write.
    json stored = json::array({toJson(plan, DateCoding::store)});
    stored[0]["newerBuildField"] = json{{"kept", true}};
    writeText(at("plans.json"), stored.dump());

    JSONFileStore store(dir.path(), clock);
    auto plans = store.load<std::vector<PlanInput>>("plans.json");
    ASSERT_TRUE(plans.has_value());
    ASSERT_EQ(plans->size(), 1u);
    (*plans)[0].name = "Renamed";
    store.save(*plans, "plans.json");
    const auto written = readJson(at("plans.json"));
    EXPECT_EQ(written[0]["name"], "Renamed");
    EXPECT_EQ(written[0]["newerBuildField"], json::parse(R"({"kept":true})"));
}

TEST_F(StoreRetention, LongListsKeepOrderHeldElementsAndUnknownMembersAcrossBatches) {
    // Long enough to be read in several batches, on several threads: held elements and
    // unknown members fall on both sides of every batch boundary.
    json stored = json::array();
    for (int i = 0; i < 1300; ++i) {
        json element = {{"id", "d" + std::to_string(i)},
                        {"site", "s" + std::to_string(i)},
                        {"tanks", json::array()}};
        // Elements 0, 77, 154 and so on meet both conditions: they carry `future` and are also
        // held, so held elements must keep their unknown members as well.
        if (i % 7 == 0) {
            element["future"] = i;
        }
        if (i % 11 == 0) {
            element.erase("site"); // does not decode: held
        }
        stored.push_back(std::move(element));
    }
    auto [store, dives] = loaded<Dives>("divelog.json", stored.dump());
    std::vector<std::string> sites;
    for (const auto& element : stored) {
        if (element.contains("site")) {
            sites.push_back(element["site"]);
        }
    }
    // 119 of the 1300 elements lose their `site` (0, 11, up to 1298), which leaves 1181 to decode.
    // The loop below indexes both lists, so the sizes must agree first.
    ASSERT_EQ(dives.size(), sites.size());
    for (std::size_t i = 0; i < sites.size(); ++i) {
        ASSERT_EQ(dives[i].site, sites[i]) << i;
    }

    // Changed records at the ends of batches keep their unknown members.
    for (auto& dive : dives) {
        // 511 (73 × 7) and 1260 (180 × 7) have a `future` to keep and 512 has none, so a member
        // shifted by one record would show.
        if (dive.site == "s511" || dive.site == "s512" || dive.site == "s1023" ||
            dive.site == "s1260") {
            dive.site += "!";
        }
    }
    store->save(dives, "divelog.json");
    const auto written = readJson(at("divelog.json"));
    // Builds the result by the store's ordering rule: decoded records in stored order, then held
    // elements in stored order. Element 0 has no `site` and therefore ends up behind the 1181
    // records.
    json expected = json::array();
    json held = json::array();
    // Iterates over copies, so moving an element out or renaming its site leaves `stored` intact.
    for (auto element : stored) {
        if (!element.contains("site")) {
            held.push_back(std::move(element));
            continue;
        }
        const std::string site = element["site"];
        if (site == "s511" || site == "s512" || site == "s1023" || site == "s1260") {
            element["site"] = site + "!";
        }
        expected.push_back(std::move(element));
    }
    for (auto& element : held) {
        expected.push_back(std::move(element));
    }
    EXPECT_EQ(written, expected);
}

} // namespace
} // namespace ostrakel::tests
