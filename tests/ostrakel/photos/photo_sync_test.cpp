// Which photos take part in the sync, which hashes are forgotten and which files travel.
#include "ostrakel/photos/photo_sync.hpp"

#include "ostrakel/store/sync_item.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace ostrakel_tests::photo_sync_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// Checks the decisions PhotoSync makes from plain values: sync preferences, photo records,
// remembered hashes and incoming items go in, and a verdict or a list of ids comes out. No store
// or file is involved, so whether a photo exists locally is supplied by a callback. The
// preferences are brace-initialised as photos first, site photos second, and an empty pair of
// braces means the defaults.
PhotoRecord photo(std::string id, PhotoOwnerKind kind, std::string type = "jpg",
                  std::int64_t bytes = 100) {
    PhotoRecord r;
    r.id = std::move(id);
    r.ownerKind = kind;
    r.ownerId = "o";
    r.fileType = std::move(type);
    r.bytes = bytes;
    return r;
}

TEST(PhotoSync, SwitchesDecideByOwnerKind) {
    // The defaults are photos on and site photos off, so only the site kind is refused.
    const PhotoSync::Prefs defaults;
    for (const auto kind : allCases<PhotoOwnerKind>()) {
        EXPECT_EQ(PhotoSync::syncable(kind, defaults), kind != PhotoOwnerKind::site)
            << rawValue(kind);
        // The first switch overrules the second: with photos off, site photos stay out even though
        // their own switch is on.
        EXPECT_FALSE(PhotoSync::syncable(kind, {false, true})) << rawValue(kind);
        EXPECT_TRUE(PhotoSync::syncable(kind, {true, true})) << rawValue(kind);
    }
    EXPECT_FALSE(PhotoSync::syncable(photo("a", PhotoOwnerKind::trip, "png", 0), defaults));
    // The limit is inclusive: 10 * 1024 * 1024 = 10,485,760 bytes pass and one more byte does not.
    // Zero bytes are refused as well.
    EXPECT_TRUE(PhotoSync::syncable(photo("a", PhotoOwnerKind::trip, "png", 10'485'760), defaults));
    EXPECT_FALSE(
        PhotoSync::syncable(photo("a", PhotoOwnerKind::trip, "png", 10'485'761), defaults));
    EXPECT_FALSE(PhotoSync::syncable(photo("a", PhotoOwnerKind::trip, "heic"), defaults));
}

TEST(PhotoSync, PrefsJson) {
    EXPECT_EQ(PhotoSync::prefsFromJson(json::object()), PhotoSync::Prefs{});
    // A value of the wrong type falls back to its default, here true, while the valid key beside
    // it is still read.
    EXPECT_EQ(PhotoSync::prefsFromJson(json{{"syncPhotos", "no"}, {"syncSitePhotos", true}}),
              (PhotoSync::Prefs{true, true}));
    EXPECT_THROW(PhotoSync::prefsFromJson(json::array()), DecodingError);
    EXPECT_EQ(PhotoSync::toJson({false, true}),
              json({{"syncPhotos", false}, {"syncSitePhotos", true}}));
}

TEST(PhotoSync, ForgetsTheHashesOfPhotosThatMayNotSync) {
    // The keys differ from the record ids in case, so matching has to ignore case in both the
    // prefix and the id.
    const std::map<std::string, std::string> hashes{
        {"photos/abc", "1"}, {"PHOTOS/Site", "2"}, {"plans/site", "3"}, {"photos/trip", "4"}};
    // ABC is barred by its type and Site by the default switches. The plans entry survives
    // although its id equals a barred photo's.
    const std::vector<PhotoRecord> records{photo("ABC", PhotoOwnerKind::trip, "heic"),
                                           photo("Site", PhotoOwnerKind::site),
                                           photo("trip", PhotoOwnerKind::trip)};
    EXPECT_EQ(PhotoSync::forgetUnsynced(hashes, records, {}),
              (std::map<std::string, std::string>{{"plans/site", "3"}, {"photos/trip", "4"}}));
    const std::vector<PhotoRecord> syncable{photo("trip", PhotoOwnerKind::trip)};
    // Hashes without a record are kept; only a record that may not sync causes forgetting.
    EXPECT_EQ(PhotoSync::forgetUnsynced(hashes, syncable, {}), hashes);
}

TEST(PhotoSync, AcceptsIncomingItems) {
    const PhotoSync::Prefs noPhotos{false, false};
    const auto site = AnyJSON::fromJson(json{{"ownerKind", "site"}, {"fileType", "heic"}});
    // Neither the huge size here nor the heic type above leads to a refusal: accepts decides these
    // by owner kind and switches.
    const auto trip = AnyJSON::fromJson(json{{"ownerKind", "trip"}, {"bytes", 1e12}});
    EXPECT_TRUE(PhotoSync::accepts({"plans", "x", site}, noPhotos));
    EXPECT_TRUE(PhotoSync::accepts({"photos", "x", std::nullopt, 0, true}, noPhotos));
    // With no owner kind to read, the item passes even when both switches are off.
    EXPECT_TRUE(PhotoSync::accepts({"photos", "x", std::nullopt}, noPhotos));
    EXPECT_TRUE(PhotoSync::accepts({"photos", "x", AnyJSON(3.0)}, noPhotos));
    EXPECT_FALSE(PhotoSync::accepts({"photos", "x", trip}, noPhotos));
    EXPECT_TRUE(PhotoSync::accepts({"photos", "x", trip}, {}));
    EXPECT_FALSE(PhotoSync::accepts({"photos", "x", site}, {}));
    EXPECT_TRUE(PhotoSync::accepts({"photos", "x", site}, {true, true}));
}

TEST(PhotoSync, TransfersBothWaysSortedByUnits) {
    const std::vector<PhotoRecord> records{
        photo("b-local", PhotoOwnerKind::trip), photo("Both", PhotoOwnerKind::trip),
        photo("neither", PhotoOwnerKind::trip), photo("9-local", PhotoOwnerKind::trip),
        photo("Remote", PhotoOwnerKind::trip),  photo("0-remote", PhotoOwnerKind::trip)};
    // The lookup is case-sensitive, so the callback must receive the record's own spelling. Given
    // "both", it would miss "Both" and the photo would be listed for download.
    const std::set<std::string> local{"b-local", "Both", "9-local"};
    const auto result = PhotoSync::transfers(
        records, [&](std::string_view id) { return local.contains(std::string(id)); },
        {"BOTH", "remote", "0-REMOTE", "server-only"});
    EXPECT_EQ(result.upload, (std::vector<std::string>{"9-local", "b-local"}));
    // Ids come back in lower case, whichever side used capitals. "server-only" has no record and
    // is not fetched.
    EXPECT_EQ(result.download, (std::vector<std::string>{"0-remote", "remote"}));
}

} // namespace

} // namespace ostrakel_tests::photo_sync_test_cpp
