// The diver's profile: emptiness, limits, strict and lenient keys, and the store's carrying of
// keys this build does not know.
#include "ostrakel/profile/diver_profile.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/util/json_errors.hpp"

#include "../../support/temp_dir.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace ostrakel_tests::diver_profile_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// Pins down when a DiverProfile counts as empty, when it is valid, and how it passes through JSON.
// The first two tests change one field of a fresh profile at a time and ask isEmpty or isValid.
// The next two read and write it with diverProfileFromJson and toJson, in the date forms for the
// store and for sync. The last goes through a JSONFileStore on a temporary directory, where load,
// change and save must not lose a key the profile has no field for.
TEST(DiverProfile, EmptinessIgnoresTheTimeButNotBlanks) {
    DiverProfile profile;
    EXPECT_TRUE(profile.isEmpty());
    EXPECT_TRUE(profile.isValid());
    // The computer is optional, yet an empty text in it counts as nothing entered, the same as
    // leaving it unset.
    profile.computer = "";
    EXPECT_TRUE(profile.isEmpty());
    DiverProfile later = profile;
    // Equality sees the time but emptiness does not, so isEmpty cannot be replaced by a comparison
    // with a fresh profile.
    later.updatedAt = Date{profile.updatedAt.secondsSince2001 + 1};
    EXPECT_TRUE(later.isEmpty());
    EXPECT_NE(later, profile);
    // Each change alone must end the emptiness. For the rebreather and the plan defaults being
    // present is enough, even with default or no contents; a single blank counts as a name, and
    // Date{0} is a real date, the start of 2001.
    const std::vector<std::pair<const char*, std::function<void(DiverProfile&)>>> changes{
        {"blank name", [](DiverProfile& p) { p.name = " "; }},
        {"birth date", [](DiverProfile& p) { p.birthDate = Date{0}; }},
        {"notes", [](DiverProfile& p) { p.notes = "asthma as a child"; }},
        {"computer", [](DiverProfile& p) { p.computer = "Perdix"; }},
        {"rebreather", [](DiverProfile& p) { p.rebreather = Rebreather{}; }},
        {"plan defaults",
         [](DiverProfile& p) { p.planDefaults = AnyJSON::fromJson(json::object()); }},
    };
    for (const auto& [name, change] : changes) {
        DiverProfile p;
        change(p);
        EXPECT_FALSE(p.isEmpty()) << name;
    }
}

TEST(DiverProfile, LimitsCountCharactersAsSeen) {
    const std::string diver = "\xF0\x9F\xA4\xBF"; // one emoji of four bytes
    struct Case {
        const char* name;
        std::function<void(DiverProfile&)> change;
        bool valid;
    };
    // Most limits are tried at the last length allowed or at the first one beyond it: 120 for
    // names, 40 for phones, 10 for the blood type and 4000 for the long texts.
    const std::vector<Case> cases{
        {"name 120", [](DiverProfile& p) { p.name = std::string(120, 'n'); }, true},
        {"name 121", [](DiverProfile& p) { p.name = std::string(121, 'n'); }, false},
        {"name of 120 emoji",
         [&](DiverProfile& p) {
             // This makes 480 bytes but 120 characters, so a limit counted in bytes would wrongly
             // refuse it.
             for (int i = 0; i < 120; ++i) {
                 p.name += diver;
             }
         },
         true},
        {"phone 41", [](DiverProfile& p) { p.phone = std::string(41, '1'); }, false},
        {"contact 121", [](DiverProfile& p) { p.emergencyContactName = std::string(121, 'c'); },
         false},
        {"contact phone 40",
         [](DiverProfile& p) { p.emergencyContactPhone = std::string(40, '1'); }, true},
        {"blood type 10", [](DiverProfile& p) { p.bloodType = std::string(10, 'A'); }, true},
        {"blood type 11", [](DiverProfile& p) { p.bloodType = std::string(11, 'A'); }, false},
        {"medical 4000", [](DiverProfile& p) { p.medicalNotes = std::string(4000, 'm'); }, true},
        {"medical 4001", [](DiverProfile& p) { p.medicalNotes = std::string(4001, 'm'); }, false},
        {"notes 4001", [](DiverProfile& p) { p.notes = std::string(4001, 'x'); }, false},
        {"bad rebreather",
         [](DiverProfile& p) {
             p.rebreather = Rebreather{};
             // One value out of range inside the rebreather makes the whole profile invalid.
             p.rebreather->scrubberMinutes = 1001;
         },
         false},
        {"unlimited computer", [](DiverProfile& p) { p.computer = std::string(9000, 'c'); }, true},
    };
    for (const auto& c : cases) {
        DiverProfile p;
        c.change(p);
        EXPECT_EQ(p.isValid(), c.valid) << c.name;
    }
}

