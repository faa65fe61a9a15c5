// Map files from the resources, the cache and the download; files picked by the user; pages
// of PDF documents and images.
#include "ostrakel/atlas/vizu_atlas_map_repo.hpp"

#include "map_files_fixture.hpp"
#include "ostrakel/atlas/vizu_atlas_map_pages.hpp"
#include "ostrakel/util/sha256.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace ostrakel_tests::vizu_atlas_map_repo_test_cpp {

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;
using VizuAtlasMap::Reason;

/// Serves a fixed body per address; counts requests; fails everything when told to.
class FileHttp final : public VizuAtlasMap::Http {
public:
    // Bodies by full address; tests change an entry to let the server hold a newer file.
    std::map<std::string, std::string> files;
    std::optional<int> failWith;
    int calls = 0;

    // An unknown address gives 404 with an empty body. A set failWith replaces the status but
    // leaves the body as it was, so a repo that looked only at the bytes would take a 503 for a
    // good file. The body ignores the size limit it is given.
    VizuAtlasMap::Reply get(const std::string& url, const CancellationToken&) override {
        ++calls;
        VizuAtlasMap::Reply r;
        const auto found = files.find(url);
        r.status = failWith ? *failWith : (found == files.end() ? 404 : 200);
        const std::string body = found == files.end() ? "" : found->second;
        r.body = [body](std::int64_t) { return std::optional<std::string>(body); };
        return r;
    }
};

class TempDir {
public:
    // mkdtemp writes the unique name over the X characters, so it needs a writable buffer. It
    // returns a pointer into that buffer, which is copied into the path before the string goes
    // away.
    TempDir() {
        std::string name = (fs::temp_directory_path() / "trevanor-map-repo-XXXXXX").string();
        path_ = ::mkdtemp(name.data());
    }
    // The overload with an error code is used so that a failed removal does not throw out of the
    // destructor.
    ~TempDir() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The temporary stream is closed at the end of the statement, so the bytes can be read back as
// soon as this returns.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The order of members matters: the repo is built last from the folder and the client above it,
// and is destroyed first. Its callbacks hold a pointer to this fixture and read the clock and the
// bundle at each call, so a test can change both after construction. A copied fixture would still
// read those of the original.
struct Fixture {
    TempDir dir;
    std::shared_ptr<FileHttp> http = std::make_shared<FileHttp>();
    std::map<std::string, std::string> bundle;
    std::int64_t clock = 1000;
    VizuAtlasMapRepo repo{dir.path() / "atlas-maps", http, [this] { return clock; },
                          [this](const std::string& name) -> std::optional<std::string> {
                              const auto found = bundle.find(name);
                              return found == bundle.end() ? std::nullopt
                                                           : std::optional(found->second);
                          }};

