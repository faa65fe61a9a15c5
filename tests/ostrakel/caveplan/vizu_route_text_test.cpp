// Every route-plan text exists in all six languages with exactly the placeholders it is given.
#include "ostrakel/caveplan/vizu_route_text.hpp"

#include "ostrakel/text/i18n.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel_tests::vizu_route_text_test_cpp {

using namespace ostrakel;

namespace {

// Compares the route-plan text table with a hand-kept list of keys and the number of arguments
// each one is rendered with. The list is assembled in three parts: keys with their own counts,
// plain keys that take nothing, and procedure steps that expand into a title and an instruction.
// Each key is then looked up in each language, where its text must be present, filled and carry
// the right placeholders. A final count works the other way round and catches keys that the table
// declares but the list does not know. Adding a text therefore means changing both the table and
// this list.
TEST(VizuRouteText, EveryKeyInEveryLanguageWithItsPlaceholders) {
    // The number is how many arguments the text receives, numbered from zero: BUILT with 4 must
    // contain {0}, {1}, {2} and {3}.
    std::vector<std::pair<std::string, int>> keys{{"ERR_NETWORK", 0},
                                                  {"ERR_NO_LINE_NEAR", 0},
                                                  {"ERR_NO_PATH", 1},
                                                  {"Q_LONG_PRIMARY", 1},
                                                  {"Q_TARGET_EXPLORED", 0},
                                                  {"Q_GAP", 1},
                                                  {"Q_JUMP", 1},
                                                  {"Q_SHORTER", 1},
                                                  {"Q_DEPTH_MODE", 0},
                                                  {"Q_STAGE_NO_MARK", 2},
                                                  {"Q_CAP_TARGET", 2},
                                                  {"Q_NO_LINE", 0},
                                                  {"Q_LINE_STYLE", 0},
                                                  {"Q_INK", 1},
                                                  {"Q_TEE", 0},
                                                  {"Q_DEPTH_READ", 1},
                                                  {"W_STAGE_CAP", 2},
                                                  {"W_GAS_DEFICIT", 3},
                                                  {"W_PHOTO", 0},
                                                  {"CYL_RULE", 2},
                                                  {"CYL_STAGE", 4},
                                                  {"CYL_STAGE_MARK", 1},
                                                  {"BUILT", 4}};
    // These are labels without values, kept as bare names and added with a count of zero. A
    // placeholder {0} in one of them fails the check further down.
    for (const char* plain :
         {"OPT_ACCEPT",    "OPT_FIX",       "OPT_REMOVE",       "OPT_KEEP",      "OPT_MOVE_TARGET",
          "OPT_DEPTH_MAX", "OPT_DEPTH_AVG", "OPT_DEPTH_POINTS", "OPT_SOLID",     "OPT_DASHED",
          "OPT_JOINED",    "OPT_CROSS",     "CYL_TWINSET",      "CYL_SIDEMOUNT", "CYL_KEEP",
          "RULE_HALF",     "RULE_HALF7",    "RULE_THIRDS",      "TURN_QUARTER",  "TURN_THIRDS",
          "CYL_SHORT",     "CYL_NONE",      "LM_START",         "LM_TEE",        "LM_JUMP",
          "LM_MAP",        "UI_TITLE",      "UI_CHECK_HINT",    "UI_ENTRANCE",   "UI_TARGET",
          "UI_RESET",      "UI_STEPS",      "UI_OPEN_PLAN",     "UI_PRIMARIES",  "UI_STAGE_CAP",
          "UI_DEPTH_COND", "UI_DEPTH_TYPE"}) {
        keys.emplace_back(plain, 0);
    }
    // Procedure steps: labelled titles and the arguments each instruction is rendered with.
    const std::vector<std::tuple<const char*, int, int>> steps{{"brief", 0, 0},
                                                               {"primaryTie1", 0, 0},
                                                               {"primaryTie2", 0, 1},
                                                               {"lineStart", 0, 1},
                                                               {"arrowCheck", 0, 0},
                                                               {"arrowPersonal", 0, 0},
                                                               {"teeCookie", 0, 1},
                                                               {"jumpSet", 1, 3},
                                                               {"gapSet", 1, 3},
                                                               {"stageDrop", 1, 1},
                                                               {"turn", 0, 0},
                                                               {"exit", 0, 0},
                                                               {"primaryRecover", 0, 0},
                                                               {"lineStartUncookie", 0, 0},
                                                               {"arrowPersonalRemove", 0, 0},
                                                               {"teeUncookie", 0, 0},
                                                               {"jumpRemove", 1, 1},
                                                               {"gapRemove", 1, 1},
                                                               {"stagePick", 1, 1}};
    for (const auto& [kind, title, text] : steps) {
        // The prefix is made a std::string first because two C string pointers cannot be joined
        // with +. The part after it keeps its case, so the table key is "T_primaryTie1", not an
        // upper-case form.
        keys.emplace_back(std::string("T_") + kind, title);
        keys.emplace_back(std::string("D_") + kind, text);
    }

    const VizuKeyedTable& table = VizuRouteText::table();
    for (const auto& [key, arguments] : keys) {
        // The declared key list and the per-language texts are separate containers, so a key can
        // be in one and missing from the other. This checks the list, and the lookups below check
        // the texts.
        EXPECT_NE(std::find(table.keys.begin(), table.keys.end(), key), table.keys.end()) << key;
        for (const auto& language : I18n::languages) {
            const auto texts = table.text.table().find(language.code);
            // The lookup returns an iterator that is dereferenced on the next line, so a missing
            // language has to end the test here instead of being merely recorded. The same holds
            // for the missing key below.
            ASSERT_NE(texts, table.text.table().end()) << language.code;
            const auto text = texts->second.find(key);
            ASSERT_NE(text, texts->second.end()) << key << " in " << language.code;
            EXPECT_FALSE(text->second.empty()) << key << " " << language.code;
            for (int i = 0; i < arguments; ++i) {
                // In a format string a doubled brace stands for a literal one, so "{{{}}}" with 1
                // produces "{1}". Searching for that exact text lets the placeholders stand in any
                // order, as translations often need.
                EXPECT_NE(text->second.find(fmt::format("{{{}}}", i)), std::string::npos)
                    << key << " in " << language.code << " lacks {" << i << "}";
            }
            // Arguments are numbered from zero, so the count itself is the first number that is
            // not supplied: a text with two arguments must not contain {2}, and one with none must
            // not contain {0}.
            EXPECT_EQ(text->second.find(fmt::format("{{{}}}", arguments)), std::string::npos)
                << key << " in " << language.code << " has a placeholder too many";
        }
    }
    // The lookups above show that the listed keys are declared, so equal sizes rule out extra
    // declared ones as long as neither list repeats a key. Here that is 23 keys with counts, 37
    // plain ones and 19 steps counted twice, 98 in all.
    EXPECT_EQ(table.keys.size(), keys.size()) << "a declared key no code renders";
}

} // namespace

} // namespace ostrakel_tests::vizu_route_text_test_cpp