TEST(DiverProfile, ReadsStrictTextsAndLenientExtras) {
    const Date now{123.5};
    // With no updatedAt in the JSON, the time passed in is used.
    const DiverProfile empty = diverProfileFromJson(json::object(), DateCoding::store, now);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.updatedAt, now);

    const auto lenient = diverProfileFromJson(json::parse(R"({
        "name": null, "phone": "+372 555", "rebreather": "JJ", "computer": 7,
        "planDefaults": [1, 2], "updatedAt": 10, "shoeSize": 44
    })"),
                                              DateCoding::store, now);
    // A null text reads as empty, whereas a number in its place is an error, as the loop at the
    // end shows.
    EXPECT_EQ(lenient.name, "");
    EXPECT_EQ(lenient.phone, "+372 555");
    // Extras of the wrong kind are dropped one by one, and the rest of the profile still reads.
    EXPECT_FALSE(lenient.rebreather || lenient.computer || lenient.planDefaults);
    EXPECT_EQ(lenient.updatedAt, Date{10});

    const auto defaults =
        diverProfileFromJson(json{{"planDefaults", {{"gfLow", 30}}}}, DateCoding::store);
    ASSERT_TRUE(defaults.planDefaults);
    EXPECT_EQ(toJson(*defaults.planDefaults), json({{"gfLow", 30}}));
    EXPECT_FALSE(diverProfileFromJson(json{{"planDefaults", "x"}}, DateCoding::store).planDefaults);

    // Texts and dates are strict: a wrong kind throws, so a damaged profile is not taken for an
    // empty one. The last entry is valid JSON but no object.
    for (const auto& bad : {json{{"name", 5}}, json{{"notes", true}}, json{{"birthDate", "1990"}},
                            json{{"updatedAt", "today"}}, json::array()}) {
        EXPECT_THROW(diverProfileFromJson(bad, DateCoding::store), DecodingError) << bad.dump();
    }
}

TEST(DiverProfile, WritesOnlyWhatIsPresentInEitherDateForm) {
    DiverProfile p;
    p.updatedAt = Date{1000};
    const json written = toJson(p, DateCoding::store);
    // Empty texts are written all the same; only the four unset optional fields are left out.
    EXPECT_EQ(written.size(), 8u);
    for (const char* key : {"birthDate", "rebreather", "computer", "planDefaults"}) {
        EXPECT_FALSE(written.contains(key)) << key;
    }
    EXPECT_EQ(written.at("updatedAt"), 1000);
    // The store counts seconds from 2001, sync counts milliseconds from 1970. The two starts lie
    // 978,307,200 seconds apart, so 1000 becomes 978,308,200,000. The LL keeps the product from
    // overflowing a 32-bit int.
    EXPECT_EQ(toJson(p, DateCoding::sync).at("updatedAt"), (978'307'200 + 1000) * 1000LL);

    // A negative time lies before 2001, here in 1991, as a birth date often does.
    p.birthDate = Date{-300'000'000};
    p.rebreather = Rebreather{};
    p.rebreather->name = "Liberty";
    p.computer = "Teric";
    p.planDefaults = AnyJSON::fromJson(json{{"gfHigh", 85}});
    for (const auto coding : {DateCoding::store, DateCoding::sync}) {
        // Going through dump and parse also tests the written text, not just the JSON value in
        // memory.
        EXPECT_EQ(diverProfileFromJson(json::parse(toJson(p, coding).dump()), coding), p);
    }
    // Equal profiles must have equal hashes, or a lookup in a hashed container would miss one that
    // was read back.
    EXPECT_EQ(std::hash<DiverProfile>{}(p), std::hash<DiverProfile>{}(diverProfileFromJson(
                                                toJson(p, DateCoding::store), DateCoding::store)));
}

TEST(DiverProfile, StoreKeepsKeysThisBuildDoesNotKnow) {
    tests::TempDir dir;
    dir.write("profile.json", R"({"name":"Ann","updatedAt":5,"shoeSize":44})");
    JSONFileStore store(dir.path());
    // The arguments after the file name are a default profile and the check for a valid one.
    auto profile = store.load<DiverProfile>("profile.json", DiverProfile{},
                                            [](const DiverProfile& p) { return p.isValid(); });
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->name, "Ann");
    profile->name = "Anna";
    store.save(*profile, "profile.json");
    // The file is read directly, because a load through the store would not show whether the
    // unknown key is really on disk.
    std::ifstream in(dir.path() / "profile.json");
    const json saved = json::parse(in);
    // The key came in with the load and must outlast the change and the save; otherwise saving
    // would erase what another build had put there.
    EXPECT_EQ(saved.at("shoeSize"), 44);
    EXPECT_EQ(saved.at("name"), "Anna");
    EXPECT_EQ(DiverProfile::syncID, "me");
}

} // namespace

} // namespace ostrakel_tests::diver_profile_test_cpp
