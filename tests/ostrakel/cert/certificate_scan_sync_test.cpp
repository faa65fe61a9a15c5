// Which way a scan moves, how a pulled record keeps a local scan, and when a local scan is an
// orphan.
#include "ostrakel/cert/certificate_scan_sync.hpp"

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/profile/insurance_policy.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::certificate_scan_sync_test_cpp {

using namespace ostrakel;
using Action = CertificateScanSync::Action;

namespace {

// The file name is built from the record's own id, and each call makes a new record, so two
// results describe the same card only after their ids are made equal. An empty size stands for a
// record that never noted one.
DiverCertification withFile(std::optional<std::int64_t> size) {
    DiverCertification c;
    c.fileName = c.id.text() + ".jpg";
    c.fileType = CertificateFileType::jpg;
    c.fileSize = size;
    c.originalFileName = "front.jpg";
    return c;
}

// Gives a card without a file but with a removal stamp, the state a card is in after its scan was
// detached.
DiverCertification removedAt(double secondsSince1970) {
    DiverCertification c;
    c.scanRemovedAt = Date::fromSecondsSince1970(secondsSince1970);
    return c;
}

} // namespace

TEST(CertificateScanSync, Actions) {
    using Size = std::optional<std::int64_t>;
    // local says whether the file is present on this device. remoteCreated borrows the Size alias
    // but holds milliseconds since 1970, while the card's removal is given in seconds.
    struct Case {
        const char* name;
        DiverCertification card;
        bool local;
        Size remoteSize;
        Size remoteCreated;
        Action expected;
    };
    // The removal at 1,700,000,000.0004 s is 1,700,000,000,000.4 ms. A server file created at
    // ...000 is not later and gets deleted; one created at ...001 is newer and is downloaded. A
    // creation time that is absent, zero or negative, or a removal that is not a number, proves
    // nothing, so the file is downloaded rather than deleted. A local file without a recorded size
    // is uploaded, as it can't be compared.
    const Case cases[] = {
        {"same size", withFile(1000), true, 1000, 5, Action::none},
        {"other size", withFile(1000), true, 999, 5, Action::upload},
        {"no server file", withFile(1000), true, {}, {}, Action::upload},
        {"no recorded size", withFile({}), true, 1000, 5, Action::upload},
        {"missing here, on server", withFile(1000), false, 1000, 5, Action::download},
        {"missing here and there", withFile(1000), false, {}, {}, Action::none},
        {"never had one, on server", DiverCertification{}, false, 10, 5, Action::download},
        {"never had one, nowhere", DiverCertification{}, false, {}, {}, Action::none},
        {"stray local file", DiverCertification{}, true, {}, {}, Action::none},
        {"created at the removal", removedAt(1'700'000'000.0004), false, 10, 1'700'000'000'000,
         Action::deleteRemote},
        {"created after the removal", removedAt(1'700'000'000.0004), false, 10, 1'700'000'000'001,
         Action::download},
        {"no creation time", removedAt(1'700'000'000.0004), false, 10, {}, Action::download},
        {"creation time zero", removedAt(1'700'000'000.0004), false, 10, 0, Action::download},
        {"negative creation time", removedAt(1'700'000'000.0004), false, 10, -4, Action::download},
        {"quarter second", removedAt(1'700'000'000.25), false, 10, 1'700'000'000'250,
         Action::deleteRemote},
        {"removal time not a number", removedAt(std::numeric_limits<double>::quiet_NaN()), false,
         10, 5, Action::download},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CertificateScanSync::action(c.card, c.local, c.remoteSize, c.remoteCreated),
                  c.expected)
            << c.name;
    }
}

TEST(CertificateScanSync, MergeKeepsAPresentLocalScan) {
    const auto local = withFile(1000);
    // The copy shares the id of the local card. Clearing the four file fields turns it into a
    // pulled record that knows nothing of the scan.
    DiverCertification pulled = local;
    pulled.fileName.reset();
    pulled.fileType.reset();
    pulled.fileSize.reset();
    pulled.originalFileName.reset();
    pulled.level = "Full Cave";
    pulled.updatedAt = Date::fromSecondsSince1970(1'800'000'000);

    // The last argument says that the local file is present. The four file fields then come from
    // the local record, and everything else, updatedAt included, from the pulled one.
    const auto kept = CertificateScanSync::merged(pulled, std::optional(local), true);
    EXPECT_EQ(kept.fileName, local.fileName);
    EXPECT_EQ(kept.fileType, local.fileType);
    EXPECT_EQ(kept.fileSize, local.fileSize);
    EXPECT_EQ(kept.originalFileName, local.originalFileName);
    EXPECT_EQ(kept.level, "Full Cave");
    EXPECT_EQ(kept.updatedAt, pulled.updatedAt);
    // The merged record still names a file, so the local one stays. Asking with the bare pulled
    // record instead would report it as an orphan.
    EXPECT_FALSE(CertificateScanSync::dropsLocalFile(kept, std::optional(local)));

    // The local file is gone: the pulled record as it is, and the local name is an orphan.
    const auto missing = CertificateScanSync::merged(pulled, std::optional(local), false);
    EXPECT_EQ(missing, pulled);
    EXPECT_TRUE(CertificateScanSync::dropsLocalFile(missing, std::optional(local)));

    // A removal on the other device travels here.
    auto removed = pulled;
    // The removal stamp is the only difference from the first merge. It stops the local file
    // fields from being carried over, even though the file is present.
    removed.scanRemovedAt = Date::fromSecondsSince1970(1'750'000'000);
    const auto gone = CertificateScanSync::merged(removed, std::optional(local), true);
    EXPECT_EQ(gone, removed);
    EXPECT_TRUE(CertificateScanSync::dropsLocalFile(gone, std::optional(local)));
}

TEST(CertificateScanSync, PulledFilesWinAndOrphansNeedALocalFile) {
    const auto local = withFile(1000);
    auto pulled = withFile(2000);
    pulled.id = local.id;
    // Name and size both differ from the local record, so taking over even one local field would
    // break the comparison with pulled.
    pulled.fileName = local.id.text() + ".png";
    const auto kept = CertificateScanSync::merged(pulled, std::optional(local), true);
    EXPECT_EQ(kept, pulled);
    // A different name alone makes no orphan: the merged record names a .png and the local one a
    // .jpg, yet nothing is dropped. What counts is that the merged record still names a file.
    EXPECT_FALSE(CertificateScanSync::dropsLocalFile(kept, std::optional(local)));

    const std::optional<DiverCertification> none;
    // The flag claims a local file, but without a local record there are no file fields to take
    // over.
    EXPECT_EQ(CertificateScanSync::merged(DiverCertification{}, none, true).fileName, std::nullopt);
    EXPECT_FALSE(CertificateScanSync::dropsLocalFile(DiverCertification{}, none));
    EXPECT_FALSE(CertificateScanSync::dropsLocalFile(DiverCertification{},
                                                     std::optional(DiverCertification{})));

    // Policies follow the same rules.
    InsurancePolicy policy;
    policy.fileName = policy.id.text() + ".pdf";
    InsurancePolicy bare = policy;
    bare.fileName.reset();
    EXPECT_EQ(CertificateScanSync::merged(bare, std::optional(policy), true).fileName,
              policy.fileName);
    EXPECT_TRUE(CertificateScanSync::dropsLocalFile(bare, std::optional(policy)));
}

TEST(DiverCertification, ScanNameValidity) {
    struct Case {
        const char* name;
        std::optional<std::string> fileName;
        bool valid;
    };
    // An empty name is valid, and a name is refused for a slash or two dots in a row, both of
    // which could lead out of the scan folder.
    const Case cases[] = {
        {"none", std::nullopt, true}, {"empty", "", true},       {"plain", "A.jpg", true},
        {"slash", "a/b.jpg", false},  {"dots", "a..jpg", false},
    };
    for (const auto& c : cases) {
        DiverCertification card;
        card.fileName = c.fileName;
        EXPECT_EQ(card.isValid(), c.valid) << c.name;
        // hasFile only asks whether a name is set, so it is true for the empty name and for the
        // refused ones too. A caller that needs a usable name has to check isValid as well.
        EXPECT_EQ(card.hasFile(), c.fileName.has_value()) << c.name;
    }
    DiverCertification card;
    card.levelOverride = std::string(41, 'k');
    EXPECT_FALSE(card.isValid());
    // The override of 41 characters has to go first, or the card would stay invalid and the notes
    // check would say nothing. Notes may have 4000 characters; the one added below is too many.
    card.levelOverride.reset();
    card.notes = std::string(4000, 'n');
    EXPECT_TRUE(card.isValid());
    card.notes += 'n';
    EXPECT_FALSE(card.isValid());
}

} // namespace ostrakel_tests::certificate_scan_sync_test_cpp
