// Loading through the JSON file store: tolerant reads, last-good restores, damaged copies kept
// aside, held elements, marks, issue texts, private files and stale temporary files.
#include "ostrakel/store/json_file_store.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/text/i18n.hpp"

#include "../../support/scoped_globals.hpp"
#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ostrakel::tests::json_file_store_load_test_cpp {
namespace {

using List = std::vector<JsonRecord>;

// Adds English texts to the folder, clock and path helpers of StoreTest. In these tests at() names
// a file directly in the data folder and copy() one in its safety-copies folder.
class StoreLoad : public StoreTest {
protected:
    // Expected issue texts are built with I18n::text while a test runs, so the language must stay
    // the same from the load to the comparison.
    ScopedLanguage english{"en"};
};

// A list that is really empty comes back as an optional with a value. An optional without one
// means that nothing could be loaded, and callers must be able to tell the two apart.
TEST_F(StoreLoad, EmptyArrayIsAnEmptyListWithoutIssues) {
    writeText(at("divelog.json"), "[]");
    JSONFileStore s(dir.path(), clock);
    const auto list = s.load<List>("divelog.json");
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->empty());
    EXPECT_TRUE(s.issues().empty());
    EXPECT_TRUE(s.loadedCompletely("divelog.json"));
    EXPECT_FALSE(s.deletionUncertain("divelog.json"));
}

// Of the three elements only the first decodes: 42 is no object and the last has no id. The other
// two are held in file order, which is why held[0] is the number.
TEST_F(StoreLoad, UndecodableElementsAreHeldAndTheRestReturned) {
    writeText(at("divelog.json"), R"([{"id":"A1","depth":30},42,{"name":"no id"}])");
    JSONFileStore s(dir.path(), clock);
    const auto list = s.load<List>("divelog.json");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].id(), "A1");
    const auto held = s.heldRecords("divelog.json");
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0], "42");
    // Compared as parsed JSON, so the spacing and member order of the held text do not matter.
    EXPECT_EQ(nlohmann::json::parse(held[1]), nlohmann::json::parse(R"({"name":"no id"})"));
    EXPECT_FALSE(s.loadedCompletely("divelog.json"));
    EXPECT_EQ(s.incomplete(), JSONFileStore::NameSet{"divelog.json"});
    ASSERT_EQ(s.issues().size(), 1u);
    EXPECT_EQ(s.issues()[0], I18n::text(StoreText::held, "divelog.json", 2));
    // The file itself is untouched.
    EXPECT_EQ(readText(at("divelog.json")), R"([{"id":"A1","depth":30},42,{"name":"no id"}])");
}

TEST_F(StoreLoad, ElementsFailingValidationAreHeld) {
    writeText(at("divesites.json"), R"([{"id":"a","ok":true},{"id":"b","ok":false}])");
    JSONFileStore s(dir.path(), clock);
    // The second argument is the fallback, the third the validation. The lambda dereferences "ok"
    // without a check, so every element written above needs a boolean member of that name. Element
    // "b" decodes but is refused, and ends up held just like one that does not decode.
    const auto list = s.load<List>("divesites.json", std::nullopt, [](const JsonRecord& r) {
        return *r.value().find("ok")->asBool();
    });
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(s.heldRecordIDs("divesites.json"), std::set<std::string>{"b"});
}

