// The feature switches of the user's defaults and the keyed tables they come with.
#include "ostrakel/docs/feature_switches.hpp"

#include "ostrakel/text/cert_extra_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_text.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"
#include "ostrakel/util/settings.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::feature_switches_test_cpp {

using namespace ostrakel;

// Reads the switches from a settings store held in memory and then checks the text tables that
// belong to these features. A switch without a stored value is on, and each one has its own key,
// so storing one leaves the others alone. For the tables, a key has to appear both in the declared
// key list and among the texts of each language.
TEST(FeatureSwitches, OnUnlessStored) {
    MemorySettings defaults;
    EXPECT_TRUE(Fix181Gate::certOn(defaults));
    EXPECT_TRUE(Fix181Gate::firstRunOn(defaults));
    EXPECT_TRUE(Fix181Gate::tripOn(defaults));
    EXPECT_TRUE(Fix181Gate::logOn(defaults));
    EXPECT_TRUE(OwUi::isOn(defaults));
    // Only the trip switch is stored; the checks after it show that the certificate and log
    // switches still read as on.
    defaults.setBool("tripFix181", false);
    EXPECT_FALSE(Fix181Gate::tripOn(defaults));
    EXPECT_TRUE(Fix181Gate::certOn(defaults));
    EXPECT_TRUE(Fix181Gate::logOn(defaults));
    defaults.setInteger("owUi181", 0);
    EXPECT_FALSE(OwUi::isOn(defaults)) << "a stored number reads as a Boolean";
}

TEST(FeatureSwitches, KeyedTablesDeclareTheirKeysInEveryLanguage) {
    // The lists name the keys that must exist, not all a table may hold, so a new key passes
    // unnoticed until it is added here. Tables are held by pointer and are not copied.
    const std::pair<const VizuKeyedTable*, std::vector<std::string>> tables[] = {
        {&OwUiText::table(),
         {"breathTitle",      "cpRmvFactors",          "eqOcBack",          "eqOcSide",
          "owAcceptSet",      "owAcceptTypical",       "owBailoutEnd",      "owBailoutTurn",
          "owBottomLonger",   "owBottomTyped",         "owCmpNoOther",      "owEdit",
          "owFactorBottom",   "owFactorDeco",          "owFactorNotSaved",  "owGasProposed",
          "owGasTypical",     "owHelpFactorsDefaults", "owHelpFactorsPlan", "owSuggested",
          "recBtLine",        "tc2DefaultsKeep",       "tc2DefaultsTake",   "tc2DefaultsTaken",
          "tc2DefaultsText",  "tc2DefaultsTitle",      "tc2TransferNo",     "tc2TransferText",
          "tc2TransferTitle", "tc2TransferYes"}},
        {&OwText::table(),
         {"EXIT_FREE", "EXIT_RETRACE", "EXIT_RETRACE_NAME", "EX_END", "ICD_EXPLAIN", "ND_GAS_LIMIT",
          "ND_GAS_NONE", "ND_RMV", "ND_SAFETY", "ND_USE_GAS", "ORIGIN_TYPICAL", "OTHER_REFERENCE",
          "SLATE_BOTTOM", "STAGE_SAFETY", "STATE_TYPICAL"}},
        {&VizuFix181Text::table(), {"OW_ENV_ASK", "SRC_PROFILE_OW", "SRC_DEFAULT_OW"}},
        {&CertExtraText::table(), {"EXPIRED_LINE", "EXPIRED_NOTE"}},
    };
    for (const auto& [table, keys] : tables) {
        for (const std::string& key : keys) {
            // Declaration and text are separate places: a key may be declared yet lack its text in
            // one language, which the inner loop finds.
            EXPECT_NE(std::find(table->keys.begin(), table->keys.end(), key), table->keys.end())
                << key;
            for (const auto& language : I18n::languages) {
                const auto texts = table->text.table().find(language.code);
                // ASSERT leaves the test here, because the next check reads through the iterator
                // and must not do so at the end of the map.
                ASSERT_NE(texts, table->text.table().end()) << language.code;
                EXPECT_TRUE(texts->second.count(key) == 1) << key << " in " << language.code;
            }
        }
    }
    // The last argument fills the gap in the English sentence; the language is passed in, so the
    // current one plays no part.
    EXPECT_EQ(CertExtraText::textIn("en", "EXPIRED_NOTE", "PADI · AOW"),
              "Expired cards not counted: PADI · AOW.");
}

} // namespace ostrakel_tests::feature_switches_test_cpp
