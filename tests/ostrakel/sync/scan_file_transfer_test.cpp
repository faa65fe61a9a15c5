// One run of scan transfers against the stand-in server: which requests go out, what is
// counted, what is fetched and where a failure stops the run.
#include "ostrakel/sync/scan_file_transfer.hpp"

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/profile/insurance_policy.hpp"
#include "tests/support/sync_rig.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace ostrakel_tests::scan_file_transfer_test_cpp {

using namespace ostrakel;
using namespace ostrakel::tests;
namespace fs = std::filesystem;

namespace {

// The explicit length 4 builds the signature from exactly those bytes. The size is that of the
// whole file and must be at least 4, or resize would cut the signature. Another fill gives a file
// of equal size with other bytes.
std::string jpeg(std::size_t size, char fill = 'j') {
    std::string out("\xFF\xD8\xFF\xE0", 4);
    out.resize(size, fill);
    return out;
}

// The size includes the eight bytes of the header, so pdf(500) is 500 bytes long.
std::string pdf(std::size_t size) {
    std::string out("%PDF-1.7");
    out.resize(size, 'p');
    return out;
}

// The order of the members matters: client, cards and policies are initialised from rig, so rig
// has to be declared before them. Tests fill the two lists and then call go().
struct ScanRun {
    SyncRig rig;
    SyncClient& client = rig.signedIn();
    CertificateFileStore cards{rig.dir.path() / "certificates"};
    CertificateFileStore policies{rig.dir.path() / "insurance"};
    std::vector<DiverCertification> cardList;
    std::vector<InsurancePolicy> policyList;
    /// What the run told of its files: moved, of all.
    std::vector<std::pair<int, int>> moves;

    // Builds the kinds afresh from the lists, so a test may change its records between two runs.
    // Index 0 holds the certifications and index 1 the policies; a download's kind refers to these
    // places.
    ScanFileTransfer::Outcome go() {
        moves.clear();
        std::vector<ScanFileTransfer::Kind> kinds(2);
        kinds[0].folder = cards.directory();
        for (const auto& c : cardList) {
            kinds[0].records.push_back(ScanFileTransfer::entry(c, c.id.lowercaseText(), cards));
        }
        kinds[1].folder = policies.directory();
        for (const auto& p : policyList) {
            // Policies are filed under syncFileID, which the tests expect to be "ins-" and the
            // lowercase id. This keeps them apart from the certifications, whose files lie under
            // the same server path.
            kinds[1].records.push_back(ScanFileTransfer::entry(p, p.syncFileID(), policies));
        }
        // Cleared right before the run, so the request counts cover this run alone and not what
        // was logged earlier.
        rig.server.clearRequests();
        return ScanFileTransfer::run(
            client, kinds, rig.dir.path(), {},
            [this](int moved, int total) { moves.emplace_back(moved, total); });
    }
    // The listing counts too, because "/v1/certifications/files" starts with the same prefix. A
    // result of 1 therefore means that no single file was sent, fetched or deleted.
    std::size_t fileRequests() const {
        std::size_t n = 0;
        for (const auto& r : rig.server.requests()) {
            n += r.path.starts_with("/v1/certifications/") ? 1 : 0;
        }
        return n;
    }
};

} // namespace

// The records have no file and the server holds none, yet the listing is still asked for, since
// only it can tell that nothing waits there.
TEST(ScanFileTransfer, NothingToDoIsOneListing) {
    ScanRun run;
    run.cardList.push_back(DiverCertification{});
    run.policyList.push_back(InsurancePolicy{});
    const auto outcome = run.go();
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.sent, 0);
    EXPECT_TRUE(outcome.downloads.empty());
    EXPECT_EQ(run.fileRequests(), 1u);
    EXPECT_EQ(run.rig.server.count("GET", "/v1/certifications/files"), 1u);
}