// Each case runs twice on the same damaged file: first without a last good copy, where the load
// gives nothing, then with one, where the load gives its content. In both rounds the damaged file
// itself stays where it is.
TEST_F(StoreLoad, DamagedFilesAreCopiedAsideAndRestoredFromTheLastGoodCopy) {
    struct Case {
        std::string_view name;
        std::string content;
        // Chooses whether the file is loaded as a list or as a single record, and with it the
        // shape of the last good copy written for the second round.
        bool list;
    } cases[] = {
        {"object instead of a list", "{}", true},
        {"null list", "null", true},
        {"bare number list", "42", true},
        {"not JSON", "[{\"id\":\"a\"", true},
        {"empty file", "", true},
        {"too deep", std::string(129, '[') + std::string(129, ']'), true},
        {"null record", "null", false},
        {"bare number record", "7", false},
        {"list instead of a record", "[{}]", false},
        {"record failing validation", R"({"ok":false})", false},
    };
    // For single records the validation refuses any record that has an "ok" member, whatever its
    // value. So {"ok":false} counts as damaged, while the last good copy {"name":"x"} passes.
    const auto load = [](JSONFileStore& s, bool list) {
        if (list) {
            return s.load<List>("rec.json").has_value();
        }
        return s
            .load<JsonObjectRecord>(
                "rec.json", std::nullopt,
                [](const JsonObjectRecord& r) { return r.value.find("ok") == nullptr; })
            .has_value();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, because a last good copy left by the case before
        // would turn the first load into a restore.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        writeText(at("rec.json"), c.content);
        // Worked out once for both rounds: the second round must still name the copy made in the
        // first.
        const std::string aside = stampName("rec.json.unreadable-", clock.ms());
        {
            JSONFileStore s(dir.path(), clock);
            EXPECT_FALSE(load(s, c.list));
            EXPECT_EQ(readText(copy(aside)), c.content);
            EXPECT_EQ(readText(at("rec.json")), c.content) << "the damaged file stays in place";
            ASSERT_EQ(s.issues().size(), 1u);
            EXPECT_EQ(s.issues()[0],
                      I18n::text(StoreText::unreadable, "rec.json", "safety-copies/" + aside));
            EXPECT_FALSE(s.loadedCompletely("rec.json"));
        }
        // Written only after the first store is gone, so that the first round really had nothing
        // to restore from.
        writeText(copy("rec.json.lastgood"), c.list ? R"([{"id":"x"}])" : R"({"name":"x"})");
        {
            // A new store remembers nothing of the first round, so it can recognise the damage as
            // already copied only by what lies on disk.
            JSONFileStore s(dir.path(), clock);
            EXPECT_TRUE(load(s, c.list));
            ASSERT_EQ(s.issues().size(), 1u);
            // The same damage seen again is not copied again: the issue names the first copy.
            EXPECT_EQ(s.issues()[0],
                      I18n::text(StoreText::restored, "rec.json", "safety-copies/" + aside));
            EXPECT_FALSE(fs::exists(copy(aside + "-2")));
            EXPECT_EQ(readText(at("rec.json")), c.content) << "replaced only by the next save";
        }
        // "rec.json" is no synced list: damage never marks it.
        EXPECT_FALSE(fs::exists(at("storage-meta.json")));
    }
}

// The empty list given as fallback is not handed back as the result: the caller still gets an
// optional without a value and can see that there was no file.
TEST_F(StoreLoad, MissingFileWithoutCopyIsAbsentAndLeavesNoTrace) {
    JSONFileStore s(dir.path(), clock);
    EXPECT_FALSE(s.load<List>("plans.json", List{}).has_value());
    EXPECT_TRUE(s.issues().empty());
    EXPECT_FALSE(s.deletionUncertain("plans.json"));
    EXPECT_FALSE(fs::exists(at("storage-meta.json")));
    // The fallback is not remembered: saving it writes the file.
    s.save(List{}, "plans.json");
    EXPECT_EQ(readText(at("plans.json")), "[]");
}

// Unlike a damaged file, which stays until the next save, a missing one is written back from its
// last good copy during the load. No issue is reported, but the list is marked, since records
// saved after that copy may be lost.
TEST_F(StoreLoad, MissingFileComesBackFromItsLastGoodCopyAndIsMarked) {
    fs::create_directories(copy(""));
    writeText(copy("plans.json.lastgood"), R"([{"id":"P1"}])");
    JSONFileStore s(dir.path(), clock);
    const auto list = s.load<List>("plans.json");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, records(R"([{"id":"P1"}])"));
    EXPECT_EQ(readText(at("plans.json")), R"([{"id":"P1"}])");
    EXPECT_TRUE(s.issues().empty());
    EXPECT_TRUE(s.deletionUncertain("plans.json"));
    // The mark is also written to the metadata file, so it outlasts this store object.
    EXPECT_EQ(readJson(at("storage-meta.json"))["deletionUncertainFiles"],
              nlohmann::json::array({"plans.json"}));
}

