// Recorded error replies of the account server, played through every call that can meet them.
#include "ostrakel/sync/sync_client.hpp"

#include "ostrakel/caveplan/shared_vizu.hpp"
#include "ostrakel/caveplan/vizu_atlas_submission.hpp"
#include "ostrakel/caveplan/vizu_card.hpp"
#include "ostrakel/caveplan/vizu_card_proposal.hpp"
#include "ostrakel/caveplan/vizu_card_summary.hpp"
#include "ostrakel/sync/photo_upload_error.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "tests/support/checkout_paths.hpp"
#include "tests/support/sync_rig.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ostrakel_tests::sync_error_mapping_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;
using ostrakel::tests::SyncRig;

// Plays each reply recorded in error_replies.json to a client signed in for that case alone, and
// checks the exception that comes out. A case names the request to answer, the scripted status and
// body, the client call to make and the error expected. The dispatcher turns the call's name into
// the real call, and the kind's name is turned into a SyncError::Kind by exact comparison. The two
// photo kinds, photoQuota and photoTooLarge, have no entry in that table because they arrive as
// PhotoUploadError. After the error, the test looks for leftover files and compares the account
// with a copy taken before the call.
SyncError::Kind kindOf(const std::string& name) {
    const std::pair<const char*, SyncError::Kind> kinds[] = {
        {"http", SyncError::Kind::http},
        {"pending", SyncError::Kind::pending},
        {"expired", SyncError::Kind::expired},
        {"notSignedIn", SyncError::Kind::notSignedIn},
    };
    for (const auto& [text, kind] : kinds) {
        if (name == text) {
            return kind;
        }
    }
    // Throws instead of falling back to some kind, so a misspelt kind in the data cannot pass as a
    // real one. It also ends the test when a photo case raises a SyncError, because neither
    // handler there catches this exception.
    throw std::invalid_argument("unknown kind " + name);
}

// Makes the one client call a case names and lets its exception through to the test. Results are
// dropped, since a call that returns at all is already a failure. The arguments are fixed here
// while the method and path to answer come from the case, so check ids such as P1, c1 or cave1001
// against the recorded paths before changing them.
void call(SyncRig& rig, SyncClient& client, const std::string& name) {
    if (name == "login") {
        client.login(SyncRig::email, SyncRig::password, "c");
    } else if (name == "register") {
        client.registerAccount("n@example.org", "pw", "N", "c");
    } else if (name == "deviceStart") {
        (void)client.deviceStart("c");
    } else if (name == "devicePoll") {
        (void)client.devicePoll("dc-1");
    } else if (name == "refresh") {
        // refreshIfNeeded renews on a condition, so the rig is moved on first. A renewal that was
        // not due would raise no error and the case would fail with "no error".
        rig.advance(4000);
        client.refreshIfNeeded();
    } else if (name == "capabilities") {
        (void)client.serverCapabilities();
    } else if (name == "pull") {
        (void)client.pull(0);
    } else if (name == "push") {
        (void)client.push({SyncItem{"plans", "A", std::nullopt, 1, true}});
    } else if (name == "acceptTerms") {
        (void)client.acceptTerms("9");
    } else if (name == "deleteAccount") {
        client.deleteAccount("pw", "", "");
    } else if (name == "export") {
        (void)client.exportAccount();
    } else if (name == "report") {
        client.reportProblem("t", "e", "g", "Linux", "1", "1", std::nullopt);
    } else if (name == "listPhotos") {
        (void)client.listPhotos();
    } else if (name == "photoUsage") {
        (void)client.photoUsage();
    } else if (name == "uploadPhoto") {
        client.uploadPhoto("P1", "jpeg bytes", "jpg");
    } else if (name == "downloadPhoto") {
        (void)client.downloadPhoto("P1", rig.dir.path());
    } else if (name == "deletePhoto") {
        client.deletePhoto("P1");
    } else if (name == "listFiles") {
        (void)client.listFiles();
    } else if (name == "uploadFile") {
        client.uploadFile("c1", "scan", "scan.png", "image/png");
    } else if (name == "downloadFile") {
        (void)client.downloadFile("c1", rig.dir.path());
    } else if (name == "deleteFile") {
        client.deleteFile("c1");
    } else if (name == "sharedCaves") {
        (void)client.sharedCaves(std::nullopt, 20.3, -87.4, 25);
    } else if (name == "sharedVizu") {
        (void)client.sharedVizu("cave1001");
    } else if (name == "shareVizu") {
        (void)client.shareVizu(json{{"name", "x"}}, "CC0-1.0");
    } else if (name == "unshareVizu") {
        client.unshareVizu("cave1001");
    } else if (name == "reportVizu") {
        client.reportVizu("cave1001", "wrong place");
    } else if (name == "vizuCards") {
        (void)client.vizuCards(std::nullopt, "dos", std::nullopt, std::nullopt, 5);
    } else if (name == "vizuCard") {
        (void)client.vizuCard("Card01abc");
    } else if (name == "proposeVizuCard") {
        (void)client.proposeVizuCard(VizuCard{}, false, "");
    } else if (name == "proposeVizuCardEdit") {
        client.proposeVizuCardEdit("Card01abc", 1, {}, false, "");
    } else if (name == "confirmVizuCard") {
        client.confirmVizuCard("Card01abc", "2025-01-01");
    } else if (name == "reportVizuCard") {
        client.reportVizuCard("Card01abc", "closed");
    } else if (name == "myVizuCardProposals") {
        (void)client.myVizuCardProposals();
    } else if (name == "submitAtlas") {
        (void)client.submitAtlas({{"licence", "CC0-1.0"}});
    } else if (name == "atlasMine") {
        (void)client.atlasMine();
    } else if (name == "withdrawAtlas") {
        client.withdrawAtlas("sub100001");
    } else if (name == "readVizuPhoto") {
        (void)client.readVizuPhoto(R"({"consent":{"version":"v","sendPhoto":true}})");
    } else {
        throw std::invalid_argument("unknown call " + name);
    }
}

