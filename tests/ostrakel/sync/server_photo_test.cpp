// Server photo records, the photo and file list replies, and the refusals of a photo upload.
#include "ostrakel/sync/server_photo.hpp"

#include "ostrakel/sync/photo_upload_error.hpp"
#include "ostrakel/sync/sync_replies.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "tests/support/scoped_globals.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <unordered_set>

namespace ostrakel_tests::server_photo_test_cpp {

namespace {

using namespace ostrakel;

// Unknown members such as "extra" and "other" are ignored, and the optional sha256 and created_at
// may be missing. The strictness concerns members that are required or of the wrong kind.
TEST(ServerPhotoReplies, PhotoListReadsStrictlyAndCountsItsItems) {
    const PhotoList list = SyncReplies::photoList(
        R"({"items":[{"id":"a1","file_type":"jpg","size":10,"sha256":"ab","created_at":5},
                     {"id":"b2","file_type":"png","size":20,"extra":true}],
            "usedBytes":30,"quotaBytes":1048576,"maxBytes":99,"other":1})");
    EXPECT_EQ(list.items,
              (std::vector<ServerPhoto>{{"a1", "jpg", 10, "ab", 5}, {"b2", "png", 20, {}, {}}}));
    // The last figure, 2, is not in the reply; it is the number of items read.
    EXPECT_EQ(list.usage, (PhotoUsage{30, 1048576, 99, 2}));

    const PhotoList empty = SyncReplies::photoList(R"({"items":[],"usedBytes":0,"quotaBytes":5})");
    EXPECT_TRUE(empty.items.empty());
    // An empty list gives a count of 0, not an absent one, while the missing maxBytes stays
    // absent.
    EXPECT_EQ(empty.usage, (PhotoUsage{0, 5, std::nullopt, 0}));

    // One fault a row. Optional does not mean loose: sha256 may be missing, but if it is there it
    // has to be a text. A size of 1.5 is refused, not rounded.
    const struct {
        const char* name;
        const char* body;
    } refused[] = {
        {"no quotaBytes", R"({"items":[],"usedBytes":0})"},
        {"no items", R"({"usedBytes":0,"quotaBytes":5})"},
        {"size as text", R"({"items":[{"id":"a","file_type":"jpg","size":"10"}],
                             "usedBytes":0,"quotaBytes":5})"},
        {"sha256 of another kind", R"({"items":[{"id":"a","file_type":"jpg","size":1,
                                       "sha256":7}],"usedBytes":0,"quotaBytes":5})"},
        {"null id", R"({"items":[{"id":null,"file_type":"jpg","size":1}],
                        "usedBytes":0,"quotaBytes":5})"},
        {"fractional size", R"({"items":[{"id":"a","file_type":"jpg","size":1.5}],
                                "usedBytes":0,"quotaBytes":5})"},
    };
    for (const auto& c : refused) {
        EXPECT_THROW((void)SyncReplies::photoList(c.body), DecodingError) << c.name;
    }
}

TEST(ServerPhotoReplies, UsageAndRecordsRoundTrip) {
    // This reply has no items to count, so the count stays absent, unlike in a photo list.
    EXPECT_EQ(SyncReplies::photoUsage(R"({"usedBytes":1572864,"quotaBytes":2})"),
              (PhotoUsage{1572864, 2, std::nullopt, std::nullopt}));
    // The unit is 1048576 bytes: 1572864 / 1048576 is 1.5 and 104857600 / 1048576 is 100.
    EXPECT_DOUBLE_EQ((PhotoUsage{1572864, 104857600}).usedMB(), 1.5);
    EXPECT_DOUBLE_EQ((PhotoUsage{1572864, 104857600}).quotaMB(), 100.0);
    EXPECT_THROW((void)SyncReplies::photoUsage(R"({"usedBytes":1})"), DecodingError);

    const ServerPhoto photo{"a1", "png", 3, std::nullopt, 7};
    const nlohmann::json json = toJson(photo);
    EXPECT_FALSE(json.contains("sha256")); // absent, never null
    EXPECT_EQ(serverPhotoFromJson(json), photo);
    const PhotoUsage usage{1, 2, std::nullopt, 4};
    EXPECT_FALSE(toJson(usage).contains("maxBytes"));
    // The count is written and read back as well, so a usage taken from a photo list survives the
    // round trip.
    EXPECT_EQ(photoUsageFromJson(toJson(usage)), usage);
    // Equal photos must hash alike, or the set would keep both.
    const std::unordered_set<ServerPhoto> set{photo, photo};
    EXPECT_EQ(set.size(), 1u);
}