TEST_F(StoreLoad, DamageMarksEverySyncedListAndNothingElse) {
    // Any synced list that lost records must keep sync from pushing their deletion.
    for (const std::string_view name : {"plans.json", "divelog.json", "caveprofiles.json",
                                        "trips.json", "rec.json", "current.json"}) {
        SCOPED_TRACE(name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        writeText(at(name), "{broken");
        JSONFileStore s(dir.path(), clock);
        EXPECT_FALSE(s.load<List>(name).has_value());
        // The expectation comes from the store's own set of synced lists, so the test stays right
        // when that set changes. For a name outside the set not even the metadata file may appear.
        const bool synced = JSONFileStore::dataFolderSyncedLists().contains(name);
        EXPECT_EQ(s.deletionUncertain(name), synced);
        EXPECT_EQ(fs::exists(at("storage-meta.json")), synced);
    }
}

// One store meets two different damaged contents under the same clock time, so both copies would
// get the same name. The second gets "-2" instead of replacing the first, and each has its own
// issue. Only identical content is spared a second copy.
TEST_F(StoreLoad, SecondDamagedCopyInTheSameMillisecondGetsASuffix) {
    writeText(at("plans.json"), "garbage");
    JSONFileStore s(dir.path(), clock);
    EXPECT_FALSE(s.load<List>("plans.json").has_value());
    writeText(at("plans.json"), "other garbage");
    EXPECT_FALSE(s.load<List>("plans.json").has_value());
    const std::string first = stampName("plans.json.unreadable-", clock.ms());
    EXPECT_EQ(readText(copy(first)), "garbage");
    EXPECT_EQ(readText(copy(first + "-2")), "other garbage");
    EXPECT_EQ(s.issues().size(), 2u);
}

// Once the metadata cannot be read, nobody can tell which lists were marked, so every synced list
// is marked anew. That includes divelog.json, which is never loaded here.
TEST_F(StoreLoad, UnusableMetadataIsMovedAsideAndMarksEveryList) {
    writeText(at("storage-meta.json"), "not json");
    writeText(at("plans.json"), "[1");
    JSONFileStore s(dir.path(), clock);
    EXPECT_FALSE(s.load<List>("plans.json").has_value());
    EXPECT_EQ(readText(copy(stampName("storage-meta.json.unreadable-", clock.ms()))), "not json");
    const auto marked = readJson(at("storage-meta.json"))["deletionUncertainFiles"];
    const auto& lists = JSONFileStore::dataFolderSyncedLists();
    // JSON arrays compare in order, so the marked names must be written in the iteration order of
    // the set.
    EXPECT_EQ(marked, nlohmann::json(std::vector<std::string>(lists.begin(), lists.end())));
    EXPECT_TRUE(s.deletionUncertain("divelog.json"));
}

TEST_F(StoreLoad, FileThatCannotBeReadIsBlockedNotCopied) {
    // A folder stands for any name that exists but cannot be read as a file (no permission,
    // a device, a link); it fails the same way for every user, root included.
    fs::create_directories(at("plans.json"));
    // The target does not exist. A check that follows links would take the name for a missing
    // file, and a later save could then replace the link.
    fs::create_symlink("elsewhere.json", at("divelog.json"));
    for (const std::string_view name : {"plans.json", "divelog.json"}) {
        SCOPED_TRACE(name);
        JSONFileStore s(dir.path(), clock);
        EXPECT_FALSE(s.load<List>(name).has_value());
        ASSERT_EQ(s.issues().size(), 1u);
        EXPECT_NE(s.issues()[0].find(name), std::string::npos);
        EXPECT_FALSE(s.loadedCompletely(name));
        EXPECT_TRUE(s.deletionUncertain(name));
        // There are no bytes to copy when the file cannot be read, so no copy may turn up anywhere
        // in the folder.
        for (const auto& entry : listing(dir.path())) {
            EXPECT_EQ(entry.find(".unreadable-"), std::string::npos) << entry;
        }
        // The content is unknown and not kept anywhere else, so the save must throw rather than
        // replace it. ADD_FAILURE only records the failure and throws nothing, so the handler
        // below does not hide it.
        try {
            s.save(List{}, name);
            ADD_FAILURE() << "a blocked file was written";
        } catch (const FileStoreError& error) {
            EXPECT_EQ(error.kind(), FileStoreError::Kind::writeNoPermission);
            EXPECT_EQ(error.localizedDescription(), I18n::text(FileStoreText::blocked, name));
        }
    }
    // Checked after both rounds: neither the loads nor the refused saves may have put a plain file
    // in place of the folder or the link.
    EXPECT_TRUE(fs::is_directory(at("plans.json")));
    EXPECT_TRUE(fs::is_symlink(at("divelog.json")));
}

// Both ids have the same matchId, yet the load neither merges nor holds them. Whoever looks
// records up by matchId must expect more than one hit.
TEST_F(StoreLoad, IdsDifferingInCaseAreBothReturned) {
    writeText(at("divelog.json"), R"([{"id":"AbC","n":1},{"id":"abc","n":2}])");
    JSONFileStore s(dir.path(), clock);
    const auto list = s.load<List>("divelog.json");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].matchId(), (*list)[1].matchId());
    EXPECT_TRUE(s.loadedCompletely("divelog.json"));
}

