// The record snapshot writes its ten files through the store, each whole, and reports the
// first failure after writing all the others.
#include "ostrakel/sync/record_snapshot.hpp"

#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/store/json_file_store.hpp"

#include "tests/ostrakel/store/store_test_support.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrakel::tests::record_snapshot_test_cpp {
namespace {

// Saves snapshots through a real store in a test folder and checks the files on disk. The helpers
// build an empty snapshot and one with something in every collection. The tests then look at the
// written text, read the files back into an equal snapshot, block some files to see which error
// comes out, and compare write times after a small change. The names here follow the order of the
// snapshot's constructor arguments.
const std::vector<std::string_view> tenFiles = {
    "plans.json",        "divelog.json",     "divesites.json",      "divecenters.json",
    "profile.json",      "equipment.json",   "certifications.json", "insurance.json",
    "diveprofiles.json", "caveprofiles.json"};

DiverProfile profileOf(std::string name) {
    DiverProfile profile;
    profile.name = std::move(name);
    // The quarter second has an exact binary form, so a writer or reader that drops fractions
    // fails the equality check.
    profile.updatedAt = Date{700'000'000.25};
    return profile;
}

InsurancePolicy policy() {
    InsurancePolicy p;
    // The parsed result is used without a check, so the text has to stay a valid UUID.
    p.id = *Uuid::parse("0B7E2C1A-4D5F-4E6A-9B8C-7D6E5F4A3B2C");
    p.plan = "Master";
    p.createdAt = Date{600'000'000};
    p.updatedAt = Date{650'000'000.5};
    return p;
}

RecordSnapshot emptySnapshot() {
    // The fifth argument is the profile, the one part that is a single object rather than a list.
    return RecordSnapshot({}, {}, {}, {}, profileOf(""), {}, {}, {}, {}, {});
}

VizuProfile caveProfile() {
    VizuProfile cave;
    cave.id = "cave-1";
    cave.name = "Blue hole";
    cave.createdAt = 1'700'000'000'000;
    cave.updatedAt = 1'700'000'000'000;
    return cave;
}

RecordSnapshot fullSnapshot() {
    // Kept in a variable because it is used twice: as a saved plan and as the source of the
    // equipment kit.
    const auto plan = PlanInput::sampleTech();
    return RecordSnapshot(
        {plan, PlanInput::sampleRec()}, records(R"([{"id":"L1","depth":31.5}])"),
        records(R"([{"id":"S1","name":"Blue hole"}])"), records(R"([{"id":"C1"}])"),
        profileOf("Ann"), {EquipmentKit::captured(plan)}, records(R"([{"id":"K1","agency":"X"}])"),
        {policy()}, records(R"([{"id":"P1","samples":[[0,0],[60,12.5]]}])"), {caveProfile()});
}

class Snapshot : public StoreTest {};

TEST_F(Snapshot, EmptyCollectionsWriteAllTenFiles) {
    JSONFileStore store(dir.path(), clock);
    emptySnapshot().save(store);
    for (const auto name : tenFiles) {
        // The profile is an object and can never be an empty list, so it is checked by its fields.
        if (name == "profile.json") {
            // An empty profile still writes its texts and its time stamp.
            const auto profile = nlohmann::json::parse(readText(at(name)));
            EXPECT_EQ(profile.at("name"), "");
            EXPECT_TRUE(profile.at("updatedAt").is_number());
        } else {
            // An empty collection must still leave a file holding an empty list, so that it
            // differs from a file that was never written.
            EXPECT_EQ(readText(at(name)), "[]") << name;
        }
    }
}

TEST_F(Snapshot, FilesReadBackAsTheSnapshot) {
    const auto snapshot = fullSnapshot();
    JSONFileStore writer(dir.path(), clock);
    snapshot.save(writer);
    // A second store reads the files, so the comparison rests on what reached the disk and not on
    // anything the writer still holds.
    JSONFileStore reader(dir.path(), clock);
    // Several of these arguments have the same type, so swapping two of them would still compile.
    // Keep them in the constructor's order; a file that gave nothing makes value() throw.
    const RecordSnapshot loaded(reader.load<std::vector<PlanInput>>("plans.json").value(),
                                reader.load<std::vector<JsonRecord>>("divelog.json").value(),
                                reader.load<std::vector<JsonRecord>>("divesites.json").value(),
                                reader.load<std::vector<JsonRecord>>("divecenters.json").value(),
                                reader.load<DiverProfile>("profile.json").value(),
                                reader.load<std::vector<EquipmentKit>>("equipment.json").value(),
                                reader.load<std::vector<JsonRecord>>("certifications.json").value(),
                                reader.load<std::vector<InsurancePolicy>>("insurance.json").value(),
                                reader.load<std::vector<JsonRecord>>("diveprofiles.json").value(),
                                reader.load<std::vector<VizuProfile>>("caveprofiles.json").value());
    EXPECT_EQ(loaded, snapshot);
    EXPECT_TRUE(reader.issues().empty());
}

TEST_F(Snapshot, FailedFilesDoNotStopTheOthersAndTheFirstErrorIsThrown) {
    // The second case lists its files against the writing order. The error must name divelog.json,
    // so first means first written and not first in this list.
    struct Case {
        std::vector<std::string_view> failing;
        std::string_view thrown;
    } cases[] = {
        {{"divesites.json"}, "divesites.json"},
        {{"diveprofiles.json", "divelog.json"}, "divelog.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.thrown);
        // Clears the files of the previous case, which would otherwise count as written in this
        // one.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        // A folder in a file's place makes its replacement fail.
        for (const auto name : c.failing) {
            // The inner folder keeps the blocking one from being empty, so it cannot be removed
            // like an empty folder either.
            fs::create_directories(at(name) / "inside");
        }
        JSONFileStore store(dir.path(), clock);
        try {
            fullSnapshot().save(store);
            FAIL() << "no error reported";
        } catch (const FileStoreError& error) {
            EXPECT_EQ(error.file(), c.thrown);
            EXPECT_NE(error.localizedDescription().find(c.thrown), std::string::npos);
        }
        for (const auto name : tenFiles) {
            // A blocked name still exists, but as a folder, so the check for a regular file must
            // be false for exactly these names.
            const bool failed =
                std::find(c.failing.begin(), c.failing.end(), name) != c.failing.end();
            EXPECT_EQ(fs::is_regular_file(at(name)), !failed) << name;
        }
    }
}

TEST_F(Snapshot, UnchangedCollectionsAreNotRewritten) {
    JSONFileStore store(dir.path(), clock);
    auto snapshot = fullSnapshot();
    snapshot.save(store);
    // Moved an hour back because a rewrite right after the first save could otherwise get the same
    // time stamp and go unnoticed.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto name : tenFiles) {
        fs::last_write_time(at(name), old);
    }
    // Only the depth changes, from 31.5 to 32, so the log is the one collection whose file may be
    // replaced.
    snapshot.log = records(R"([{"id":"L1","depth":32}])");
    snapshot.save(store);
    for (const auto name : tenFiles) {
        // The old time must remain on every file except divelog.json, where it must be gone.
        EXPECT_EQ(fs::last_write_time(at(name)) == old, name != "divelog.json") << name;
    }
}

} // namespace
} // namespace ostrakel::tests::record_snapshot_test_cpp
