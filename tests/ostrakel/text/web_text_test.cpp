// The profile and trip web text tables: every identifier the screens ask for has its own text
// in all six languages, and the tables list exactly those identifiers.
#include "ostrakel/text/log_trip_web_text.hpp"
#include "ostrakel/text/profile_web_text.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

namespace ostrakel_tests::web_text_test_cpp {

namespace {

using namespace ostrakel;

const std::set<std::string> profileIds{
    "cpAgencyNameLabel", "cpAgencyNone", "cpAow", "cpCylAdd", "cpCylBar", "cpCylDel", "cpCylN",
    "cpCylO2", "cpDelCancel", "cpExpiredAccept", "cpExpiredAcceptText", "cpExpiredAcceptTitle",
    "cpExpiredUndo", "cpKitAccept", "cpKitName", "cpKitReviewText", "cpKitReviewTitle", "cpKitSkip",
    "cpKitSuitNone", "cpOw", "cpOwHint", "cpOwQ", "cpProposed", "tc2AtNeed", "tc2CardsText",
    "tc2CardsTitle", "tc2CardsYes", "tc2KitPendingNote", "tc2KitTake", "tc2PickNone",
    // Onboarding kit and certification entry checks.
    "tc2KitAnswers", "tc2KitPending", "cpKitBad", "cpAgencyPick", "cpAgencyName", "cpCertEmpty",
    "cpIssueFuture", "cpExpBeforeIssue", "cpAgencyUnknown", "tc3NoExpiry", "cpExpiredAccepted",
    // Kit offers and entry lines of the dive log.
    "cpKitTitle", "tc2FromKit", "tc3KitTwin", "tc3KitAskTwin", "tc3Min",
    // Captions of the kit review's cylinder rows.
    "cpCylHe", "cpCylVolume"};

const std::set<std::string> tripIds{
    "atlasGroup", "atlasTag", "exclBack", "exclHead", "planAfter", "propAirport", "propPlanTime",
    "propStayDates", "propTripZone", "propose", "proposeAccept", "proposeAccepted", "proposeFix",
    "tripZoneAsk",
    // Log drafts from plans and the impossible-dive checks.
    "pL", "diveEmpty", "diveAvgDeeper", "owLogFromPlan", "owLogTimeUnknown", "owLogCylProposed",
    "owLogCylTypical", "owLogSuitUnset",
    // Trip corrections and certification warnings.
    "tripNameNeed", "zoneBad", "certNeed", "certNone"};

constexpr std::array<std::string_view, 6> languages{"ru", "en", "de", "es", "zh", "zh-Hant"};

template <class TextIn>
void expectComplete(const std::vector<std::string>& keys, const std::set<std::string>& ids,
                    const VizuKeyedTable& table, TextIn textIn) {
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), ids);
    for (const auto& id : ids) {
        for (const auto language : languages) {
            const auto own = table.text.table().find(language);
            ASSERT_NE(own, table.text.table().end()) << language;
            EXPECT_TRUE(own->second.contains(id)) << language << " " << id; // no fallback
            const std::string text = textIn(language, id, "7");
            EXPECT_FALSE(text.empty()) << language << " " << id;
            EXPECT_NE(text, id) << language << " " << id;
        }
    }
}

TEST(WebText, ProfileTableIsComplete) {
    expectComplete(ProfileWebText::keys(), profileIds, ProfileWebText::table(),
                   ProfileWebText::textIn);
}

TEST(WebText, TripTableIsComplete) {
    expectComplete(LogTripWebText::keys(), tripIds, LogTripWebText::table(),
                   LogTripWebText::textIn);
}

TEST(WebText, FollowsTheInterfaceLanguage) {
    {
        tests::ScopedLanguage german("de");
        EXPECT_EQ(ProfileWebText::text("cpDelCancel"), "Abbrechen");
        EXPECT_EQ(LogTripWebText::text("planAfter", "Dahab"), "Nach Dahab");
    }
    tests::ScopedLanguage english("en");
    EXPECT_EQ(ProfileWebText::text("cpCylN", 2), "Cylinder 2");
    EXPECT_EQ(ProfileWebText::text("noSuchKey"), "noSuchKey");
}

} // namespace

} // namespace ostrakel_tests::web_text_test_cpp