TEST_F(StoreLoad, SingleRecordFilesLoadTheirObject) {
    writeText(at("profile.json"), R"({"name":"Ann","extra":{"a":1}})");
    JSONFileStore s(dir.path(), clock);
    const auto profile = s.load<JsonObjectRecord>("profile.json");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(*profile->value.find("name")->asString(), "Ann");
    EXPECT_TRUE(s.issues().empty());
}

TEST_F(StoreLoad, FolderAndFilesArePrivate) {
    const fs::path folder = dir.path() / "new" / "data";
    JSONFileStore s(folder, clock);
    // The constructor alone creates the folder together with its missing parent "new", before
    // anything is saved.
    EXPECT_EQ(permissions(folder), 0700u);
    s.save(records(R"([{"id":"a"}])"), "profile-like.json");
    // The second save has other content than the first, so that a last good copy exists when its
    // permissions are checked below.
    s.save(records(R"([{"id":"b"}])"), "profile-like.json");
    s.writeMeta("test 1");
    EXPECT_EQ(permissions(folder / "profile-like.json"), 0600u);
    EXPECT_EQ(permissions(folder / "safety-copies"), 0700u);
    EXPECT_EQ(permissions(folder / "safety-copies" / "profile-like.json.lastgood"), 0600u);
    EXPECT_EQ(permissions(folder / "storage-meta.json"), 0600u);
}

// A plain file stands where the parent folder should be, so creating the data folder fails for
// root as well. The constructor reports this as an issue instead of throwing; only a save throws.
TEST_F(StoreLoad, FolderThatCannotBeCreatedIsAnIssue) {
    writeText(at("file"), "x");
    JSONFileStore s(at("file") / "data", clock);
    ASSERT_EQ(s.issues().size(), 1u);
    // rfind with position 0 is a test for "starts with". Only the first 20 characters are
    // compared, with an empty argument filled in, so the path need not be known. This works as
    // long as the argument comes later in the text than that.
    EXPECT_EQ(s.issues()[0].rfind(I18n::text(StoreText::folder, "").substr(0, 20), 0), 0u)
        << s.issues()[0];
    EXPECT_FALSE(s.load<List>("plans.json").has_value());
    EXPECT_THROW(s.save(List{}, "plans.json"), FileStoreError);
}

