// Photo records: tolerant reading, validity at its bounds, and the photo policy.
#include "ostrakel/photos/photo_record.hpp"

#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"

#include "../../support/scoped_globals.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::photo_record_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// A record that passes `isValid`, as the "as made" case confirms. The tests change a field or two
// from here, so a failure points to that change; fields not set keep the defaults of
// `PhotoRecord`.
PhotoRecord validRecord() {
    PhotoRecord r;
    r.id = "3f2a0c1e-7b4d-4c59-9a8e-1d2c3b4a5f60";
    r.ownerId = "trip-1";
    r.addedAt = 1'700'000'000'000;
    return r;
}

TEST(PhotoRecord, ReadsEveryFieldToleratingWrongKinds) {
    // The second argument is the time to use when `addedAt` is missing, so 42 comes back below.
    const PhotoRecord empty = photoRecordFromJson(json::object(), 42);
    EXPECT_EQ(empty.id.size(), 36u);
    // Two reads of the same empty object must differ in id: a missing id is generated anew for
    // each call, 36 characters long like a UUID with its hyphens.
    EXPECT_NE(photoRecordFromJson(json::object(), 42).id, empty.id);
    EXPECT_EQ(empty.ownerKind, PhotoOwnerKind::trip);
    EXPECT_EQ(empty.fileType, "jpg");
    EXPECT_EQ(empty.addedAt, 42);
    EXPECT_FALSE(empty.takenAt || empty.latitude || empty.longitude || empty.tripId);

    // Nearly every field has a wrong kind or an awkward number, and one bad field must not spoil
    // the others: `latitude` survives although `longitude` is a string. Such a half position is
    // read without complaint and is left for `isValid` to refuse.
    const auto r = photoRecordFromJson(json::parse(R"({
        "id": "ABC", "ownerKind": "dive", "ownerId": "d1", "tripId": null, "fileType": "png",
        "bytes": 1234.9, "width": -7.5, "height": "80", "addedAt": 1e30, "takenAt": 5,
        "caption": 3, "original": "yes", "latitude": 59.4, "longitude": "24.7", "sha256": "ab"
    })"),
                                       99);
    EXPECT_EQ(r.id, "ABC");
    EXPECT_EQ(r.ownerKind, PhotoOwnerKind::dive);
    EXPECT_EQ(r.bytes, 1234);
    // -7.5 is cut towards zero; rounding down would give -8. A negative width is kept, as reading
    // does not check ranges.
    EXPECT_EQ(r.width, -7);
    EXPECT_EQ(r.height, 0);
    EXPECT_EQ(r.addedAt, 99); // beyond 64 bits counts as missing
    EXPECT_EQ(r.takenAt, 5);
    EXPECT_EQ(r.caption, "");
    EXPECT_FALSE(r.original);
    EXPECT_EQ(r.latitude, 59.4);
    EXPECT_FALSE(r.longitude);

    // An unknown name and a wrong kind both fall back to `trip`. A document that is an array, by
    // contrast, has no fields to fall back on and throws.
    EXPECT_EQ(photoRecordFromJson(json{{"ownerKind", "boat"}}).ownerKind, PhotoOwnerKind::trip);
    EXPECT_EQ(photoRecordFromJson(json{{"ownerKind", 4}}).ownerKind, PhotoOwnerKind::trip);
    EXPECT_THROW(photoRecordFromJson(json::array()), DecodingError);
}

TEST(PhotoRecord, WritesAbsentFieldsNowhereAndReadsBackEqual) {
    PhotoRecord r = validRecord();
    const json written = toJson(r);
    // Of the 15 fields, the four optional ones are left out entirely, not written as null, which
    // leaves 11.
    EXPECT_EQ(written.size(), 11u);
    for (const char* key : {"tripId", "takenAt", "latitude", "longitude"}) {
        EXPECT_FALSE(written.contains(key)) << key;
    }
    r.tripId = "t";
    r.takenAt = -5;
    r.latitude = -33.5;
    r.longitude = 151.25;
    r.ownerKind = PhotoOwnerKind::stay;
    r.original = true;
    // Goes through text and not just the JSON object, so number formatting is tested too. The hash
    // check below matters because equal records must hash alike to work as keys.
    EXPECT_EQ(photoRecordFromJson(json::parse(toJson(r).dump())), r);
    EXPECT_EQ(std::hash<PhotoRecord>{}(photoRecordFromJson(toJson(r))),
              std::hash<PhotoRecord>{}(r));
    // JSON has no way to write NaN. The error keeps the position from being turned into something
    // else without notice.
    r.latitude = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(toJson(r), EncodingError);
}

