// The section navigation: sections and pages, the new-plan chooser, cave-dive tests on site
// names and the built-in texts in six languages.
#include "ostrakel/docs/four_section_nav.hpp"

#include "ostrakel/docs/menu_three_actions.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::four_section_nav_test_cpp {

using namespace ostrakel;
namespace FSN = ostrakel::FourSectionNav;
using FSN::Section;

// Covers the navigation model from the switch down to its wording. Page names map to sections, the
// new-plan chooser moves step by step towards a destination, and site names are judged by link,
// own cave sites and wording. The text checks fix the fallbacks: an unknown language gives English
// and an unknown id gives the id itself. The Russian and English plural rules are tested through
// finished sentences.
TEST(FourSectionNav, SwitchSectionsAndPages) {
    MemorySettings defaults;
    EXPECT_TRUE(FSN::isEnabled(defaults));
    defaults.setBool("fourSectionNav", false);
    EXPECT_FALSE(FSN::isEnabled(defaults));
    // The switch can also be asked with the stored value itself: no value means on, as with an
    // empty store.
    EXPECT_TRUE(FSN::isEnabled(std::nullopt));
    EXPECT_FALSE(FSN::isEnabled(false));

    EXPECT_EQ(FSN::sections.front(), Section::plan);
    EXPECT_EQ(FSN::anchor(Section::trips), "nav.trips");
    EXPECT_EQ(fromRawValue<Section>("atlas"), Section::atlas);
    EXPECT_FALSE(fromRawValue<Section>("Plan"));
    // Names match exactly, so "Log" finds nothing. "atlas" is the raw value of a section and still
    // belongs to none when asked as a page.
    struct Case {
        const char* page;
        std::optional<Section> section;
    } cases[] = {{"caves", Section::plan}, {"tools", Section::plan},      {"noDeco", Section::plan},
                 {"marks", Section::log},  {"importDives", Section::log}, {"trip", Section::trips},
                 {"atlas", std::nullopt},  {"more", std::nullopt},        {"Log", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(FSN::section(c.page), c.section) << c.page;
    }
}

TEST(FourSectionNav, Chooser) {
    using C = FSN::Chooser;
    C chooser;
    chooser.choose(FSN::Rig::rebreather);
    // Comparing with a fresh chooser shows that the refused choice leaves nothing behind that
    // could surface once conditions are set.
    EXPECT_EQ(chooser, C{}) << "no rig before the conditions";
    EXPECT_FALSE(chooser.destination());

    // Open water alone gives no destination; the rig decides between the two plans.
    chooser.choose(FSN::Conditions::openWater);
    EXPECT_TRUE(chooser.asksRig());
    EXPECT_FALSE(chooser.destination());
    chooser.choose(FSN::Rig::openCircuit);
    EXPECT_TRUE(chooser.showsShortNdl());
    EXPECT_EQ(chooser.destination(), C::Destination::openCircuit);
    chooser.choose(FSN::Rig::rebreather);
    EXPECT_FALSE(chooser.showsShortNdl());
    EXPECT_EQ(chooser.destination(), C::Destination::rebreather);

    // Changing the conditions drops the rig chosen before, and this choice leads to its
    // destination without one.
    chooser.choose(FSN::Conditions::vizu);
    EXPECT_FALSE(chooser.rig);
    EXPECT_TRUE(chooser.showsVizuNote());
    EXPECT_FALSE(chooser.asksRig());
    EXPECT_EQ(chooser.destination(), C::Destination::vizu);
    chooser.choose(FSN::Rig::openCircuit);
    EXPECT_FALSE(chooser.rig) << "the rig of a cave dive is chosen in the cave plan";

    // Going back does not bring the earlier rig back, so the destination stays empty until a rig
    // is chosen again.
    chooser.choose(FSN::Conditions::openWater);
    EXPECT_FALSE(chooser.destination());
}

TEST(FourSectionNav, CompareNoteAndSiteNames) {
    // A note appears only when something stands in the way: the first argument false gives the
    // open-water note, both true give none, and only the second false asks for a profile.
    EXPECT_EQ(FSN::compareNote(false, true), FSN::CompareNote::openWater);
    EXPECT_FALSE(FSN::compareNote(true, true));
    EXPECT_EQ(FSN::compareNote(true, false), FSN::CompareNote::vizuNeedsProfile);
    EXPECT_EQ(FSN::textId(FSN::CompareNote::vizuNeedsProfile), "fsCompareVizu");

    // Own names are compared without outer blanks and without regard to case, so "  my spring "
    // meets "  My Spring\t". Blanks inside count: the doubled one in "Open  Water" prevents the
    // match.
    const std::vector<std::string> own = {"  My Spring\t", "Blue Hole, open water"};
    struct Case {
        const char* site;
        bool linked;
        bool vizu;
    } cases[] = {
        {"Cenote Dos Ojos", false, true},
        {"Show Cave", false, true},
        {"Cavern Point", false, true},          // the word list matches inside words
        {"Blue Hole, open water", false, true}, // only because it is an own cave site
        {"Blue Hole, Open  Water", false, false},
        {"Bow Reef", false, false},
        {"  my spring ", false, true},
        {"Reef", true, true},
        {"Пещера Орда", false, true},
        {"Открытая вода у пещеры", false, false},
        {"", false, false},
    };
    // The rows also fix which rule wins. A link makes even "Reef" a cave dive, an own site
    // outweighs open-water wording, and that wording outweighs a cave word in the same name.
    for (const auto& c : cases) {
        EXPECT_EQ(FSN::isVizuDive(c.site, c.linked, own), c.vizu) << c.site;
    }
    for (const char* says : {"OW dive", "open-water", "Open  Water", "открытая вода"}) {
        EXPECT_TRUE(FSN::saysOpenWater(says)) << says;
    }
    // The letters "ow" count only as a word of their own; otherwise "flower" or "Bow Reef" would
    // pass for open water.
    for (const char* not_ : {"flower", "owner", "Bow Reef", ""}) {
        EXPECT_FALSE(FSN::saysOpenWater(not_)) << not_;
    }
}

TEST(FourSectionNav, TextsInEveryLanguage) {
    const auto& table = FSN::table().table();
    // ASSERT, because the table is read with at() further down.
    ASSERT_EQ(table.size(), 6u);
    const auto& english = table.at("en");
    // The count is fixed, so adding or removing a text means changing this number as well.
    EXPECT_EQ(english.size(), 121u);
    for (const auto& language : FSN::languages) {
        const auto& texts = table.at(std::string(language));
        // Equal sizes together with each English id being present prove that both languages hold
        // the same set of ids.
        ASSERT_EQ(texts.size(), english.size()) << language;
        for (const auto& [id, text] : english) {
            ASSERT_TRUE(texts.count(id) == 1) << id << " in " << language;
            EXPECT_FALSE(texts.at(id).empty()) << id << " in " << language;
        }
    }
    EXPECT_EQ(FSN::text("fsPlan", "en"), "Plan");
    EXPECT_EQ(FSN::text("fsPlan", "fr"), "Plan") << "an unknown language falls back to English";
    EXPECT_EQ(FSN::text("noSuchId", "ru"), "noSuchId");
    EXPECT_EQ(FSN::text("fsUpdateLatest", "1.2", "en"), "You have the latest version (1.2)");
    EXPECT_EQ(FSN::ndlOver("30 m", "40 min", "en"),
              "At 30 m you cannot stay without stops as long as you entered (40 min): "
              "decompression is required.");
    EXPECT_EQ(FSN::ndlExceeded(2, "30 m", 18, 25, "en"),
              "Dive 2: at 30 m the no-stop limit is 18 min, you entered 25 min. Reduce the time or "
              "the depth.");
    EXPECT_EQ(FSN::title(Section::log, "de"), FSN::text("fsLog", "de"));
    // The title of this section comes from the three-action menu's table, not from the table
    // checked above.
    EXPECT_EQ(FSN::title(Section::more, "es"), MenuThreeActions::text("m3More", "es"));
    EXPECT_EQ(FSN::title(Section::more, "fr"), "More");
}

TEST(FourSectionNav, ShortageChoosesTheCylinderWord) {
    // Finds out which word a sentence used by rebuilding it with each of the three and comparing.
    // The first match wins if two ids share a text, and "?" means none fits. A template lacking a
    // placeholder makes replace throw, since find then returns npos.
    const auto word = [](std::int64_t count, const char* language) {
        const std::string text = FSN::shortage("Air", count, language);
        for (const char* id : {"cylOne", "cylFew", "cylMany"}) {
            const std::string expected = FSN::text("reserveShort", language);
            std::string filled = expected;
            const auto replace = [&](std::string_view from, const std::string& to) {
                filled.replace(filled.find(from), from.size(), to);
            };
            replace("{0}", "Air");
            replace("{1}", std::to_string(count));
            replace("{2}", FSN::text(id, language));
            if (filled == text) {
                return std::string(id);
            }
        }
        return std::string("?");
    };
    // Russian goes by the last digits: 21 takes the form for one, but 11 and 111 do not.
    for (std::int64_t n : {1, 21}) {
        EXPECT_EQ(word(n, "ru"), "cylOne") << n;
    }
    // Endings 2 to 4 take the second form, as in 22 and 104, except for 12 to 14, which belong to
    // the group below.
    for (std::int64_t n : {2, 3, 4, 22, 104}) {
        EXPECT_EQ(word(n, "ru"), "cylFew") << n;
    }
    for (std::int64_t n : {5, 11, 12, 14, 111}) {
        EXPECT_EQ(word(n, "ru"), "cylMany") << n;
    }
    EXPECT_EQ(word(1, "en"), "cylOne");
    // In English only 1 is singular; 0 takes the plural as well.
    for (std::int64_t n : {0, 2, 5}) {
        EXPECT_EQ(word(n, "en"), "cylFew") << n;
    }
    // Text already put in is searched again by the later placeholders.
    EXPECT_EQ(FSN::shortage("{1}", 3, "en"), "3: not enough gas — 3 more cylinders needed");
}

TEST(MenuThreeActions, TextsInEveryLanguage) {
    const auto& table = MenuThreeActions::table().table();
    for (const auto& language : I18n::languages) {
        // at() throws for a language without texts, so a missing one fails the test before its
        // count is compared.
        EXPECT_EQ(table.at(std::string(language.code)).size(), 19u) << language.code;
    }
    EXPECT_EQ(MenuThreeActions::text("m3More", "fr"), "More");
    EXPECT_EQ(MenuThreeActions::text("m3More", "ru"), "Ещё");
    EXPECT_EQ(MenuThreeActions::text("unknown", "de"), "unknown");
}

} // namespace ostrakel_tests::four_section_nav_test_cpp