TEST_F(StoreLoad, TemporaryFilesOfInterruptedWritesAreRemoved) {
    fs::create_directories(copy(""));
    writeText(at("plans.json"), "[]");
    // Names that the load of plans.json must clear away: a leading dot, the name of the file or of
    // one of its safety copies, then ".tmp-" and six letters or digits.
    const std::vector<std::string> stale = {".plans.json.tmp-a1B2c3",
                                            "safety-copies/.plans.json.lastgood.tmp-zz9ZZ9",
                                            "safety-copies/.plans.json.before-empty-5.tmp-000000"};
    // Each of these misses one condition: the first belongs to a file that is not loaded here, the
    // second has no leading dot, the third has only three characters at the end, the fourth has no
    // dot and belongs to no file loaded here, and the last is locked.
    const std::vector<std::string> kept = {".divelog.json.tmp-a1B2c3", "plans.json.tmp-a1B2c3",
                                           ".plans.json.tmp-abc", "safety-copies/x.tmp-123456",
                                           ".plans.json.tmp-busy00"};
    for (const auto& name : stale) {
        writeText(dir.path() / name, "[");
    }
    for (const auto& name : kept) {
        writeText(dir.path() / name, "[");
    }
    // A write still at work holds a lock on its temporary file.
    const int busy = ::open((dir.path() / ".plans.json.tmp-busy00").c_str(), O_RDONLY);
    ASSERT_GE(busy, 0);
    // flock locks belong to the open file description, so this one also conflicts with a
    // descriptor that the store opens in the same process. It has to be held until the load is
    // over.
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    JSONFileStore s(dir.path(), clock);
    EXPECT_TRUE(s.load<List>("plans.json").has_value());
    ::close(busy);
    for (const auto& name : stale) {
        EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
    }
    for (const auto& name : kept) {
        EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
    }
}

TEST_F(StoreLoad, TruncatedListWithoutGoodCopyGivesTheWholeRecordsBeforeTheDamage) {
    // Two whole records and a third cut off before its closing brace. The member "later" stands
    // for one this program does not know, and must survive the salvage.
    const std::string whole = R"([{"id":"a","n":1},{"id":"b","n":2,"later":{"x":1}},{"id":"c")";
    const struct Case {
        const char* name;
        std::string content;
        // How many records the load must give back. Reading stops at the damage: in the case with
        // junk inside the list the record "c" behind it is whole, but the count is still 2.
        std::size_t records;
    } cases[] = {
        {"cut inside a record", whole, 2},
        {"cut after a comma", R"([{"id":"a","n":1},{"id":"b","n":2,"later":{"x":1}},)", 2},
        {"junk inside the list",
         R"([{"id":"a","n":1},{"id":"b","n":2,"later":{"x":1}},#junk#,{"id":"c"}])", 2},
        {"junk after the list", R"([{"id":"a","n":1},{"id":"b","n":2,"later":{"x":1}}] more)", 2},
        {"a record that is no JSON",
         R"([{"id":"a","n":1},{"id":"b","n":2,"later":{"x":1}},{"id":tru}])", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        writeText(at("divelog.json"), c.content);
        const std::string aside = stampName("divelog.json.unreadable-", clock.ms());
        JSONFileStore s(dir.path(), clock);
        const auto list = s.load<List>("divelog.json");
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->size(), c.records);
        EXPECT_EQ((*list)[0].matchId(), "a");
        EXPECT_EQ((*list)[1].matchId(), "b");
        EXPECT_EQ(readText(copy(aside)), c.content);
        ASSERT_FALSE(s.issues().empty());
        // The issue text and the load report must agree on the number of records and on the name
        // of the copy.
        EXPECT_EQ(s.issues()[0], I18n::text(StoreText::salvaged, "divelog.json", c.records,
                                            "safety-copies/" + aside));
        EXPECT_EQ(s.lastLoad("divelog.json"),
                  (JSONFileStore::LoadReport{JSONFileStore::LoadOutcome::salvaged,
                                             "safety-copies/" + aside, c.records}));
        EXPECT_FALSE(s.loadedCompletely("divelog.json"));
        EXPECT_TRUE(s.deletionUncertain("divelog.json"));

        // What was recovered, saved as it is, does not replace the damaged file; nor does
        // an emptied list.
        s.save(*list, "divelog.json");
        // The save returns without an exception although it writes nothing, so a caller cannot
        // tell from it that the file was left alone.
        s.save(List{}, "divelog.json");
        EXPECT_EQ(readText(at("divelog.json")), c.content);
        // A real change of the records is the user's word: the file is written, unknown
        // members kept, and the damaged content stays in its copy.
        auto changed = *list;
        // Two recovered records and a new one make three, so this is no longer the salvaged list
        // and the save goes through.
        changed.push_back(record(R"({"id":"new"})"));
        s.save(changed, "divelog.json");
        EXPECT_EQ(readJson(at("divelog.json")),
                  nlohmann::json::parse(
                      R"([{"id":"a","n":1},{"id":"b","n":2,"later":{"x":1}},{"id":"new"}])"));
        EXPECT_EQ(readText(copy(aside)), c.content);
    }
}