    // Works out the cache file names apart from the repo, so the tests also pin the naming: the
    // digest of the address, with one ending for the bytes and another for the notes on them.
    fs::path data(const std::string& url) const { return repo.dir() / (sha256Hex(url) + ".bin"); }
    fs::path meta(const std::string& url) const { return repo.dir() / (sha256Hex(url) + ".meta"); }
};

const std::string url = "https://maps.example.org/a.pdf";
const std::string pdf = "%PDF-1.4 one";

// Has no bundled file, so loading it goes by way of the cache and the download.
VizuAtlasMap::Sheet remoteSheet() {
    VizuAtlasMap::Sheet s;
    s.planId = "p";
    s.fetchUrl = url;
    return s;
}

TEST(VizuAtlasMapRepo, BundledFileWinsAndIsNeverDownloaded) {
    Fixture f;
    f.bundle["x.pdf"] = pdf;
    auto sheet = remoteSheet();
    sheet.bundledFile = "x.pdf";
    sheet.catalogSha256 = VizuAtlasMap::sha256(pdf);
    // The sheet has a fetch address too, but even a forced load uses the bundled file. It has no
    // fetch time because nothing was fetched.
    for (const bool force : {false, true}) {
        const auto got = f.repo.load(sheet, force);
        ASSERT_TRUE(std::holds_alternative<VizuAtlasMapReady>(got));
        const auto& ready = std::get<VizuAtlasMapReady>(got);
        EXPECT_TRUE(ready.cached);
        EXPECT_FALSE(ready.fetchedAt);
        EXPECT_EQ(ready.sameAsCatalog, true);
    }
    EXPECT_EQ(f.http->calls, 0);
    // A missing bundled file is a failure in itself, with no status, although the sheet still has
    // an address to download from.
    sheet.bundledFile = "missing.pdf";
    EXPECT_EQ(f.repo.load(sheet, false),
              VizuAtlasMapLoaded(VizuAtlasMapFailed{Reason::notFound, std::nullopt}));
    f.bundle["junk.pdf"] = "<html>";
    sheet.bundledFile = "junk.pdf";
    EXPECT_EQ(f.repo.load(sheet, false),
              VizuAtlasMapLoaded(VizuAtlasMapFailed{Reason::wrongType, std::nullopt}));
    sheet.bundledFile.reset();
    sheet.fetchUrl.reset();
    EXPECT_EQ(f.repo.load(sheet, false),
              VizuAtlasMapLoaded(VizuAtlasMapFailed{Reason::noFileLink, std::nullopt}));
}

TEST(VizuAtlasMapRepo, DownloadIsCachedAndShared) {
    Fixture f;
    f.http->files[url] = pdf;
    auto sheet = remoteSheet();
    // This cannot equal a real digest. The file is kept and shown all the same; the mismatch is
    // only reported in sameAsCatalog.
    sheet.catalogSha256 = "FF";
    const auto first = f.repo.load(sheet, false);
    ASSERT_TRUE(std::holds_alternative<VizuAtlasMapReady>(first));
    EXPECT_FALSE(std::get<VizuAtlasMapReady>(first).cached);
    EXPECT_EQ(std::get<VizuAtlasMapReady>(first).fetchedAt, 1000);
    EXPECT_EQ(std::get<VizuAtlasMapReady>(first).sameAsCatalog, false);
    EXPECT_EQ(readFile(f.data(url)), pdf);
    // The notes hold the digest of the bytes on the first line and the fetch time from the clock
    // on the second.
    EXPECT_EQ(readFile(f.meta(url)), VizuAtlasMap::sha256(pdf) + "\n1000");

    // Another plan with the same address finds the entry of the first, because the cache goes by
    // address and not by plan. This sheet has no catalogue digest, so sameAsCatalog stays empty
    // instead of false.
    auto twin = remoteSheet();
    twin.planId = "other";
    const auto second = f.repo.load(twin, false);
    ASSERT_TRUE(std::holds_alternative<VizuAtlasMapReady>(second));
    EXPECT_TRUE(std::get<VizuAtlasMapReady>(second).cached);
    EXPECT_EQ(std::get<VizuAtlasMapReady>(second).fetchedAt, 1000);
    EXPECT_FALSE(std::get<VizuAtlasMapReady>(second).sameAsCatalog);
    EXPECT_EQ(f.http->calls, 1);

    // Only the cache folder holds files, named by the digest of the address.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(f.repo.dir())) {
        EXPECT_EQ(entry.path().stem().string(), sha256Hex(url));
        ++files;
    }
    // One file of bytes and one of notes; nothing temporary is left behind by the write.
    EXPECT_EQ(files, 2u);
}

TEST(VizuAtlasMapRepo, ForcedLoadReplacesAndAFailedOneKeepsTheEntry) {
    Fixture f;
    f.http->files[url] = pdf;
    ASSERT_TRUE(std::holds_alternative<VizuAtlasMapReady>(f.repo.load(remoteSheet(), false)));
    f.http->files[url] = "%PDF-1.4 two";
    f.clock = 2000;
    // The entry on disk is still valid, so only the force flag can lead to the new bytes and the
    // new time.
    const auto forced = f.repo.load(remoteSheet(), true);
    ASSERT_TRUE(std::holds_alternative<VizuAtlasMapReady>(forced));
    EXPECT_EQ(std::get<VizuAtlasMapReady>(forced).bytes, "%PDF-1.4 two");
    EXPECT_EQ(f.repo.cached(url)->fetchedAt, 2000);

    // The server now refuses, and the forced load reports that without falling back to the cache.
    // The entry must survive, or a failed refresh would cost the user a working file.
    f.http->failWith = 503;
    EXPECT_EQ(f.repo.load(remoteSheet(), true),
              VizuAtlasMapLoaded(VizuAtlasMapFailed{Reason::server, 503}));
    ASSERT_TRUE(f.repo.cached(url));
    EXPECT_EQ(f.repo.cached(url)->bytes, "%PDF-1.4 two");

    f.repo.forget(url);
    EXPECT_FALSE(fs::exists(f.data(url)));
    EXPECT_FALSE(fs::exists(f.meta(url)));
    f.repo.forget(url); // nothing left to remove is fine
}