TEST(ScanFileTransfer, UploadsWithTheRecordsNameAndType) {
    ScanRun run;
    DiverCertification named;
    named = run.cards.attach(jpeg(300), "front.jpg", named);
    DiverCertification unnamed = run.cards.attach(jpeg(200), std::nullopt, DiverCertification{});
    // Without a stored type the upload must fall back to the general binary type, although the
    // bytes are those of a JPEG. The missing size must not keep the file from being sent.
    unnamed.fileType.reset();
    unnamed.fileSize.reset();
    InsurancePolicy policy = run.policies.attach(pdf(500), "policy.pdf", InsurancePolicy{});
    // Same size on the server: nothing to send, even with other bytes.
    DiverCertification same = run.cards.attach(jpeg(90, 'a'), "same.jpg", DiverCertification{});
    run.rig.server.putCertificateFile(SyncRig::email, same.id.lowercaseText(), jpeg(90, 'b'),
                                      "image/jpeg", "same.jpg");
    run.cardList = {named, unnamed, same};
    run.policyList = {policy};

    const auto outcome = run.go();
    ASSERT_FALSE(outcome.error);
    // The named card, the unnamed card and the policy; the card of equal size is not counted.
    EXPECT_EQ(outcome.sent, 3);
    // Reads the server's request log, which go() clears, so it has to be called after the run it
    // asks about.
    const auto puts = [&](const std::string& id) {
        return run.rig.server.requests("PUT", "/v1/certifications/" + id + "/file");
    };
    const auto first = puts(named.id.lowercaseText());
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0].parts.size(), 1u);
    EXPECT_EQ(first[0].parts[0].fileName, "front.jpg");
    EXPECT_EQ(first[0].parts[0].contentType, "image/jpeg");
    const auto second = puts(unnamed.id.lowercaseText());
    ASSERT_EQ(second.size(), 1u);
    // The card was attached without an original name, so the name the store gave it is the one
    // sent.
    EXPECT_EQ(second[0].parts[0].fileName, *unnamed.fileName);
    EXPECT_EQ(second[0].parts[0].contentType, "application/octet-stream");
    const auto third = puts("ins-" + policy.id.lowercaseText());
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].parts[0].contentType, "application/pdf");
    EXPECT_EQ(run.rig.server.certificateFile(SyncRig::email, "ins-" + policy.id.lowercaseText()),
              pdf(500));
    EXPECT_TRUE(puts(same.id.lowercaseText()).empty());
    // The server still holds the bytes filled with 'b', which proves that equal size alone decides
    // and the content is not compared.
    EXPECT_EQ(run.rig.server.certificateFile(SyncRig::email, same.id.lowercaseText()),
              jpeg(90, 'b'));
}