TEST_F(StoreLoad, SalvageKeepsHeldRecordsAndUnknownMembers) {
    // A plan list cut in its third plan: the first decodes, the second is held, both stay.
    auto plans = std::vector<PlanInput>{PlanInput::sampleTech(), PlanInput::sampleCCR()};
    JSONFileStore(dir.path(), clock).save(plans, "plans.json");
    auto text = readJson(at("plans.json"));
    text[0]["futureField"] = "kept";
    // Without "levels" the plan no longer decodes, but it keeps its id, by which the held record
    // is found below.
    text[1].erase("levels");
    std::string bytes = text.dump();
    // Removing the closing bracket and adding the start of a third plan turns [p0,p1] into
    // [p0,p1,{"id":"cut, a list that breaks off inside its last element.
    bytes.pop_back();
    bytes += R"(,{"id":"cut)";
    // The save above may have left safety copies. With a last good copy at hand the load could
    // restore it instead of salvaging.
    fs::remove_all(copy(""));
    writeText(at("plans.json"), bytes);
    JSONFileStore s(dir.path(), clock);
    const auto loaded = s.load<std::vector<PlanInput>>("plans.json");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, std::vector<PlanInput>{plans[0]});
    EXPECT_EQ(s.heldRecordIDs("plans.json"), std::set<std::string>{plans[1].id.lowercaseText()});
    // The salvage is reported first and the held plan second, so the held text is at index 1.
    ASSERT_EQ(s.issues().size(), 2u);
    EXPECT_EQ(s.issues()[1], I18n::text(StoreText::held, "plans.json", 1));
    // The stand-in the caller made of it (here: the same plans) writes nothing...
    s.standIn("plans.json", *loaded);
    s.save(*loaded, "plans.json");
    EXPECT_EQ(readText(at("plans.json")), bytes);
    // ...a changed plan writes the whole list, with the unknown member and the held plan.
    auto renamed = *loaded;
    renamed[0].name = "Renamed";
    s.save(renamed, "plans.json");
    const auto written = readJson(at("plans.json"));
    // The renamed plan and the held one. The plan that was cut off is not written; it remains only
    // in the copy of the damaged file.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["futureField"], "kept");
    EXPECT_EQ(written[0]["name"], "Renamed");
    // The held plan goes back as it was found, still without "levels".
    EXPECT_EQ(written[1], text[1]);
}

TEST_F(StoreLoad, NothingBeforeTheDamageIsNothingToSalvage) {
    // The first three break before any record is complete. The last is damaged only by its shape:
    // an object where a list belongs is not taken as a list of one.
    for (const std::string content : {"[{\"id\":\"a\"", "[", "[junk]", "{\"id\":\"a\"}"}) {
        SCOPED_TRACE(content);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        writeText(at("divelog.json"), content);
        JSONFileStore s(dir.path(), clock);
        EXPECT_FALSE(s.load<List>("divelog.json").has_value());
        EXPECT_EQ(s.lastLoad("divelog.json")->outcome, JSONFileStore::LoadOutcome::unloadable);
    }
}

TEST_F(StoreLoad, StandInOfAnUnusableSingleRecordIsNotWrittenOverIt) {
    writeText(at("current.json"), "{\"id\":");
    JSONFileStore s(dir.path(), clock);
    EXPECT_FALSE(s.load<JsonObjectRecord>("current.json").has_value());
    // The caller opens its sample instead and adjusts it before anything is saved.
    JsonObjectRecord sample{record(R"({"id":"sample","gas":1})").value()};
    // From here on saves are compared with this value: gas 1 equals it and is dropped without an
    // exception, gas 2 differs and replaces the damaged file.
    s.standIn("current.json", sample);
    s.save(sample, "current.json");
    EXPECT_EQ(readText(at("current.json")), "{\"id\":");
    sample = JsonObjectRecord{record(R"({"id":"sample","gas":2})").value()};
    s.save(sample, "current.json");
    EXPECT_EQ(readJson(at("current.json")), nlohmann::json::parse(R"({"id":"sample","gas":2})"));
    // A good file takes no stand-in: every save writes.
    s.standIn("current.json", JsonObjectRecord{record(R"({"id":"x"})").value()});
    s.save(JsonObjectRecord{record(R"({"id":"x"})").value()}, "current.json");
    EXPECT_EQ(readJson(at("current.json")), nlohmann::json::parse(R"({"id":"x"})"));
}