TEST(VizuAtlasMapRepo, CacheEntriesAreCheckedOnEveryLookup) {
    Fixture f;
    fs::create_directories(f.repo.dir());
    const std::string digest = VizuAtlasMap::sha256(pdf);
    writeFile(f.data(url), pdf);

    // Notes without a second line are still good for checking the bytes; only the fetch time is
    // unknown. A time that is not a number is treated the same way below.
    writeFile(f.meta(url), digest);
    ASSERT_TRUE(f.repo.cached(url));
    EXPECT_FALSE(f.repo.cached(url)->fetchedAt);

    writeFile(f.meta(url), digest + "\nsoon");
    EXPECT_FALSE(f.repo.cached(url)->fetchedAt);

    writeFile(f.data(url), "<html>");
    EXPECT_FALSE(f.repo.cached(url));
    EXPECT_TRUE(fs::exists(f.data(url))); // an unknown kind deletes nothing

    writeFile(f.data(url), pdf);
    // An upper-case digest is the same number but not the same text, so the entry counts as
    // damaged. The bytes are then removed while the notes stay. The cast matters because toupper
    // is undefined for negative char values.
    std::string upper = digest;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    writeFile(f.meta(url), upper + "\n5");
    EXPECT_FALSE(f.repo.cached(url));
    EXPECT_FALSE(fs::exists(f.data(url)));
    EXPECT_TRUE(fs::exists(f.meta(url)));

    // With the bytes gone, a plain load has to download again and replace the leftover notes.
    f.http->files[url] = pdf;
    ASSERT_TRUE(std::holds_alternative<VizuAtlasMapReady>(f.repo.load(remoteSheet(), false)));
    EXPECT_EQ(f.http->calls, 1);

    // A symbolic link in place of a cache file is not followed.
    fs::remove(f.data(url));
    // The target holds the right bytes and the notes match them, so the link itself is the only
    // reason left to refuse the entry.
    writeFile(f.dir.path() / "elsewhere.pdf", pdf);
    fs::create_symlink(f.dir.path() / "elsewhere.pdf", f.data(url));
    EXPECT_FALSE(f.repo.cached(url));
}

TEST(VizuAtlasMapRepo, FilesOfTheUser) {
    Fixture f;
    const fs::path exact = f.dir.path() / "exact.pdf";
    // The 5 bytes of signature and maxBytes - 5 of filling make exactly maxBytes, which is still
    // accepted. The resize below adds one byte and tips it over.
    writeFile(exact,
              "%PDF-" + std::string(static_cast<std::size_t>(VizuAtlasMap::maxBytes) - 5, 'x'));
    const auto ok = f.repo.fromFile(exact);
    ASSERT_TRUE(std::holds_alternative<VizuAtlasMapReady>(ok));
    EXPECT_TRUE(std::get<VizuAtlasMapReady>(ok).fromFile);
    EXPECT_EQ(std::get<VizuAtlasMapReady>(ok).fetchedAt, 1000);
    EXPECT_FALSE(std::get<VizuAtlasMapReady>(ok).sameAsCatalog);
    fs::resize_file(exact, static_cast<std::uintmax_t>(VizuAtlasMap::maxBytes) + 1);
    EXPECT_EQ(f.repo.fromFile(exact),
              VizuAtlasMapLoaded(VizuAtlasMapFailed{Reason::tooLarge, std::nullopt}));
    fs::remove(exact);

    const fs::path empty = f.dir.path() / "empty.pdf";
    writeFile(empty, "");
    const fs::path pipe = f.dir.path() / "pipe";
    // Opening a pipe for reading normally waits for a writer, and there is none here. The test
    // would hang if the repo opened it like an ordinary file.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // An empty file, a pipe, a missing path and a folder all end in the same reason, since none of
    // them yields usable bytes.
    for (const auto& path : {empty, pipe, f.dir.path() / "missing.pdf", f.dir.path()}) {
        EXPECT_EQ(f.repo.fromFile(path),
                  VizuAtlasMapLoaded(VizuAtlasMapFailed{Reason::notFound, std::nullopt}))
            << path;
    }
    // Empty here means that the bytes could not be read, which is told apart from bytes of an
    // unknown type in the next check.
    EXPECT_EQ(f.repo.fromBytes(std::nullopt),
              VizuAtlasMapLoaded(VizuAtlasMapFailed{Reason::notFound, std::nullopt}));
    EXPECT_EQ(f.repo.fromBytes(std::string("text")),
              VizuAtlasMapLoaded(VizuAtlasMapFailed{Reason::wrongType, std::nullopt}));

    const fs::path small = f.dir.path() / "small";
    writeFile(small, "12345");
    // The limit is inclusive: 5 bytes fit a limit of 5, while a limit of 4 gives nothing, not a
    // shortened text.
    EXPECT_EQ(VizuAtlasMap::readBounded(small, 5), "12345");
    EXPECT_FALSE(VizuAtlasMap::readBounded(small, 4));
    EXPECT_FALSE(VizuAtlasMap::readBounded(pipe, 100));
}

TEST(VizuAtlasMapRepo, BundledPlanNamesCannotLeaveTheResources) {
    // The names try a step to the parent folder, a subfolder, a leading dot and a missing ending,
    // so only a plain file name with an ending can be looked up.
    for (const char* name : {"../catalog.json", "plans/x.pdf", ".hidden.pdf", "noext", ""}) {
        EXPECT_FALSE(VizuAtlasMapRepo::bundledPlan(name)) << name;
    }
}