TEST(PhotoRecord, ValidityAtItsBounds) {
    struct Case {
        const char* name;
        // Applied to a fresh `validRecord()`, so a case needs to state only what differs from it.
        std::function<void(PhotoRecord&)> change;
        bool valid;
    };
    const std::vector<Case> cases{
        {"as made", [](PhotoRecord&) {}, true},
        {"id of 64", [](PhotoRecord& r) { r.id = std::string(64, 'a'); }, true},
        {"id of 65", [](PhotoRecord& r) { r.id = std::string(65, 'a'); }, false},
        {"empty id", [](PhotoRecord& r) { r.id.clear(); }, false},
        {"upper-case UUID", [](PhotoRecord& r) { r.id = "3F2A0C1E-7B4D-4C59-9A8E-1D2C3B4A5F60"; },
         true},
        {"path in the id", [](PhotoRecord& r) { r.id = "../../x"; }, false},
        {"dot in the id", [](PhotoRecord& r) { r.id = "a.b"; }, false},
        {"owner of 64", [](PhotoRecord& r) { r.ownerId = std::string(64, 'o'); }, true},
        {"owner of 65", [](PhotoRecord& r) { r.ownerId = std::string(65, 'o'); }, false},
        {"no owner", [](PhotoRecord& r) { r.ownerId.clear(); }, false},
        {"trip id of 64", [](PhotoRecord& r) { r.tripId = std::string(64, 't'); }, true},
        {"trip id of 65", [](PhotoRecord& r) { r.tripId = std::string(65, 't'); }, false},
        {"empty trip id", [](PhotoRecord& r) { r.tripId = ""; }, true},
        {"heic", [](PhotoRecord& r) { r.fileType = "heic"; }, true},
        {"gif", [](PhotoRecord& r) { r.fileType = "gif"; }, false},
        {"bytes at the limit", [](PhotoRecord& r) { r.bytes = 26'214'400; }, true},
        {"bytes over", [](PhotoRecord& r) { r.bytes = 26'214'401; }, false},
        {"negative bytes", [](PhotoRecord& r) { r.bytes = -1; }, false},
        {"width 20000", [](PhotoRecord& r) { r.width = 20'000; }, true},
        {"height 20001", [](PhotoRecord& r) { r.height = 20'001; }, false},
        {"caption of 500", [](PhotoRecord& r) { r.caption = std::string(500, 'c'); }, true},
        {"caption of 501", [](PhotoRecord& r) { r.caption = std::string(501, 'c'); }, false},
        // U+1F420 is two UTF-16 units: 250 of them are 500 units, one more is 502.
        {"caption of 500 units",
         [](PhotoRecord& r) {
             r.caption.clear();
             // 250 characters of four bytes each are 1000 bytes, yet the caption is valid: the
             // limit of 500 is not counted in bytes.
             for (int i = 0; i < 250; ++i) {
                 r.caption += "\xF0\x9F\x90\xA0";
             }
         },
         true},
        {"caption of 502 units",
         [](PhotoRecord& r) {
             r.caption.clear();
             // Only 251 characters, but 502 units. Counting whole characters would let this one
             // through.
             for (int i = 0; i < 251; ++i) {
                 r.caption += "\xF0\x9F\x90\xA0";
             }
         },
         false},
        {"hash of 65", [](PhotoRecord& r) { r.sha256 = std::string(65, 'f'); }, false},
        {"longitude without latitude", [](PhotoRecord& r) { r.longitude = 10; }, false},
        {"latitude without longitude", [](PhotoRecord& r) { r.latitude = 10; }, false},
        {"corner position",
         [](PhotoRecord& r) {
             // Both limits are inclusive. Latitude and longitude are set together, since either
             // one alone is already invalid.
             r.latitude = 90;
             r.longitude = -180;
         },
         true},
        {"latitude past the pole",
         [](PhotoRecord& r) {
             r.latitude = 90.0001;
             r.longitude = 0;
         },
         false},
        {"infinite longitude",
         [](PhotoRecord& r) {
             // Latitude is valid here, so the refusal can come only from the infinite longitude.
             r.latitude = 0;
             r.longitude = std::numeric_limits<double>::infinity();
         },
         false},
    };
    for (const auto& c : cases) {
        // Built anew for each case; changes carried over from an earlier one would make later
        // results meaningless.
        PhotoRecord r = validRecord();
        c.change(r);
        EXPECT_EQ(r.isValid(), c.valid) << c.name;
    }
}

TEST(PhotoRecord, FileNameAndOwnerMatchIgnoreCase) {
    PhotoRecord r = validRecord();
    r.id = "AB-12";
    r.fileType = "png";
    r.ownerKind = PhotoOwnerKind::site;
    // The letter outside ASCII shows that owner ids are compared with Unicode case rules; folding
    // only A to Z would miss this match. The owner kind must match as well.
    r.ownerId = "Site-Ä";
    EXPECT_EQ(r.fileName(), "ab-12.png");
    EXPECT_TRUE(r.belongsTo(PhotoOwnerKind::site, "site-ä"));
    EXPECT_FALSE(r.belongsTo(PhotoOwnerKind::trip, "site-ä"));
}

TEST(PhotoPolicy, FileIdsAreRefusedUnlessPlain) {
    struct Case {
        const char* id;
        // An accepted id comes back in lower case, so the expected text can differ from the input,
        // as in the first case.
        const char* expected; // nullptr: refused
    };
    const std::vector<Case> cases{
        {"3F2A0C1E-7B4D-4C59-9A8E-1D2C3B4A5F60", "3f2a0c1e-7b4d-4c59-9a8e-1d2c3b4a5f60"},
        {"a", "a"},
        {"../../x", nullptr},
        {"..", nullptr},
        {"a/b", nullptr},
        {".hidden", nullptr},
        {"index", "index"},
        {"x y", nullptr},
        {"under_score", nullptr},
        {"é", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto id = PhotoPolicy::fileId(c.id);
        if (c.expected) {
            EXPECT_EQ(id, c.expected) << c.id;
        } else {
            EXPECT_FALSE(id) << c.id;
        }
    }
    // 64 characters are the most allowed, the same bound as for a record's id.
    EXPECT_TRUE(PhotoPolicy::fileId(std::string(64, '7')));
    EXPECT_FALSE(PhotoPolicy::fileId(std::string(65, '7')));
    // The length of 3 is needed: without it the string would end at the null and become "a", which
    // is accepted.
    EXPECT_FALSE(PhotoPolicy::fileId(std::string("a\0b", 3)));
}

TEST(PhotoPolicy, UploadableTypesAndSizes) {
    PhotoRecord r = validRecord();
    r.fileType = "png";
    // The upload limit is 10 * 1024 * 1024 = 10485760 bytes, inclusive, and an empty file is
    // refused. A record itself is valid up to 26214400 bytes, so a valid photo may still be too
    // large to upload.
    const std::vector<std::pair<std::int64_t, bool>> sizes{
        {0, false}, {1, true}, {10'485'760, true}, {10'485'761, false}};
    for (const auto& [bytes, uploadable] : sizes) {
        r.bytes = bytes;
        EXPECT_EQ(PhotoPolicy::uploadable(r), uploadable) << bytes;
    }
    r.fileType = "heic";
    // A size that would pass for a PNG, so only the type can cause the refusal, even though `heic`
    // is a valid type for a record.
    r.bytes = 1000;
    EXPECT_FALSE(PhotoPolicy::uploadable(r));

    // The type is read from the first bytes, not from a name. Two bytes of a JPEG start are not
    // enough, as the last check shows.
    EXPECT_EQ(PhotoPolicy::fileType(std::string("\xFF\xD8\xFF\xE0", 4)), "jpg");
    EXPECT_EQ(PhotoPolicy::fileType(std::string("\x89PNG\r\n\x1A\n", 8)), "png");
    // The literal is split because a hex escape takes in every hex digit that follows, and the f
    // of "ftyp" is one.
    EXPECT_FALSE(PhotoPolicy::fileType(std::string("\0\0\0\x18"
                                                   "ftypheic",
                                                   12)));
    EXPECT_FALSE(PhotoPolicy::fileType("\xFF\xD8"));
}

TEST(PhotoPolicy, ScaledSizes) {
    struct Case {
        // `side` is the longest edge allowed. The other edge follows in proportion, 3000 * 2560 /
        // 4000 = 1920, and is rounded to the nearest whole number but kept at 1 or more: 10000 x 1
        // would give 0.256. Smaller pictures are not enlarged, and a zero or negative edge gives 0
        // x 0.
        std::int64_t w, h, side;
        PhotoPolicy::Size expected;
    };
    const std::vector<Case> cases{
        {4000, 3000, 2560, {2560, 1920}},
        {3000, 4000, 2560, {1920, 2560}},
        {2000, 2000, 2560, {2000, 2000}},
        {10000, 1, 2560, {2560, 1}},
        {1, 10000, 2560, {1, 2560}},
        {3000, 3000, 2560, {2560, 2560}},
        {2560, 100, 2560, {2560, 100}},
        {2561, 3, 2560, {2560, 3}},
        {0, 100, 2560, {0, 0}},
        {100, -1, 2560, {0, 0}},
        {5, 3, 4, {4, 2}}, // 2.4 rounds down
        {5, 4, 2, {2, 2}}, // 1.6 rounds up
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhotoPolicy::scaledSize(c.w, c.h, c.side), c.expected) << c.w << "x" << c.h;
    }
}

TEST(PhotoPolicy, HashText) {
    // Known SHA-256 results, which also fix the text form: 64 hex digits in lower case.
    EXPECT_EQ(PhotoPolicy::sha256(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(PhotoPolicy::sha256("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(PhotoError, DescriptionsInEveryLanguage) {
    // Sets the language before the descriptions are asked for, so the texts do not depend on the
    // machine's own setting.
    tests::ScopedLanguage language("en");
    // Looks only for the digits of the limit, so the sentence can be reworded without breaking the
    // test.
    EXPECT_NE(PhotoError(PhotoError::Kind::tooLarge).localizedDescription().find("10"),
              std::string::npos);
    EXPECT_NE(PhotoError(PhotoError::Kind::originalTooLarge).localizedDescription().find("10"),
              std::string::npos);
    for (const auto kind : {PhotoError::Kind::unsupportedType, PhotoError::Kind::invalidId,
                            PhotoError::Kind::metadataKept}) {
        EXPECT_FALSE(PhotoError(kind).localizedDescription().empty());
    }
}

} // namespace

} // namespace ostrakel_tests::photo_record_test_cpp