TEST_F(StoreLoad, ReadOnlyStoreReadsEverythingAndWritesNothing) {
    fs::create_directories(copy(""));
    writeText(at("divelog.json"), R"([{"id":"a"},{"id":"b"},{"id":)");
    writeText(at("rec.json"), "junk");
    writeText(copy("rec.json.lastgood"), R"({"name":"good"})");
    writeText(copy("plans.json.lastgood"), R"([{"id":"P1"}])");
    writeText(at("profile.json"), R"({"name":"Ann"})");
    writeText(at(".plans.json.tmp-a1B2c3"), "[");
    // Taken once every file is in place, including a stale temporary file that a writing store
    // would remove when it loads plans.json.
    const auto before = listing(dir.path());
    {
        JSONFileStore s(dir.path(), clock, JSONFileStore::dataFolderSyncedLists(),
                        JSONFileStore::Access::readOnly);
        EXPECT_TRUE(s.readOnly());
        EXPECT_EQ(s.load<List>("divelog.json")->size(), 2u);
        EXPECT_EQ(*s.load<JsonObjectRecord>("rec.json")->value.find("name")->asString(), "good");
        // plans.json is missing and comes from its last good copy, but is not written back. The
        // mark checked below exists only in this store object.
        EXPECT_EQ(s.load<List>("plans.json")->size(), 1u);
        EXPECT_TRUE(s.load<JsonObjectRecord>("profile.json").has_value());
        EXPECT_TRUE(s.deletionUncertain("plans.json"));
        // The damaged files are named as they stand: nothing was copied.
        ASSERT_EQ(s.issues().size(), 2u);
        EXPECT_EQ(s.issues()[0],
                  I18n::text(StoreText::salvaged, "divelog.json", 2, "divelog.json"));
        EXPECT_EQ(s.issues()[1], I18n::text(StoreText::restored, "rec.json", "rec.json"));
        // One file that loaded well, one that was restored and one never loaded: the refusal does
        // not depend on the state of the file.
        for (const std::string_view file : {"profile.json", "plans.json", "new.json"}) {
            try {
                s.save(List{}, file);
                ADD_FAILURE() << file << " was written";
            } catch (const FileStoreError& error) {
                EXPECT_EQ(error.kind(), FileStoreError::Kind::noAccess);
            }
        }
        EXPECT_THROW(s.writeMeta("test"), FileStoreError);
    }
    // The same names as before mean no copy, no metadata, no restored plans.json and no temporary
    // file removed. The listing compares names, not contents.
    EXPECT_EQ(listing(dir.path()), before);
}

TEST_F(StoreLoad, PlansLoadThroughThePlanRecordCodec) {
    const auto plans = std::vector<PlanInput>{PlanInput::sampleTech(), PlanInput::sampleCCR()};
    JSONFileStore(dir.path(), clock).save(plans, "plans.json");
    // A second store, so the plans must come from the file and not from anything the first one
    // remembers.
    JSONFileStore s(dir.path(), clock);
    const auto loaded = s.load<std::vector<PlanInput>>("plans.json");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, plans);
    // A plan missing a required key is held, the others load.
    auto text = readJson(at("plans.json"));
    // One plan that does not decode leaves the file usable: the load gives the other plan and does
    // not fall back to an older copy.
    text[0].erase("levels");
    writeText(at("plans.json"), text.dump());
    JSONFileStore again(dir.path(), clock);
    const auto partial = again.load<std::vector<PlanInput>>("plans.json");
    ASSERT_TRUE(partial.has_value());
    EXPECT_EQ(*partial, std::vector<PlanInput>{plans[1]});
    EXPECT_EQ(again.heldRecordIDs("plans.json"),
              std::set<std::string>{plans[0].id.lowercaseText()});
}

} // namespace
} // namespace ostrakel::tests::json_file_store_load_test_cpp