TEST(ServerPhotoReplies, FileListFailsWholeOnOneBadEntry) {
    EXPECT_TRUE(SyncReplies::fileList(R"({"items":[]})").empty());
    // The entry has no time, which is allowed and read as absent.
    const auto files = SyncReplies::fileList(
        R"({"items":[{"cert_id":"ins-1","file_type":"pdf","size":9,"original_name":"p.pdf"}]})");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], (SyncFileInfo{"ins-1", "pdf", 9, "p.pdf", std::nullopt}));
    // The second entry lacks original_name. The good first one is lost with it, so a caller never
    // works from a partial list.
    EXPECT_THROW((void)SyncReplies::fileList(
                     R"({"items":[{"cert_id":"a","file_type":"pdf","size":9,"original_name":"x"},
                                  {"cert_id":"b","file_type":"pdf","size":9}]})"),
                 DecodingError);
    EXPECT_THROW((void)SyncReplies::fileList("{}"), DecodingError);
}

// Unlike the list replies, this reading never throws: a body that cannot be used still has to
// become an error to show. Only an object whose detail is exactly the quota text gives
// quotaExceeded; everything else in the table gives tooLarge.
TEST(PhotoUploadError, ReadsA413Reply) {
    // The cap for figures that do not fit: 1e300 and 18446744073709551615, which is 2^64 - 1, both
    // end here instead of overflowing. Missing figures and those of another kind become 0, and
    // fractions are cut towards zero, so -3.9 gives -3.
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    const struct {
        const char* name;
        const char* body;
        PhotoUploadError expected;
    } cases[] = {
        {"quota", R"({"detail":"photo_quota_exceeded","usedBytes":1572864,"quotaBytes":104857600})",
         PhotoUploadError::quotaExceeded(1572864, 104857600)},
        {"quota without usedBytes", R"({"detail":"photo_quota_exceeded","quotaBytes":5})",
         PhotoUploadError::quotaExceeded(0, 5)},
        {"figures of another kind", R"({"detail":"photo_quota_exceeded","usedBytes":"1",
                                        "quotaBytes":null})",
         PhotoUploadError::quotaExceeded(0, 0)},
        {"fractions dropped", R"({"detail":"photo_quota_exceeded","usedBytes":10.9,
                                  "quotaBytes":-3.9})",
         PhotoUploadError::quotaExceeded(10, -3)},
        {"beyond 64 bits", R"({"detail":"photo_quota_exceeded","usedBytes":1e300,
                               "quotaBytes":18446744073709551615})",
         PhotoUploadError::quotaExceeded(most, most)},
        {"empty body", "", PhotoUploadError::tooLarge()},
        {"not JSON", "<html>413 Request Entity Too Large</html>", PhotoUploadError::tooLarge()},
        {"not an object", R"(["photo_quota_exceeded"])", PhotoUploadError::tooLarge()},
        {"another detail", R"({"detail":"too_big","usedBytes":1})", PhotoUploadError::tooLarge()},
        {"detail not a text", R"({"detail":{"code":"photo_quota_exceeded"}})",
         PhotoUploadError::tooLarge()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhotoUploadError::from413(c.body), c.expected) << c.name;
    }
}

TEST(PhotoUploadError, DescribesTheFiguresInWholeMebibytes) {
    // The descriptions depend on the language set globally, so it is fixed for as long as this
    // object lives and must be set before the first text is made.
    const tests::ScopedLanguage english("en");
    // 1572864 bytes are 1.5 MiB and show as 2; 104857600 bytes are exactly 100.
    EXPECT_EQ(PhotoUploadError::quotaExceeded(1572864, 104857600).errorDescription(),
              I18n::text(PhotoText::quotaExceeded, 2, 100));
    // A half rounds away from zero, below a half rounds down.
    EXPECT_EQ(PhotoUploadError::quotaExceeded(2621440, 1048575).errorDescription(),
              I18n::text(PhotoText::quotaExceeded, 3, 1));
    EXPECT_EQ(PhotoUploadError::tooLarge().errorDescription(), I18n::text(PhotoText::tooLarge, 10));
    // Comparing two texts from the same table would pass even if the wording had lost its place
    // for the number, so the figure is looked for in the text itself.
    EXPECT_NE(PhotoUploadError::tooLarge().errorDescription().find("10"), std::string::npos);
}

} // namespace

} // namespace ostrakel_tests::server_photo_test_cpp
