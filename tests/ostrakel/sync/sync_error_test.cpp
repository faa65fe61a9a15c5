// Texts of the account server client's errors, and of every failure a sync screen shows.
#include "ostrakel/sync/sync_error.hpp"

#include "ostrakel/docs/plan_share.hpp"
#include "ostrakel/docs/plan_share_link.hpp"
#include "ostrakel/sync/sync_failure_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/network_error_text.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/network_error.hpp"
#include "ostrakel/util/secret_store.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::sync_error_test_cpp {

namespace {

using namespace ostrakel;

// Pins the text a user reads for each failure to an entry of the I18n catalogue, and keeps the
// server's own words out of it. The first test covers SyncError alone: its kinds, then http errors
// chosen by status and detail. The second checks that the log text hides the detail while the
// error still carries it. The last one passes errors of several types through syncFailureText,
// which gives a SyncError the same text as the first test expects.
TEST(SyncError, EachCaseHasItsText) {
    // Must come before the table, whose expected texts are looked up while it is built. Both sides
    // of each comparison are then in the same language.
    const tests::ScopedLanguage english("en");
    // A known detail picks its own text, and any other falls back to the status. For 401,
    // wrong_password gives 12627, while "anything" gives 12628, the same text as
    // invalid_refresh_token. A 409 with an unlisted detail gives 12631 with the number 409 filled
    // in.
    const struct {
        SyncError error;
        std::string expected;
    } cases[] = {
        {SyncError(SyncError::Kind::notSignedIn), I18n::text(TextId{718})},
        {SyncError(SyncError::Kind::badServer), I18n::text(TextId{708})},
        {SyncError(SyncError::Kind::pending), I18n::text(TextId{711})},
        {SyncError(SyncError::Kind::expired), I18n::text(TextId{724})},
        {SyncError(SyncError::Kind::decoding), I18n::text(TextId{7109})},
        {SyncError::http(409, "already_pending"), I18n::text(TextId{2864})},
        {SyncError::http(429, "too_many_requests"), I18n::text(TextId{2864})},
        {SyncError::http(400, "too_many_pending"), I18n::text(TextId{2864})},
        {SyncError::http(413, "atlas_photo_too_large"), I18n::text(TextId{2865})},
        {SyncError::http(415, "unsupported_file_type"), I18n::text(TextId{2865})},
        {SyncError::http(400, "image_dimensions"), I18n::text(TextId{2865})},
        {SyncError::http(400, "invalid_photo_meta"), I18n::text(TextId{2865})},
        {SyncError::http(400, "photo_meta_mismatch"), I18n::text(TextId{2865})},
        {SyncError::http(413, "submission_too_large"), I18n::text(TextId{2865})},
        {SyncError::http(400, "rights_not_confirmed"), I18n::text(TextId{2849})},
        {SyncError::http(400, "photo_not_confirmed"), I18n::text(TextId{2849})},
        {SyncError::http(401, "invalid_credentials"), I18n::text(TextId{12627})},
        {SyncError::http(401, "wrong_password"), I18n::text(TextId{12627})},
        {SyncError::http(401, "invalid_refresh_token"), I18n::text(TextId{12628})},
        {SyncError::http(401, "anything"), I18n::text(TextId{12628})},
        {SyncError::http(409, "email_taken"), I18n::text(TextId{12629})},
        {SyncError::http(403, "consent_required"), I18n::text(TextId{12633})},
        {SyncError::http(404, "not_found"), I18n::text(TextId{12634})},
        {SyncError::http(429, "slow_down"), I18n::text(TextId{2864})},
        // Details compare exactly; anything else reads as what its status means, never as the
        // server's own words.
        {SyncError::http(409, "Already_Pending"), I18n::text(TextId{12631}, 409)},
        {SyncError::http(503, "maintenance"), I18n::text(TextId{12630})},
        {SyncError::http(500, ""), I18n::text(TextId{12630})},
        {SyncError::http(0, "no reply"), I18n::text(TextId{12631}, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.errorDescription(), c.expected) << c.error.what() << " " << c.expected;
        EXPECT_FALSE(c.error.errorDescription().empty());
        EXPECT_EQ(c.error.errorDescription().find("HTTP"), std::string::npos);
        // Searching for an empty string finds it at position 0, never npos, so errors without a
        // detail, such as pending or http(500, ""), would fail the check below.
        if (!c.error.detail().empty()) {
            EXPECT_EQ(c.error.errorDescription().find(c.error.detail()), std::string::npos);
        }
    }
    // If the catalogue answered every id with one placeholder, the table above would still hold.
    // Two ids with different texts rule that out.
    EXPECT_NE(I18n::text(TextId{718}), I18n::text(TextId{708}));
}

TEST(SyncError, LogTextNeverCarriesTheReply) {
    const auto error = SyncError::http(500, "password=hunter2");
    EXPECT_EQ(std::string(error.what()).find("hunter2"), std::string::npos);
    // The detail stays complete on the error, so code that logs detail() instead of what() would
    // write out the server's reply.
    EXPECT_EQ(error.detail(), "password=hunter2");
    EXPECT_EQ(error.status(), 500);
}

TEST(SyncFailureText, EveryFailureOfTheClientReadsAsACatalogueText) {
    // A different language from the table test, so a text fixed in English would not match the
    // catalogue here.
    const tests::ScopedLanguage german("de");
    EXPECT_EQ(syncFailureText(SyncError(SyncError::Kind::expired)), I18n::text(TextId{724}));
    EXPECT_EQ(syncFailureText(PlanShareError(PlanShareError::Kind::notFound)),
              I18n::text(ShareText::notFound));
    EXPECT_EQ(syncFailureText(NetworkError(NetworkError::Code::timedOut, "x")),
              I18n::text(NetworkText::timedOut));
    EXPECT_EQ(syncFailureText(JsonReadError("x")), I18n::text(SyncText::unreadableReply));
    // Broken JSON and JSON of the wrong shape are separate exception types but read the same to
    // the user.
    EXPECT_EQ(syncFailureText(DecodingError("x")), I18n::text(SyncText::unreadableReply));
    EXPECT_EQ(syncFailureText(FileError("/a", "x")), I18n::text(SyncText::accountNotSaved));
    EXPECT_EQ(syncFailureText(SecretStoreError("x")), I18n::text(SyncText::secretStoreUnavailable));
    // Cancelling is the one case here with an empty text, so a caller has to expect a result with
    // nothing to show.
    EXPECT_EQ(syncFailureText(CancellationError()), "");
    // An exception without a text of its own gets the general 7110, and its message "x" is not
    // shown.
    EXPECT_EQ(syncFailureText(std::runtime_error("x")), I18n::text(TextId{7110}));
}

} // namespace

} // namespace ostrakel_tests::sync_error_test_cpp