TEST(ScanFileTransfer, RemovalsDeleteOlderServerFilesAndFetchNewerOnes) {
    ScanRun run;
    // In seconds, whereas the server's file times below are in milliseconds. 1'700'000'000'000 is
    // this same moment, and the newer file is one millisecond later.
    const double removal = 1'700'000'000;
    DiverCertification older;
    older.scanRemovedAt = Date::fromSecondsSince1970(removal);
    DiverCertification newer;
    newer.scanRemovedAt = older.scanRemovedAt;
    DiverCertification missing = run.cards.attach(jpeg(64), "m.jpg", DiverCertification{});
    // The record still names its scan but the file is gone from disk, so it has to be fetched
    // again even though the server's size matches.
    fs::remove(*run.cards.url(missing));
    InsurancePolicy fresh;
    auto& server = run.rig.server;
    server.putCertificateFile(SyncRig::email, older.id.lowercaseText(), jpeg(10), "image/jpeg",
                              "old.jpg", 1'700'000'000'000);
    server.putCertificateFile(SyncRig::email, newer.id.lowercaseText(), jpeg(11), "image/png",
                              "new.png", 1'700'000'000'001);
    // The empty original name makes the run build one from the id and the type's extension.
    server.putCertificateFile(SyncRig::email, missing.id.lowercaseText(), jpeg(64), "image/jpeg",
                              "");
    server.putCertificateFile(SyncRig::email, "ins-" + fresh.id.lowercaseText(), pdf(40),
                              "application/pdf", "");
    // Nobody's file: neither fetched nor deleted.
    server.putCertificateFile(SyncRig::email, "ins-stray", pdf(40), "application/pdf", "x.pdf");
    run.cardList = {older, newer, missing};
    run.policyList = {fresh};

    const auto outcome = run.go();
    ASSERT_FALSE(outcome.error);
    // A deletion on the server does not count as a file sent.
    EXPECT_EQ(outcome.sent, 0);
    // A file exactly as old as the removal still counts as older and is deleted; it takes a later
    // time to be fetched instead.
    EXPECT_FALSE(server.certificateFile(SyncRig::email, older.id.lowercaseText()));
    EXPECT_TRUE(server.certificateFile(SyncRig::email, "ins-stray"));
    EXPECT_EQ(server.count("DELETE", "/v1/certifications/ins-stray/file"), 0u);
    // Downloads follow the order of the kinds and, within a kind, of the records, so the places
    // below are fixed: newer, missing, fresh.
    ASSERT_EQ(outcome.downloads.size(), 3u);
    EXPECT_EQ(outcome.downloads[0].id, newer.id);
    EXPECT_EQ(outcome.downloads[0].type, CertificateFileType::png);
    EXPECT_EQ(outcome.downloads[0].originalName, "new.png");
    EXPECT_EQ(ScanFileTransfer::bytes(outcome.downloads[0]), jpeg(11));
    EXPECT_EQ(outcome.downloads[1].id, missing.id);
    EXPECT_EQ(outcome.downloads[1].originalName, missing.id.lowercaseText() + ".jpg");
    // The policies' place in the kinds that go() builds.
    EXPECT_EQ(outcome.downloads[2].kind, 1u);
    EXPECT_EQ(outcome.downloads[2].originalName, "ins-" + fresh.id.lowercaseText() + ".pdf");
    // Fetched files wait outside the scan folders under hidden names.
    EXPECT_EQ(outcome.downloads[2].file.path().parent_path(), run.rig.dir.path());
    EXPECT_TRUE(outcome.downloads[2].file.path().filename().string().starts_with("."));
    // The deletion is no file moved; the three fetches are counted one by one.
    EXPECT_EQ(run.moves, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
}

TEST(ScanFileTransfer, AFailureStopsTheRunAndKeepsWhatWasDone) {
    ScanRun run;
    DiverCertification a = run.cards.attach(jpeg(30), "a.jpg", DiverCertification{});
    DiverCertification b = run.cards.attach(jpeg(31), "b.jpg", DiverCertification{});
    // This card has no file of its own, so the server's file makes it a fetch between the uploads.
    DiverCertification c;
    DiverCertification d = run.cards.attach(jpeg(33), "d.jpg", DiverCertification{});
    run.rig.server.putCertificateFile(SyncRig::email, c.id.lowercaseText(), jpeg(20), "image/jpeg",
                                      "c.jpg");
    // Only the fetch of this one file fails; the listing and the uploads before it are answered as
    // usual.
    run.rig.server.script("GET", "/v1/certifications/" + c.id.lowercaseText() + "/file",
                          {.status = 500, .body = R"({"detail":"boom"})"});
    run.cardList = {a, b, c, d};
    const auto outcome = run.go();
    // Must stop the test when there is no error, because rethrowing a null exception pointer is
    // undefined behaviour.
    ASSERT_TRUE(outcome.error);
    EXPECT_THROW(std::rethrow_exception(outcome.error), SyncError);
    EXPECT_EQ(outcome.sent, 2);
    EXPECT_TRUE(run.rig.server.certificateFile(SyncRig::email, a.id.lowercaseText()));
    EXPECT_TRUE(run.rig.server.certificateFile(SyncRig::email, b.id.lowercaseText()));
    // The fourth card comes after the failed fetch and is never reached, though its upload had
    // nothing to do with the failure.
    EXPECT_FALSE(run.rig.server.certificateFile(SyncRig::email, d.id.lowercaseText()));
    // The total of 4, three uploads and one fetch, is fixed before the first transfer. The failed
    // fetch is not counted, so the progress ends at 2.
    EXPECT_EQ(run.moves, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}}));

    // A failed listing touches nothing.
    run.rig.server.script("GET", "/v1/certifications/files", {.status = 503, .body = "{}"});
    const auto listed = run.go();
    EXPECT_TRUE(listed.error);
    // The fourth card still waits to be uploaded, so a count of 1 shows that the failed listing
    // held it back.
    EXPECT_EQ(run.fileRequests(), 1u);
}

TEST(ScanFileTransfer, TheFirstListedEntryOfAnIdWins) {
    // "ABC" and "abc" are one id once lowercased. The entry of size 10 is kept although the other
    // is listed with a higher time.
    std::vector<SyncFileInfo> listing{{"ABC", "jpg", 10, "first.jpg", 5},
                                      {"abc", "png", 20, "second.png", 6},
                                      {"def", "pdf", 30, "", std::nullopt}};
    const auto index = ScanFileTransfer::index(listing);
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at("abc").size, 10);
    EXPECT_EQ(ScanFileTransfer::uploadMime(std::nullopt), "application/octet-stream");
    EXPECT_EQ(ScanFileTransfer::uploadMime(CertificateFileType::png), "image/png");
}

} // namespace ostrakel_tests::scan_file_transfer_test_cpp
