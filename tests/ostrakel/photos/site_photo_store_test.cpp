// The dive sites' own photo folder: the size and type tests, file names, order, what a start
// drops, removal by site, and index records that would reach outside the folder.
#include "ostrakel/photos/site_photo_store.hpp"

#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/util/date_coding.hpp"

#include "../../support/temp_dir.hpp"
#include "photo_fixtures.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sys/stat.h>

namespace ostrakel_tests::site_photo_store_test_cpp {

namespace {

using namespace ostrakel;
using ostrakel::tests::TempDir;
namespace fs = std::filesystem;

// Drives the site photo store through a real temporary folder: pictures are added, then the
// returned records, the files and the JSON index are compared. Several tests open a second store
// on the same folder, because loading is where records are checked against files and unsuitable
// names are held back. The two fixed site ids let each test show that work on one site leaves the
// other alone.
const Uuid siteA = *Uuid::parse("11111111-1111-4111-8111-111111111111");
const Uuid siteB = *Uuid::parse("22222222-2222-4222-8222-222222222222");

void write(const fs::path& path, const std::string& bytes) {
    // Opening for output truncates, so an existing index is replaced as a whole. The stream is
    // flushed and closed when it leaves scope.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SitePhotoStore, AddsFilesNamedByTheirId) {
    TempDir dir;
    SitePhotoStore store(dir.path() / "sitephotos");
    const std::string jpeg = tests::makeJpeg(8, 8);
    // The store makes up the id itself, and the caller learns it from the returned record.
    const SitePhoto photo = store.add(jpeg, siteA, Date::fromSecondsSince1970(100));
    EXPECT_EQ(photo.fileName, photo.id.text() + ".jpg");
    EXPECT_EQ(readAll(dir.path() / "sitephotos" / photo.fileName), jpeg);
    const SitePhoto png = store.add(tests::makePng(2, 2, false), siteA, Date::now());
    // The extension comes from the content, as add is given no type or name.
    EXPECT_TRUE(png.fileName.ends_with(".png"));
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "sitephotos").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((dir.path() / "sitephotos" / photo.fileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The index reads back in a new store, in either UUID case.
    SitePhotoStore again(dir.path() / "sitephotos");
    ASSERT_EQ(again.all().size(), 2u);
    EXPECT_EQ(again.all()[0], photo);
}

TEST(SitePhotoStore, RefusesBeforeWritingAnything) {
    TempDir dir;
    SitePhotoStore store(dir.path() / "sitephotos");
    std::string exact = tests::makeJpeg(8, 8);
    // Pads the picture with NUL bytes up to the limit; its leading bytes still identify it as a
    // JPEG.
    exact.resize(static_cast<std::size_t>(SitePhotoStore::maxBytes), '\0');
    EXPECT_NO_THROW(store.add(exact, siteA, Date::now()));
    struct Case {
        const char* name;
        std::string bytes;
        SitePhotoError::Kind kind;
    };
    // The first case is the accepted picture plus one byte. The two-byte case shows that the start
    // marker alone does not make a JPEG. The AVIF case has the same box layout as HEIC, so the
    // brand after "ftyp" must be read.
    const Case cases[] = {
        {"one byte over", exact + "x", SitePhotoError::Kind::tooLarge},
        {"FF D8 alone", "\xFF\xD8", SitePhotoError::Kind::unsupportedType},
        {"avif",
         std::string("\0\0\0\x18"
                     "ftypavif",
                     12),
         SitePhotoError::Kind::unsupportedType},
    };
    for (const auto& c : cases) {
        try {
            store.add(c.bytes, siteA, Date::now());
            ADD_FAILURE() << c.name;
        } catch (const SitePhotoError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.name;
            EXPECT_FALSE(error.localizedDescription().empty());
        }
    }
    // The one record is the picture of exactly the maximum size.
    EXPECT_EQ(store.all().size(), 1u);
    // The brand "mif1" is accepted and stored as .heic, although these twelve bytes hold no
    // picture: the type test looks at the header only.
    EXPECT_TRUE(store
                    .add(std::string("\0\0\0\x18"
                                     "ftypmif1",
                                     12),
                         siteA, Date::now())
                    .fileName.ends_with(".heic"));
}

TEST(SitePhotoStore, OrdersASitesPhotosOldestFirst) {
    TempDir dir;
    SitePhotoStore store(dir.path() / "sitephotos");
    const std::string jpeg = tests::makeJpeg(8, 8);
    const auto late = store.add(jpeg, siteA, Date::fromSecondsSince1970(300));
    const auto first = store.add(jpeg, siteA, Date::fromSecondsSince1970(100));
    const auto second = store.add(jpeg, siteA, Date::fromSecondsSince1970(100));
    store.add(jpeg, siteB, Date::fromSecondsSince1970(50));
    // Equal dates keep the order of adding, and ids play no part in it. The photo dated 50 is
    // missing because it belongs to the other site.
    EXPECT_EQ(store.photos(siteA), (std::vector<SitePhoto>{first, second, late}));
}

TEST(SitePhotoStore, StartDropsRecordsWithoutFilesAndHoldsForeignNames) {
    TempDir dir;
    const fs::path folder = dir.path() / "sitephotos";
    std::string kept;
    {
        SitePhotoStore store(folder);
        const std::string jpeg = tests::makeJpeg(8, 8);
        kept = store.add(jpeg, siteA, Date::now()).fileName;
        // Deletes the file behind the store's back, leaving its record in the index for the next
        // start to drop.
        fs::remove(folder / store.add(jpeg, siteB, Date::now()).fileName);
    }
    // A record whose name leads out of the folder, with a file there to be harmed.
    write(dir.path() / "victim.jpg", "precious");
    // Adds to the index the store wrote, so it now lists three records: one intact, one without a
    // file and one with a foreign name.
    auto index = nlohmann::json::parse(readAll(folder / "index.json"));
    index.push_back({{"id", "33333333-3333-4333-8333-333333333333"},
                     {"siteID", siteA.text()},
                     {"fileName", "../victim.jpg"},
                     {"addedAt", 1.5}});
    write(folder / "index.json", index.dump());

    SitePhotoStore store(folder);
    ASSERT_EQ(store.all().size(), 1u);
    EXPECT_EQ(store.all()[0].fileName, kept);
    // The foreign name is reported as an issue rather than vanishing silently.
    EXPECT_FALSE(store.issues().empty());
    // The argument lists the sites to keep, so an empty set removes every loaded photo. The held
    // record's target must survive this.
    store.prune({});
    EXPECT_TRUE(store.all().empty());
    EXPECT_EQ(readAll(dir.path() / "victim.jpg"), "precious");
    // A record built by hand gets no path either, so the name is checked on use as well as on
    // load.
    EXPECT_FALSE(store.url(SitePhoto{Uuid::random(), siteA, "../victim.jpg", Date::now()}));
}

TEST(SitePhotoStore, RemovesBySite) {
    TempDir dir;
    SitePhotoStore store(dir.path() / "sitephotos");
    const std::string jpeg = tests::makeJpeg(8, 8);
    const auto a = store.add(jpeg, siteA, Date::now());
    const auto b = store.add(jpeg, siteB, Date::now());
    // Here the argument lists the sites to remove, so an empty set does nothing, the reverse of
    // prune.
    store.removeSites({});
    EXPECT_EQ(store.all().size(), 2u);
    store.removeSites({siteA});
    EXPECT_EQ(store.all(), std::vector<SitePhoto>{b});
    EXPECT_FALSE(fs::exists(dir.path() / "sitephotos" / a.fileName));
    store.prune({siteB});
    EXPECT_EQ(store.all().size(), 1u);
    // A record the index does not hold: its file goes, the index stays as it was.
    store.remove(a);
    EXPECT_EQ(store.all().size(), 1u);
    store.prune({});
    EXPECT_TRUE(store.all().empty());
    // A fresh store confirms that the removals reached the disk.
    EXPECT_TRUE(SitePhotoStore(dir.path() / "sitephotos").all().empty());
}

} // namespace

} // namespace ostrakel_tests::site_photo_store_test_cpp