TEST(VizuAtlasMapPages, PdfPageCountsSizesAndRendering) {
    // A document may have up to 200 pages; 201 is refused, and so is one without pages.
    EXPECT_TRUE(VizuAtlasMapPages::open(trevanor_test::makePdf(200), "pdf"));
    EXPECT_FALSE(VizuAtlasMapPages::open(trevanor_test::makePdf(201), "pdf"));
    EXPECT_FALSE(VizuAtlasMapPages::open(trevanor_test::makePdf(0), "pdf"));
    EXPECT_FALSE(VizuAtlasMapPages::open("%PDF-1.4 broken", "pdf"));

    const auto pages = VizuAtlasMapPages::open(trevanor_test::makePdf(3, 200, 100), "pdf");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->count(), 3);
    // Page indexes start at 0, and one outside the document still gives a page: 5 has a size here
    // although there are three pages, and -1 renders below.
    EXPECT_EQ(pages->displaySize(5), (std::pair{200.0, 100.0}));
    const auto page = pages->render(-1);
    ASSERT_TRUE(page);
    // The longer side is scaled to 2048, a factor of 10.24 for a width of 200, so the height of
    // 100 becomes 1024.
    EXPECT_EQ(page->width, 2048);
    EXPECT_EQ(page->height, 1024);
    // Reads the first of the three bytes of a pixel, with rows stored one after another. For (100,
    // 500) that is (500 * 2048 + 100) * 3 = 3072300.
    const auto at = [&](std::int64_t x, std::int64_t y) {
        return page->rgb[static_cast<std::size_t>((y * page->width + x) * 3)];
    };
    EXPECT_LT(at(100, 500), 30);   // the black left half
    EXPECT_GT(at(1900, 500), 225); // white where nothing is drawn

    // A quarter turn in the page's rotation swaps the sides, so both the display size and the
    // rendered picture come out upright.
    const auto turned = VizuAtlasMapPages::open(trevanor_test::makePdf(1, 200, 100, 90), "pdf");
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->displaySize(0), (std::pair{100.0, 200.0}));
    const auto upright = turned->render(0);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->width, 1024);
    EXPECT_EQ(upright->height, 2048);
}

TEST(VizuAtlasMapPages, ImagesAreBoundedBeforeDecoding) {
    ImageCodec::Picture picture{40, 20, std::vector<std::uint8_t>(40 * 20 * 3, 200)};
    const std::string jpeg = ImageCodec::encodeJpeg(picture, 90);
    const auto pages = VizuAtlasMapPages::open(jpeg, "jpeg");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->count(), 1);
    EXPECT_FALSE(pages->displaySize(0));
    // An image counts as one page, so each index gives the same picture, at its own size and not
    // scaled up to 2048.
    for (const int index : {0, 7, -3}) {
        const auto shown = pages->render(index);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->width, 40);
        EXPECT_EQ(shown->height, 20);
    }
    // The first picture is too large in area, at 12001 * 10000 = 120010000 pixels. The second has
    // only 200001 pixels but one extremely long side.
    EXPECT_FALSE(VizuAtlasMapPages::decodeImage(trevanor_test::pngHeader(12001, 10000)));
    EXPECT_FALSE(VizuAtlasMapPages::decodeImage(trevanor_test::pngHeader(1, 200001)));
    // The size is modest here, but there is no image data behind the header, so decoding fails.
    EXPECT_FALSE(VizuAtlasMapPages::open(trevanor_test::pngHeader(100, 100), "png"));
    EXPECT_FALSE(VizuAtlasMapPages::open("GIF89a......", "gif"));
}

TEST(VizuAtlasMapPages, CutStaysInsideThePicture) {
    ImageCodec::Picture picture{4, 2, {}};
    // Each pixel holds its own index in all three channels, so the result shows where it was cut
    // from. With 4 pixels to a row, the cut at (1, 1) starts at 1 * 4 + 1 = 5 and takes 5 and 6.
    for (int i = 0; i < 8; ++i) {
        picture.rgb.insert(picture.rgb.end(), 3, static_cast<std::uint8_t>(i));
    }
    const auto cut = cutPicture(picture, 1, 1, 2, 1);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->rgb, (std::vector<std::uint8_t>{5, 5, 5, 6, 6, 6}));
    // A cut that does not fit is refused, not trimmed: 3 + 2 = 5 goes past the width of 4. A width
    // of 0 and a negative corner are refused as well.
    EXPECT_FALSE(cutPicture(picture, 3, 0, 2, 1));
    EXPECT_FALSE(cutPicture(picture, 0, 0, 0, 1));
    EXPECT_FALSE(cutPicture(picture, -1, 0, 1, 1));
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_map_repo_test_cpp