TEST(SyncErrorMapping, RecordedRepliesBecomeTheirErrors) {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/account_server/error_replies.json");
    // A file that cannot be opened leaves a stream with nothing to read, and parse throws on empty
    // input, so the test cannot pass without its data.
    const json cases = json::parse(in);
    // An empty list would run the loop zero times and pass without checking a thing.
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        const std::string name = c["name"];
        // A new rig for each case keeps a scripted reply, a leftover file or a signed-out account
        // from reaching the next one.
        SyncRig rig;
        SyncClient& client = rig.signedIn();
        // Has to be a copy made before the call, because a refused renewal changes the client's
        // account.
        const SyncAccount before = client.account();
        rig.server.script(c["method"], c["path"], {c["status"].get<int>(), c["body"]});
        const std::string kind = c["kind"];
        try {
            call(rig, client, c["call"]);
            // Does not stop the test: the loop goes on with the next case, skipping the file and
            // account checks for this one.
            ADD_FAILURE() << name << ": no error";
            continue;
        } catch (const PhotoUploadError& e) {
            if (kind == "photoQuota") {
                // Both byte counts must arrive in the error, not just the fact that the quota was
                // exceeded.
                EXPECT_EQ(e, PhotoUploadError::quotaExceeded(c["usedBytes"], c["quotaBytes"]))
                    << name;
            } else {
                // Checks the kind here instead of branching on it, so a PhotoUploadError raised
                // for a case of another kind is reported with its name.
                EXPECT_EQ(kind, "photoTooLarge") << name;
                EXPECT_EQ(e, PhotoUploadError::tooLarge()) << name;
            }
            EXPECT_FALSE(e.errorDescription().empty()) << name;
        } catch (const SyncError& e) {
            EXPECT_EQ(e.kind(), kindOf(kind)) << name;
            // The expected code is separate from the status the server is told to send. A case
            // without a code expects 0, and one without a detail expects an empty string, whatever
            // the scripted status was.
            EXPECT_EQ(e.status(), c.value("code", 0)) << name;
            EXPECT_EQ(e.detail(), c.value("detail", "")) << name;
            EXPECT_FALSE(e.errorDescription().empty()) << name;
        }
        // No download that failed leaves a file behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.dir.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << name;
        // Only a refused renewal changes the account: it signs out.
        if (c.value("signsOut", false)) {
            EXPECT_FALSE(client.account().isSignedIn()) << name;
        } else {
            EXPECT_EQ(client.account().refreshToken, before.refreshToken) << name;
            EXPECT_EQ(client.account().email, before.email) << name;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::sync_error_mapping_test_cpp
