// The scan folder of cards and policies: type and size checks, naming, replacing, detaching,
// downloads coming back and names that must never reach outside the folder.
#include "ostrakel/cert/certificate_file_store.hpp"

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/profile/insurance_policy.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "tests/support/scoped_globals.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace ostrakel_tests::certificate_file_store_test_cpp {

using namespace ostrakel;
namespace fs = std::filesystem;

namespace {

// Two distinct moments: records start with the earlier one and the store's clock gives the later
// one, so a test can tell a fresh stamp from a kept one.
const Date then = Date::fromSecondsSince1970(1'600'000'000);
const Date now = Date::fromSecondsSince1970(1'700'000'000);

// Pads the head with x to exactly the given size. A head given as a plain literal ends at its
// first zero byte, so content with a zero inside needs a string with an explicit length.
std::string bytes(std::string_view head, std::size_t size) {
    std::string out(head);
    out.resize(size, 'x');
    return out;
}

// The three contents differ in size (64, 80 and 100 bytes), so a recorded file size also tells
// which of them was stored.
const std::string jpeg = bytes("\xFF\xD8\xFF\xE0", 64);
const std::string png = bytes("\x89PNG\r\n\x1A\n", 80);
const std::string pdf = bytes("%PDF-1.7", 100);

// A file that can't be opened reads as an empty string, so a comparison with non-empty content
// also proves that the file exists.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The mask keeps the permission bits and drops the file type bits, so folders and files can be
// compared with plain octal values.
unsigned mode(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777u;
}

// The id is fixed, so separate calls stand for the same record and lead to the same file name on
// disk.
DiverCertification card() {
    DiverCertification c;
    c.id = *Uuid::parse("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    c.updatedAt = then;
    return c;
}

// The member order is needed: folder is built from temp and store from folder, and members are
// initialised as declared. The folder doesn't exist yet at this point; the first attach has to
// create it.
struct Fixture {
    tests::TempDir temp;
    fs::path folder = temp.path() / "data" / "certificates";
    CertificateFileStore store{folder, [] { return now; }};
};

} // namespace

TEST(CertificateFiles, DetectsByFirstBytesOnly) {
    struct Case {
        const char* name;
        std::string data;
        std::optional<CertificateFileType> type;
    };
    // The seven-byte case passes its length because the literal holds a zero byte. It begins just
    // like the 64-byte JPEG but is too short to get a type, while the nine bytes of the pdf case
    // are enough.
    const Case cases[] = {
        {"pdf", "%PDF-1.7\n", CertificateFileType::pdf},
        {"png", png, CertificateFileType::png},
        {"jpeg", jpeg, CertificateFileType::jpg},
        {"seven jpeg bytes", std::string("\xFF\xD8\xFF\xE0\x00\x10\x4A", 7), std::nullopt},
        {"gif", bytes("GIF89a", 32), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CertificateFiles::detect(c.data), c.type) << c.name;
    }
    EXPECT_EQ(CertificateFiles::mime(CertificateFileType::jpg), "image/jpeg");
    EXPECT_EQ(CertificateFiles::mime(CertificateFileType::png), "image/png");
    EXPECT_EQ(CertificateFiles::mime(CertificateFileType::pdf), "application/pdf");
}

TEST(CertificateFileStore, SizeIsCheckedBeforeType) {
    Fixture f;
    const auto limit = static_cast<std::size_t>(CertificateFiles::maxBytes);
    // The limit is inclusive: exactly maxBytes is stored, and one byte more is refused in the loop
    // below.
    const auto stored = f.store.attach(bytes("%PDF", limit), "big.pdf", card());
    EXPECT_EQ(stored.fileSize, CertificateFiles::maxBytes);

    // The second content is too large and also of no known type. It must still report tooLarge,
    // which fixes the order of the two checks.
    for (const std::string& data : {bytes("%PDF", limit + 1), bytes("nope", limit + 1)}) {
        // The error is caught by hand because its kind has to be read. If nothing is thrown,
        // ADD_FAILURE reports the accepted content.
        try {
            (void)f.store.attach(data, "x", card());
            ADD_FAILURE() << "accepted " << data.size() << " bytes";
        } catch (const CertificateError& error) {
            EXPECT_EQ(error.kind(), CertificateError::Kind::tooLarge);
        }
    }
    try {
        (void)f.store.attach(bytes("GIF89a", 64), "x.gif", card());
        ADD_FAILURE() << "accepted a GIF";
    } catch (const CertificateError& error) {
        EXPECT_EQ(error.kind(), CertificateError::Kind::unsupportedType);
    }
    // Only the accepted file reached the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.folder), fs::directory_iterator()), 1);
}

TEST(CertificateFileStore, ErrorsDescribeThemselvesFromTheCatalogue) {
    tests::ScopedLanguage english("en");
    EXPECT_NE(CertificateError::tooLarge().errorDescription().find("20"), std::string::npos);
    EXPECT_FALSE(CertificateError::unsupportedType().errorDescription().empty());
    EXPECT_NE(CertificateError::unreadable("card.jpg").errorDescription().find("card.jpg"),
              std::string::npos);
}

TEST(CertificateFileStore, AttachNamesTheFileByIdAndReplacesAnOldOne) {
    Fixture f;
    auto c = card();
    // An earlier removal is set so that attach has something to clear: a record with a scan must
    // not keep a removal stamp, or a sync could take the scan for a deleted one.
    c.scanRemovedAt = then;
    const auto first = f.store.attach(jpeg, "front.jpg", c);
    const std::string jpgName = c.id.text() + ".jpg";
    EXPECT_EQ(first.fileName, jpgName);
    EXPECT_EQ(first.fileType, CertificateFileType::jpg);
    EXPECT_EQ(first.fileSize, 64);
    EXPECT_EQ(first.originalFileName, "front.jpg");
    EXPECT_EQ(first.updatedAt, now);
    EXPECT_FALSE(first.scanRemovedAt);
    // The folder and the file are open to their owner only.
    EXPECT_EQ(mode(f.folder), 0700u);
    EXPECT_EQ(mode(f.folder / jpgName), 0600u);

    // The same type again replaces the file in place.
    const std::string other = bytes("\xFF\xD8\xFF\xE1", 70);
    // Each step passes on the record returned by the step before, since that one names the file
    // now on disk. Giving no original name clears front.jpg instead of keeping it.
    const auto again = f.store.attach(other, std::nullopt, first);
    EXPECT_EQ(again.fileName, jpgName);
    EXPECT_FALSE(again.originalFileName);
    EXPECT_EQ(slurp(f.folder / jpgName), other);

    // Another type writes a new name and removes the old file.
    const auto swapped = f.store.attach(png, "scan.png", again);
    EXPECT_EQ(swapped.fileName, c.id.text() + ".png");
    EXPECT_EQ(swapped.fileType, CertificateFileType::png);
    EXPECT_EQ(swapped.fileSize, 80);
    // The id stays the same and only the extension changes, so the new file doesn't overwrite the
    // old one. It has to be removed, or the record would leave a second scan behind.
    EXPECT_FALSE(fs::exists(f.folder / jpgName));
    EXPECT_EQ(f.store.url(swapped), f.folder / (c.id.text() + ".png"));
}

TEST(CertificateFileStore, AFailedWriteKeepsTheRecordAndItsFile) {
    Fixture f;
    const auto stored = f.store.attach(jpeg, "a.jpg", card());
    // A folder in the way of the new name makes the write fail.
    fs::create_directory(f.folder / (card().id.text() + ".png"));
    // The new file must be written before the old one is removed. Here the write fails, and the
    // stored record still names a JPEG with its content intact.
    EXPECT_THROW((void)f.store.attach(png, "b.png", stored), FileError);
    EXPECT_EQ(slurp(f.folder / *stored.fileName), jpeg);

    tests::TempDir blocked;
    blocked.write("file", "not a folder");
    // The parent of this folder is a regular file, so the folder can't be created. Building the
    // store still succeeds; the error comes with the first attach.
    const CertificateFileStore nowhere(blocked.path() / "file" / "certificates");
    EXPECT_THROW((void)nowhere.attach(jpeg, "a.jpg", card()), FileError);
}

TEST(CertificateFileStore, DetachStampsTheRemovalOnlyWhenAFileWasNamed) {
    Fixture f;
    const auto stored = f.store.attach(pdf, "policy.pdf", card());
    const auto detached = f.store.detach(stored);
    EXPECT_FALSE(detached.hasFile());
    // Each optional counts as true when it holds a value, so one field left over from the scan is
    // enough to fail this.
    EXPECT_FALSE(detached.fileType || detached.fileSize || detached.originalFileName);
    EXPECT_EQ(detached.scanRemovedAt, now);
    EXPECT_FALSE(fs::exists(f.folder / *stored.fileName));

    // Without a file name there is no removal to record, so the old stamp stays, while updatedAt
    // moves to the store's clock all the same.
    auto bare = card();
    bare.scanRemovedAt = then;
    const auto untouched = f.store.detach(bare);
    EXPECT_EQ(untouched.scanRemovedAt, then);
    EXPECT_EQ(untouched.updatedAt, now);
}

TEST(CertificateFileStore, NamesOutsideTheRecordsOwnFileAreNeverUsed) {
    Fixture f;
    // Files that a hostile or damaged record could name.
    fs::create_directories(f.folder);
    // The store's folder is data/certificates, so the name ../keep.jpg from the first case leads
    // to exactly this file.
    const auto outside = f.temp.path() / "data" / "keep.jpg";
    std::ofstream(outside) << "outside";
    // This record relies on getting an id other than the one of card(), so its file lies in the
    // same folder but belongs to someone else.
    DiverCertification neighbour;
    const auto theirs = f.store.attach(jpeg, "n.jpg", neighbour);

    struct Case {
        const char* label;
        std::string name;
    };
    // An empty name joined to the folder gives the folder itself, which is why the folder is
    // checked after the loop. The last case has the right id but no extension, and that isn't
    // enough either.
    const Case cases[] = {
        {"climbs out", "../keep.jpg"},
        {"empty", ""},
        {"absolute", outside.string()},
        {"another record's file", *theirs.fileName},
        {"only the id and a dot", card().id.text() + "."},
    };
    for (const auto& c : cases) {
        auto record = card();
        record.fileName = c.name;
        // Type and size match the JPEG used below, so the name alone is the reason why the store
        // refuses to use the file.
        record.fileType = CertificateFileType::jpg;
        record.fileSize = 64;
        EXPECT_FALSE(f.store.url(record)) << c.label;
        // This must leave the disk alone for each of these names; the checks after the loop look
        // at the folder, the outer file and the neighbour's scan.
        f.store.removeFile(record);
        const auto detached = f.store.detach(record);
        EXPECT_FALSE(detached.hasFile()) << c.label;
        // The record did name a file, so the removal is stamped even though nothing was deleted.
        EXPECT_EQ(detached.scanRemovedAt, now) << c.label;
        // Coming back from the server it is attached under the record's own name instead.
        const auto downloaded = f.store.storeDownloaded(jpeg, "d.jpg", record);
        EXPECT_EQ(downloaded.fileName, record.id.text() + ".jpg") << c.label;
        // All cases share one id, so the file is cleared away to let the next case start without a
        // scan of its own.
        fs::remove(f.folder / *downloaded.fileName);
    }
    EXPECT_TRUE(fs::is_directory(f.folder));
    EXPECT_EQ(slurp(outside), "outside");
    EXPECT_EQ(slurp(f.folder / *theirs.fileName), jpeg);
}

TEST(CertificateFileStore, UrlNeedsAValidRecordAndARegularFile) {
    Fixture f;
    const auto stored = f.store.attach(jpeg, "a.jpg", card());
    EXPECT_TRUE(f.store.url(stored));
    EXPECT_EQ(f.store.contents(stored), jpeg);

    auto invalid = stored;
    // A level of 121 characters makes the record invalid. url then gives nothing, although the
    // file is present and its name is right.
    invalid.level = std::string(121, 'x');
    EXPECT_FALSE(f.store.url(invalid));

    fs::remove(f.folder / *stored.fileName);
    EXPECT_FALSE(f.store.url(stored));
    // For a missing file url answers with an empty optional, but contents throws, so a caller
    // can't mistake the loss for an empty scan.
    EXPECT_THROW((void)f.store.contents(stored), FileError);

    // A link in place of the file is not the scan.
    const auto target = f.temp.path() / "elsewhere.jpg";
    // The target holds the same bytes as the scan, so being a link is the only thing that can rule
    // it out.
    std::ofstream(target) << jpeg;
    fs::create_symlink(target, f.folder / *stored.fileName);
    EXPECT_FALSE(f.store.url(stored));
    f.store.removeFile(stored);
    // Removing the record's file must not follow the link and delete what it points to.
    EXPECT_TRUE(fs::exists(target));
}

TEST(CertificateFileStore, DownloadOfTheOwnFileKeepsTheRecordAndDropsLeftovers) {
    Fixture f;
    auto stored = f.store.attach(jpeg, "front.jpg", card());
    // The older stamp makes the comparison with the returned record fail if the download touches
    // updatedAt.
    stored.updatedAt = then;
    const std::string lower = card().id.lowercaseText();
    // Leftovers are matched by id without regard to case: a lowercase id and an uppercase
    // extension both go, while unrelated.png stays because its stem isn't the id.
    std::ofstream(f.folder / (lower + ".png")) << png;
    std::ofstream(f.folder / (card().id.text() + ".PDF")) << pdf;
    std::ofstream(f.folder / "unrelated.png") << png;

    // The content differs but is 64 bytes long, just as recorded. The matching size makes it the
    // record's own file, so the bytes are written, the record stays as it is and the offered name
    // is dropped.
    const std::string same = bytes("\xFF\xD8\xFF\xDB", 64);
    const auto back = f.store.storeDownloaded(same, "ignored.jpg", stored);
    EXPECT_EQ(back, stored);
    EXPECT_EQ(slurp(f.folder / *stored.fileName), same);
    EXPECT_FALSE(fs::exists(f.folder / (lower + ".png")));
    EXPECT_FALSE(fs::exists(f.folder / (card().id.text() + ".PDF")));
    EXPECT_TRUE(fs::exists(f.folder / "unrelated.png"));

    // Another size is a new scan: attached, named anew, stamped.
    const auto other = f.store.storeDownloaded(bytes("\xFF\xD8\xFF\xDB", 65), "server.jpg", back);
    // One byte more than the recorded 64 is enough to leave the path for the own file: the record
    // takes the server's file name and a new stamp.
    EXPECT_EQ(other.fileSize, 65);
    EXPECT_EQ(other.originalFileName, "server.jpg");
    EXPECT_EQ(other.updatedAt, now);

    // A policy goes through the same store.
    InsurancePolicy policy;
    // A fresh policy names no file, so the download is attached under the policy's own id.
    const auto withScan = f.store.storeDownloaded(pdf, "ins-x.pdf", policy);
    EXPECT_EQ(withScan.fileName, policy.id.text() + ".pdf");
    EXPECT_TRUE(withScan.isValid());
    EXPECT_TRUE(f.store.url(withScan));
}

} // namespace ostrakel_tests::certificate_file_store_test_cpp
