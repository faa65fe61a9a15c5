// Every keyed text the cave code shows exists in all six languages with its placeholders.
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"
#include "ostrakel/text/vizu_ui181_text.hpp"

#include "tests/support/scoped_globals.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_cave_texts_test_cpp {

using namespace ostrakel;

namespace {

// A text key and the number of arguments its text takes. With arguments = 2 the text must contain
// {0} and {1} and must not contain {2}.
struct Key {
    const char* key;
    int arguments;
};

// Checks the listed keys of one table in every language of I18n::languages: the key is declared,
// has a text that is not empty, and uses exactly the expected run of placeholders. Only listed
// keys are checked, so a new key is covered once it is added to a list below. The name serves the
// failure messages alone. An ASSERT returns from this function, not from the test, so one broken
// table does not stop the caller from checking the next.
void expectComplete(const VizuKeyedTable& table, const char* name, const std::vector<Key>& keys) {
    for (const auto& [key, arguments] : keys) {
        // The declared key list and the texts are separate data, so a key can have texts and still
        // be undeclared. EXPECT lets the text checks go on in that case.
        EXPECT_NE(std::find(table.keys.begin(), table.keys.end(), key), table.keys.end())
            << name << ": " << key << " is not declared";
        for (const auto& language : I18n::languages) {
            const auto texts = table.text.table().find(language.code);
            // ASSERT because texts is dereferenced right below, which is not allowed for an end
            // iterator.
            ASSERT_NE(texts, table.text.table().end()) << name << " lacks " << language.code;
            const auto text = texts->second.find(key);
            // Stops here for the same reason: text->second is read next. The remaining keys of
            // this table are then not reached in this run.
            ASSERT_NE(text, texts->second.end()) << name << ": " << key << " in " << language.code;
            // A key that is present with an empty text would pass the lookup and show nothing on
            // screen, hence the separate check.
            EXPECT_FALSE(text->second.empty()) << key << " " << language.code;
            for (int i = 0; i < arguments; ++i) {
                // In a fmt format string, doubled braces stand for literal ones, so i = 1 gives
                // "{1}". The closing brace is part of the search, which keeps {1} from matching
                // inside {10}. The order of the placeholders in the text is free, as translations
                // may need to move them.
                EXPECT_NE(text->second.find(fmt::format("{{{}}}", i)), std::string::npos)
                    << name << ": " << key << " in " << language.code << " lacks {" << i << "}";
            }
            // Looks for the number just after the last argument. For a key with 0 arguments the
            // loop above does nothing and this line requires that {0} is absent.
            EXPECT_EQ(text->second.find(fmt::format("{{{}}}", arguments)), std::string::npos)
                << name << ": " << key << " in " << language.code << " has a placeholder too many";
        }
    }
}

// The argument counts here are a contract with the code that fills the texts. When a call gains or
// loses an argument, the number here and the text in all languages must change together.
TEST(VizuCaveTexts, KeyedTablesHoldEveryKeyShown) {
    // ERR_SAME_AS is the one text of this group with an argument; the others must not contain {0}.
    expectComplete(VizuRouteKinds::table(), "vizu-route-kind-text",
                   {{"EXIT", 0},
                    {"ERR_SAME_AS", 1},
                    {"ERR_HOLD", 0},
                    {"ERR_CCR", 0},
                    {"ERR_DPV", 0},
                    {"ERR_TEAM", 0},
                    {"MAP_RB", 0},
                    {"MAP_PNR", 0},
                    {"KIND_OUT_BACK", 0},
                    {"KIND_TRAVERSE", 0},
                    {"KIND_CIRCUIT", 0},
                    {"HINT_OUT_BACK", 0},
                    {"HINT_TRAVERSE", 0},
                    {"HINT_CIRCUIT", 0}});
    // The counts go up to nine: INV_SLATE must use {0} to {8} in every language and must not have
    // {9}. Keys with similar names can differ, as CL_STAGE_CARRY takes four arguments and
    // CL_STAGE_DROP six, so a count cannot be copied from a neighbour.
    expectComplete(VizuInventoryText::table(), "vizu-inventory-text", {{"CL_TITLE", 0},
                                                                       {"CL_PROGRESS", 2},
                                                                       {"CL_HINT", 0},
                                                                       {"CL_SHARE", 0},
                                                                       {"CL_CLEAR", 0},
                                                                       {"CL_LIGHT_PRIMARY", 0},
                                                                       {"CL_LIGHT_BACKUP", 1},
                                                                       {"CL_CUTTERS", 1},
                                                                       {"CL_PRIMARY_REEL", 0},
                                                                       {"CL_SPOOLS", 2},
                                                                       {"CL_MARKERS", 2},
                                                                       {"CL_MASK", 0},
                                                                       {"CL_NOTES", 0},
                                                                       {"CL_COMPASS", 0},
                                                                       {"CL_GAS_CCR", 0},
                                                                       {"CL_CCR_CHECKS", 0},
                                                                       {"CL_GAS_SIDE", 0},
                                                                       {"CL_GAS_BACK", 0},
                                                                       {"CL_DPV", 0},
                                                                       {"CL_TOW", 0},
                                                                       {"CL_DECO", 3},
                                                                       {"CL_STAGE_ENTRY", 4},
                                                                       {"CL_STAGE_CARRY", 4},
                                                                       {"CL_STAGE_DROP", 6},
                                                                       {"INV_TITLE", 0},
                                                                       {"INV_LEGEND", 0},
                                                                       {"INV_RULE", 2},
                                                                       {"INV_SPARES", 2},
                                                                       {"INV_DIVERS_EDITED", 1},
                                                                       {"INV_DIVERS_TEAM", 1},
                                                                       {"INV_DIVERS_BUDDY", 1},
                                                                       {"INV_DIVERS_SOLO", 1},
                                                                       {"INV_EDITED", 0},
                                                                       {"INV_PER_DIVER", 4},
                                                                       {"INV_TEAM", 5},
                                                                       {"INV_NEED", 4},
                                                                       {"INV_SLATE", 9},
                                                                       {"INV_RECOVER", 1},
                                                                       {"INV_WHERE", 3},
                                                                       {"INV_LEN", 1},
                                                                       {"INV_P_JUMP", 4},
                                                                       {"INV_P_GAP", 3},
                                                                       {"INV_P_TEE", 3},
                                                                       {"INV_P_JUNCTION", 3},
                                                                       {"INV_P_MANUAL", 5},
                                                                       {"INV_P_STAGE", 4},
                                                                       {"INV_NONE", 0},
                                                                       {"INV_STAGE_NOTE", 0},
                                                                       {"INV_RESET", 0},
                                                                       {"INV_L_DIVERS", 0},
                                                                       {"INV_L_JUMP", 0},
                                                                       {"INV_L_GAP", 0},
                                                                       {"INV_L_ARROWS", 0},
                                                                       {"INV_L_COOKIES", 0}});
    // ED_SLATE_OUT and ED_SLATE_OUT2 are separate texts with three and four arguments. Swapping
    // the keys in a caller would leave {3} unfilled or drop a value.
    expectComplete(VizuExtraText::table(), "vizu-extra-text",
                   {{"ED_TRAVERSE", 0},
                    {"ED_ONLY_DECO", 0},
                    {"ED_NO_RANGE", 4},
                    {"ED_RANGE", 5},
                    {"TURN_HALF15_RETIRED", 0},
                    {"TURN_CUSTOM_SOFT", 1},
                    {"ED_LABEL", 2},
                    {"ED_ENTRY_UNKNOWN", 2},
                    {"ED_FIELD", 1},
                    {"ED_HINT", 2},
                    {"ED_GEAR", 2},
                    {"ED_GEAR_POINT", 2},
                    {"ED_SLATE_OUT", 3},
                    {"ED_SLATE_OUT2", 4}});
    // The texts with an argument here take exactly one, so {0} must be present and {1} absent in
    // each language.
    expectComplete(VizuDepths::Text::table(), "vizu-depth-assumption-text",
                   {{"ROUTE_EMPTY", 0},
                    {"POINT_DEPTH_MISSING", 1},
                    {"LABEL_MAX", 1},
                    {"LABEL_MAX_ALL", 1},
                    {"LABEL_AVG", 1},
                    {"LABEL_ENTRY_SURFACE", 1},
                    {"WARN_AVG", 0},
                    {"CHOICE_TITLE", 0},
                    {"CHOICE_MAX", 0},
                    {"CHOICE_AVG", 0},
                    {"CHOICE_POINTS", 0},
                    {"DEPTH_NEEDED", 0},
                    {"DEPTH_FIELD", 0}});
    // SCALE_SUGGEST and RETRACE_BUSY take two arguments; the remaining texts of this group take
    // one or none.
    expectComplete(VizuPhotoPlan::Text::table(), "vizu-photo-plan-text",
                   {{"GATE_NO_POINTS", 0},
                    {"GATE_SCALE", 0},
                    {"GATE_DEPTH_MISSING", 1},
                    {"GATE_DEPTH_BAD", 1},
                    {"GATE_DEPTH_UNCONFIRMED", 1},
                    {"GATE_DISTANCE_UNCONFIRMED", 1},
                    {"GATE_POINT", 1},
                    {"DEPTH_UNSET", 0},
                    {"BANNER", 0},
                    {"AUTO_TRACE", 0},
                    {"AUTO_TRACE_FAIL", 0},
                    {"ROUTE_NEED", 0},
                    {"SCALE_LEN", 1},
                    {"SCALE_BAD", 1},
                    {"SCALE_SUGGEST", 2},
                    {"ROUTE_HINT", 0},
                    {"RETRACE_BUSY", 2}});
    // RMV_CHAIN and RMV_CHAIN_TYPICAL both take six arguments, {0} to {5}. A change to the
    // argument list of one should be compared with the other.
    expectComplete(VizuFix181Text::table(), "vizu-fix-181-text",
                   {{"SRC_PROFILE", 0},
                    {"SRC_DEFAULT", 0},
                    {"P_RMV", 2},
                    {"P_SPEED", 1},
                    {"P_HOLD", 1},
                    {"P_RESERVE", 1},
                    {"P_TEAM", 1},
                    {"P_CURRENT", 0},
                    {"RMV_CHAIN", 6},
                    {"RMV_CHAIN_TYPICAL", 6},
                    {"MODEL_LINE", 1},
                    {"SP_LINE", 2},
                    {"SP_LOW", 1},
                    {"O2_PROPOSED", 3},
                    {"DECO_PROPOSED", 1},
                    {"BG_UNKNOWN", 1},
                    {"DIL_UNKNOWN", 1},
                    {"BG_PROPOSED", 3},
                    {"PR_VIZU", 0},
                    {"PR_ENTRANCE", 0},
                    {"PR_NOT_SET", 0},
                    {"PR_WATER", 0},
                    {"KG_L", 0},
                    {"WATER_FRESH", 0},
                    {"WATER_SALT", 0},
                    {"WATER_HALOCLINE", 0},
                    {"PR_UNANSWERED", 0},
                    {"PR_ALTITUDE", 0},
                    {"PR_STATED", 0},
                    {"PR_ACCESS", 0},
                    {"PR_ACCESS_CHECK", 0},
                    {"LOG_NOTE", 1},
                    {"DUP_TITLE", 0},
                    {"DUP_TEXT", 1},
                    {"DUP_REPLACE", 0},
                    {"DUP_COPY", 0},
                    {"CANCEL", 0},
                    {"SAVE_PLACE_TITLE", 0},
                    {"SAVE_PLACE_TEXT", 2},
                    {"SAVE_ATLAS_TEXT", 2},
                    {"SAVE_PLACE_YES", 0},
                    {"SAVE_ATLAS_USE", 0}});
    // Keys are compared exactly, so the mixed case of alsoAtlas matters, although the other tables
    // here use capitals.
    expectComplete(VizuUi181Text::table(), "vizu-ui-181-text", {{"alsoAtlas", 0}});
    // A second group of keys from the table already checked above. Since a call looks only at the
    // keys it is given, splitting the list loses nothing, but a key belongs in just one of the two
    // groups.
    expectComplete(VizuFix181Text::table(), "vizu-fix-181-text",
                   {{"CHOOSE_FOR", 1}, {"CHOOSE_HOW", 0}, {"BACK_TO_PLAN", 0}});
    // This table is fetched by its name through VizuKeyedTable::load instead of through a table()
    // function of a text class, so the string has to match the name of the data exactly. The
    // second argument repeats it for the messages only.
    expectComplete(VizuKeyedTable::load("vizu-atlas-text"), "vizu-atlas-text",
                   {{"MENU", 0},
                    {"MENU_SUB", 0},
                    {"CLOSE", 0},
                    {"BACK", 0},
                    {"REGION_RESET", 2},
                    {"EXPORT_EMPTY", 0},
                    {"IMPORT_DONE", 2},
                    {"IMPORT_NOT_APPLIED", 0},
                    {"DISCLAIMER", 0},
                    {"COVERAGE", 2},
                    {"CONTENT_LANG", 0},
                    {"COUNTRY", 0},
                    {"REGION", 0},
                    {"TYPE", 0},
                    {"PLAN_FILTER", 0},
                    {"ALL_COUNTRIES", 0},
                    {"ALL_REGIONS", 0},
                    {"ALL_TYPES", 0},
                    {"PLAN_FILTER_ALL", 0},
                    {"PLAN_FILTER_PASSAGES", 0},
                    {"PLAN_FILTER_GEOMETRY_DEPTHS", 0},
                    {"PLAN_FILTER_EMBEDDED", 0},
                    {"VIEW_ALL", 0},
                    {"VIEW_FAVORITES", 1},
                    {"VIEW_TRIP", 1},
                    {"COUNT", 1},
                    {"EMPTY", 0},
                    {"EMPTY_FAVORITES", 0},
                    {"EMPTY_TRIP", 0},
                    {"IN_SYSTEM", 1},
                    {"PLAN_BADGE", 1},
                    {"PLAN_TIER_SHORT_GEOMETRY_DEPTHS", 0},
                    {"PLAN_TIER_SHORT_SCALED_PLAN", 0},
                    {"PLAN_TIER_SHORT_UNSCALED_PLAN", 0},
                    {"LOCAL_ONLY", 0},
                    {"EXPORT_TRIP", 0},
                    {"EXPORT_FAVORITES", 0},
                    {"IMPORT", 0},
                    {"EXCHANGE_HINT", 0},
                    {"DROPPED_IDS", 1},
                    {"OFFLINE_BUNDLE", 0},
                    {"ABOUT", 3},
                    {"VISIT_COUNT", 2},
                    {"VISIT_UNAVAILABLE", 1},
                    {"PLANS_COUNT", 3},
                    {"PLANS_UNAVAILABLE", 1},
                    {"EXPORT_DONE", 1},
                    {"EXPORT_FAILED", 1},
                    {"LOAD_FAILED", 1},
                    {"VISIT", 0},
                    {"VISIT_CHECKED", 1},
                    {"VISIT_NOT_PERMISSION", 0},
                    {"VISIT_CURRENT", 0},
                    {"VISIT_NO_COORDINATES", 0},
                    {"VISIT_RESTRICTIONS", 0},
                    {"VISIT_RESTRICTIONS_OTHER", 0},
                    {"VISIT_REQUIREMENTS", 0},
                    {"VISIT_LINKS", 0},
                    {"VISIT_ROUTE_OFF", 1},
                    {"VISIT_UNKNOWNS", 0},
                    {"VISIT_SOURCES", 0},
                    {"VISIT_UNDATED", 1},
                    {"VISIT_PAGE_DATE", 1},
                    {"VISIT_ADDRESS_QUOTE", 1},
                    {"CARD_NO_PLANS", 0},
                    {"SCHEMES", 0},
                    {"NO_SCHEMES", 0},
                    {"NO_SCHEMES_PLAN_ABOVE", 0},
                    {"SCHEME_CAPTION", 3},
                    {"LICENCE", 1},
                    {"CHANGES_NONE", 0},
                    {"CHANGES_CROP", 2},
                    {"OPEN_SCHEME", 1},
                    {"REFERENCE", 0},
                    {"NO_PHYSICAL", 0},
                    {"FAVORITE_ADD", 0},
                    {"FAVORITE_REMOVE", 0},
                    {"TRIP_ADD", 0},
                    {"TRIP_REMOVE", 0},
                    {"CARD_MORE", 0},
                    {"TYPE_SYSTEM", 0},
                    {"TYPE_CENOTE", 0},
                    {"TYPE_VIZU", 0},
                    {"TYPE_MINE", 0},
                    {"ALSO", 1},
                    {"MEMBERSHIP_NOTE", 0},
                    {"MEMBERSHIP_TEXT", 0},
                    {"MEMBERSHIP_MAP", 0},
                    {"MEMBERSHIP_REGION", 0},
                    {"MEMBERSHIP_UNVERIFIED", 0},
                    {"STATUS_HISTORICAL", 1},
                    {"VERIFICATION", 1},
                    {"CHECKED", 1},
                    {"VER_SOURCE", 0},
                    {"VER_METADATA", 0},
                    {"VER_PARTIAL", 0},
                    {"VER_FIELD", 0},
                    {"VISIT_ACCESS", 1},
                    {"ACCESS_UNKNOWN", 0},
                    {"ALIAS_OPERATOR", 0},
                    {"ALIAS_SPELLING", 0},
                    {"ALIAS_REGION", 0},
                    {"ALIAS_CONTEXT", 0},
                    {"MEMBERS", 1},
                    {"NOTES", 0},
                    {"NOTES_HINT", 0},
                    {"TOPIC_HISTORY", 0},
                    {"TOPIC_GEOLOGY", 0},
                    {"TOPIC_HYDROLOGY", 0},
                    {"TOPIC_PROTECTION", 0},
                    {"TOPIC_LOCATION", 0},
                    {"TOPIC_IDENTITY", 0},
                    {"TOPIC_BIOLOGY", 0},
                    {"UNKNOWNS", 0},
                    {"NOTE_SOURCE", 1},
                    {"NOTE_PAGES", 1},
                    {"SOURCES", 0}});
}

// The cave texts in the numbered catalogue form one block with fixed ends. From 1566 to 1748
// inclusive makes a count of 183. Inserting an identifier in the middle shifts those after it, and
// the numbers pinned here and in the next test show that.
TEST(VizuCaveTexts, CatalogueBlock) {
    EXPECT_EQ(VizuText::base, 1566);
    EXPECT_EQ(VizuText::base + VizuText::count - 1, 1748);
    // Positions near the start of the block, one given relative to base and two as plain numbers:
    // errPoints is 1568, and errMarks and errGas follow each other at 1577 and 1578.
    EXPECT_EQ(VizuText::errPoints, VizuText::base + 2);
    EXPECT_EQ(VizuText::errMarks, 1577);
    EXPECT_EQ(VizuText::errGas, 1578);
    // The point number is shown in every language.
    for (const auto& language : I18n::languages) {
        // Renders with the argument 7 and looks for the digit in the result. A translation that
        // lost its placeholder would still render without an error, but the user would not learn
        // which point is meant.
        EXPECT_NE(
            I18n::render(language.code, VizuText::errPoint, std::vector<TextArg>{7}).find('7'),
            std::string::npos)
            << language.code;
    }
}

// Pins the identifiers that are reached by adding an offset to another one, then checks that the
// whole block has texts. Reordering the identifiers would still compile but would make such
// callers show a wrong text.
TEST(VizuCaveTexts, EveryIdentifierOfTheBlockHasItsTexts) {
    // Callers index these runs by offset.
    EXPECT_EQ(VizuText::modeVizu, 1644);
    EXPECT_EQ(VizuText::marginText, 1712);
    EXPECT_EQ(VizuText::scenarioRow, 1697);
    // r3Short has to stay the last identifier, 1748. One added after it raises count and fails
    // here until this line is updated.
    EXPECT_EQ(VizuText::r3Short, VizuText::base + VizuText::count - 1);
    // Pairs and short runs that must stay next to each other: the second of a pair is the first
    // plus 1, and curStrong is two after curWeak, which leaves exactly one identifier between
    // them.
    EXPECT_EQ(VizuText::curOut, VizuText::curIn + 1);
    EXPECT_EQ(VizuText::curStrong, VizuText::curWeak + 2);
    EXPECT_EQ(VizuText::right, VizuText::left + 1);
    EXPECT_EQ(VizuText::out, VizuText::in + 1);
    // Fixes sruleThirds at 1610 through the member two places on, and the next line puts
    // sruleCustom at 1613, so this run covers four consecutive identifiers.
    EXPECT_EQ(VizuText::sruleThirds + 2, 1612);
    EXPECT_EQ(VizuText::sruleCustom, VizuText::sruleThirds + 3);

    // Goes through the numbers rather than the names, so an identifier added inside the block is
    // covered without being listed here. The upper end is exclusive: the last id visited is 1748.
    for (int id = VizuText::base; id < VizuText::base + VizuText::count; ++id) {
        // The number stays reserved so that scenarioRow keeps 1697 and the identifiers after it
        // keep their places. Without this skip the check below would demand a text for it.
        if (id == 1696) {
            continue; // left unused
        }
        for (const auto& language : I18n::languages) {
            // templateText gives the text with its placeholders unfilled, so no arguments are
            // needed to see whether one exists. Asking for a given language's catalogue also
            // leaves the current language untouched.
            EXPECT_FALSE(I18n::templateText(&I18n::catalog(language.code), id).empty())
                << id << " " << language.code;
        }
    }
}

// The same placeholder rule as in expectComplete, applied to catalogue numbers instead of string
// keys. Identifiers that are not listed get no placeholder check here, so a text that gains its
// first argument needs a new row.
TEST(VizuCaveTexts, PlaceholdersMatchTheArgumentsCallersPass) {
    // arguments is the number of values passed, not the highest placeholder: r2 with 6 must use
    // {0} to {5}, and r2Missing with 7 must also use {6}. Variants of one text often differ by
    // such an extra value, so they have rows of their own.
    struct Case {
        int id;
        int arguments;
    } cases[] = {
        {VizuText::r1, 3},
        {VizuText::r2, 6},
        {VizuText::r2Missing, 7},
        {VizuText::r3, 3},
        {VizuText::r3Stage, 3},
        {VizuText::r3StageMissing, 4},
        {VizuText::r3DecoMissing, 4},
        {VizuText::r4, 5},
        {VizuText::r4Reserve, 6},
        {VizuText::r4Range, 3},
        {VizuText::r7, 2},
        {VizuText::r8Oc, 3},
        {VizuText::r8Ccr, 3},
        {VizuText::a1, 4},
        {VizuText::a4, 3},
        {VizuText::a5, 2},
        {VizuText::a7, 1},
        {VizuText::a8, 1},
        {VizuText::a9, 1},
        {VizuText::a10, 2},
        {VizuText::a11, 2},
        {VizuText::a12, 3},
        {VizuText::infoCarry, 2},
        {VizuText::slateTitle, 3},
        {VizuText::evDropPick, 1},
        {VizuText::turnLine, 1},
        {VizuText::stageDropLine, 2},
        {VizuText::bailoutRange, 2},
        {VizuText::bailoutRangeTeam, 1},
        {VizuText::bailoutRangeFull, 1},
        {VizuText::bailoutWorst, 2},
        {VizuText::times, 4},
        {VizuText::stageTurnRow, 3},
        {VizuText::sidemountLadder, 2},
        {VizuText::progress, 2},
        {VizuText::swimSpeed, 1},
        {VizuText::dropAuto, 1},
        {VizuText::balance, 1},
        {VizuText::proposal, 5},
        {VizuText::proposalInstead, 2},
        {VizuText::markStep, 1},
        {VizuText::advNeed, 2},
        {VizuText::advNeedBeyond, 2},
        {VizuText::advFixed, 2},
        {VizuText::advGain, 3},
        {VizuText::lostRow, 2},
        {VizuText::pairRow, 2},
        {VizuText::teamTurn, 2},
        {VizuText::scenarioRow, 1},
        {VizuText::floor, 1},
        {VizuText::stress, 2},
        {VizuText::entryBack, 1},
        {VizuText::marginText, 1},
        {VizuText::planBar, 1},
        {VizuText::maxPen, 2},
        {VizuText::advLimitGas, 2},
        {VizuText::zoneFrom, 1},
        {VizuText::zoneTo, 1},
        {VizuText::swimRmv, 1},
        {VizuText::stressRmv, 1},
        {VizuText::turnReserve, 1},
        {VizuText::routeInvalid, 1},
        {VizuText::shortBy, 1},
        {VizuText::r3Short, 3},
    };
    // Only EXPECT is used in these loops, so one run reports every mismatch by identifier and
    // language instead of stopping at the first.
    for (const auto& c : cases) {
        for (const auto& language : I18n::languages) {
            // The raw template is needed here: a rendered text has its placeholders replaced, and
            // there would be nothing left to search for.
            const std::string text = I18n::templateText(&I18n::catalog(language.code), c.id);
            for (int i = 0; i < c.arguments; ++i) {
                // A placeholder missing from one translation would silently drop a value for
                // readers of that language, while the others still show it.
                EXPECT_NE(text.find(fmt::format("{{{}}}", i)), std::string::npos)
                    << c.id << " " << language.code << " lacks {" << i << "}";
            }
            // A placeholder beyond the arguments would have no value to fill it. For marginText,
            // with one argument, this searches for {1}.
            EXPECT_EQ(text.find(fmt::format("{{{}}}", c.arguments)), std::string::npos)
                << c.id << " " << language.code;
        }
    }
}

// The two names come from different stores, one from the numbered catalogue and one from a keyed
// table, so nothing but this test keeps them equal when either is reworded.
TEST(VizuCaveTexts, OneKitKindHasOneName) {
    // The gas step's chip and the mode section's chip name the same kit: in Russian they read
    // "Спарка за спиной" and "Бекмаунт".
    for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
        // Neither text call below takes a language; both use the current one, so it has to be
        // switched before they run. The object lives for one pass of the loop.
        const ostrakel::tests::ScopedLanguage scoped(language);
        // Compares the two stores with each other and not with fixed words, so a name may change
        // as long as it changes in both places.
        EXPECT_EQ(I18n::text(VizuGasText::kitBack), VizuFix181Text::text("CFG_BACK")) << language;
        EXPECT_EQ(I18n::text(VizuGasText::kitSide), VizuFix181Text::text("CFG_SIDE")) << language;
    }
    // The current language is shared by the whole test program, so it is set to English explicitly
    // for whatever runs next.
    I18n::setLanguage("en");
}

// The limits in this message depend on the unit system given to render, not on arguments: the
// argument list is empty, and the ranges must still come out in imperial figures for every
// language.
TEST(VizuCaveTexts, SpeedLimitsFollowTheUnitSystem) {
    for (const auto& language : I18n::languages) {
        // The unit system is passed explicitly, so the result does not depend on the setting that
        // happens to be current.
        const std::string text =
            I18n::render(language.code, VizuText::errSpeed, {}, UnitSystem::imperial);
        // Both ranges must appear in the same message. The search is exact: one ellipsis character
        // between the numbers and no spaces, so a translation that writes a hyphen or three dots
        // fails.
        EXPECT_NE(text.find("3\u2026330"), std::string::npos) << text;
        EXPECT_NE(text.find("3\u2026490"), std::string::npos) << text;
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_cave_texts_test_cpp
