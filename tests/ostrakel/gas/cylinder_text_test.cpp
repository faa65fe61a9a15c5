// The cylinder text table: its keys in every language, fallbacks, undersuits and gas wording.
#include "ostrakel/gas/cylinder_text.hpp"

#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <set>

namespace ostrakel_tests::cylinder_text_test_cpp {

using namespace ostrakel;

namespace {

/// Every key the cylinder, buoyancy and weighting code renders.
const std::vector<std::string> usedKeys = {"AIR",
                                           "STEEL",
                                           "ALU",
                                           "UNDER_THIN",
                                           "UNDER_MEDIUM",
                                           "UNDER_WARM",
                                           "UNDER_VERY_WARM",
                                           "UNDER_CUSTOM",
                                           "LABEL_MODEL",
                                           "TWIN_LABEL",
                                           "OWN_LABEL",
                                           "DESIGN_2023",
                                           "DESIGN_OLD",
                                           "DISCONTINUED",
                                           "DERIVED",
                                           "DERIVED_FULL",
                                           "DERIVED_35",
                                           "SHOP_NOTE",
                                           "PASSPORT_BOOT",
                                           "GROUP_ALU",
                                           "GROUP_STEEL",
                                           "GROUP_TWIN",
                                           "NO_CYL",
                                           "CYL_UNKNOWN",
                                           "CYL_LINE",
                                           "VALVE_LINE",
                                           "VALVE_NONE",
                                           "HARDWARE_LINE",
                                           "PARTIAL",
                                           "REG_LINE",
                                           "REG_NONE",
                                           "TOTAL_END",
                                           "VS_AL80_HEAVIER",
                                           "VS_AL80_LIGHTER",
                                           "VS_AL80_SAME",
                                           "DRY_NO_KIND",
                                           "LOGGED_CYL",
                                           "HISTORY",
                                           "WATER_ASSUMED",
                                           "HISTORY_NO_MODEL",
                                           "HISTORY_HEAVIER",
                                           "HISTORY_LIGHTER",
                                           "HISTORY_SAME",
                                           "SUGGEST",
                                           "HISTORY_OTHER_WATER",
                                           "NO_HISTORY",
                                           "SUIT_DRY",
                                           "SUIT_DRY_NONE",
                                           "SUIT_WET",
                                           "OWN_NEED",
                                           "MATERIAL",
                                           "PREVIEW",
                                           "TITLE",
                                           "SUIT",
                                           "UNDER",
                                           "UNDER_NONE",
                                           "UNDER_NAME",
                                           "END_BAR",
                                           "VALVE",
                                           "REGULATORS",
                                           "SIGN_NOTE",
                                           "IN_PLAN",
                                           "ACCEPT",
                                           "ADJUST",
                                           "TO_LOG",
                                           "WEIGHTS_FIELD",
                                           "LOG_MODELS",
                                           "LOG_WEIGHTS_ASK",
                                           "LOG_WEIGHTS_HINT",
                                           "MODEL",
                                           "MODEL_NONE",
                                           "MODEL_OWN",
                                           "HARDWARE",
                                           "STAMPED",
                                           "OWN_EXT",
                                           "OWN_MASS",
                                           "OWN_BUOY"};

// Collects the brace-delimited markers of a text with their braces on. A set is returned, so a
// translation may reorder or repeat a marker: "{0} of {1}, {0}" and "{1}: {0}" both give {0} and
// {1}. Only a marker missing from one side or added to it makes two texts differ.
std::set<std::string> placeholders(std::string_view text) {
    std::set<std::string> found;
    // The search resumes one character after the opening brace, not after the closing one. An
    // opening brace inside a marker is therefore found as well: "{a{b}" yields both "{a{b}" and
    // "{b}".
    for (std::size_t at = text.find('{'); at != std::string_view::npos;
         at = text.find('{', at + 1)) {
        const std::size_t end = text.find('}', at);
        // An opening brace with nothing to close it adds no marker, so a text cut off in "{0"
        // gives a smaller set than the full one and fails the comparison with English.
        if (end != std::string_view::npos) {
            // The length counts both braces: a marker opening at 4 and closing at 6 takes 6 - 4 +
            // 1 = 3 characters. The piece is copied into a string, so the set does not depend on
            // the text that was passed in.
            found.insert(std::string(text.substr(at, end - at + 1)));
        }
    }
    return found;
}

} // namespace

// The table is read on two levels, language code and then key, and English is the reference for
// the markers of the other languages.
TEST(CylinderText, EveryKeyInEveryLanguageWithTheSamePlaceholders) {
    const auto& table = Cylinders::table().text.table();
    // Comparing the two lists as sets works in both directions: a key known only to the code fails
    // as surely as one listed only here, so a new key has to be added to usedKeys too. Order and
    // duplicates make no difference.
    EXPECT_EQ(std::set<std::string>(Cylinders::textKeys().begin(), Cylinders::textKeys().end()),
              std::set<std::string>(usedKeys.begin(), usedKeys.end()));
    for (const auto& language : I18n::languages) {
        const auto lang = table.find(language.code);
        // A fatal check, because the iterator is dereferenced for each key below. It ends the
        // whole test, so languages after a missing one are not examined in that run.
        ASSERT_NE(lang, table.end()) << language.code;
        for (const auto& key : usedKeys) {
            SCOPED_TRACE(std::string(language.code) + " " + key);
            const auto entry = lang->second.find(key);
            // Also fatal, since the next check reads the entry through this iterator. The trace
            // above names the language and key at which the test stopped.
            ASSERT_NE(entry, lang->second.end());
            EXPECT_FALSE(entry->second.empty());
            // Markers are compared rather than wording. A translation that loses one would drop a
            // figure from the shown line, and one with an extra marker would have no argument to
            // fill it. For English itself the comparison holds trivially.
            EXPECT_EQ(placeholders(entry->second), placeholders(table.at("en").at(key)));
        }
    }
}

TEST(CylinderText, LookupFollowsTheLanguageAndFallsBack) {
    {
        // The inner block ends the life of the German setting before the unknown key is looked up.
        tests::ScopedLanguage german("de");
        EXPECT_EQ(Cylinders::text("STEEL"), "Stahl");
        // The argument after the key fills the marker of the text, here the thickness 7 within the
        // German wording.
        EXPECT_EQ(Cylinders::text("SUIT_WET", 7), "Nassanzug 7 mm");
        // textIn takes its language from the caller, so it answers in English although German is
        // the language set at this point.
        EXPECT_EQ(Cylinders::textIn("en", "SUIT_WET", 7), "wet suit 7 mm");
    }
    // An unknown key comes back unchanged. A caller gets a visible name instead of an empty string
    // or an exception.
    EXPECT_EQ(Cylinders::text("NO_SUCH_KEY"), "NO_SUCH_KEY");

    // A table that holds no keys follows the same fallback: the key is returned as it stands, and
    // the argument passed with it leaves no trace in the result.
    const auto empty = VizuKeyedTable::fromData("");
    EXPECT_TRUE(empty.keys.empty());
    EXPECT_EQ(empty("TOTAL_END", "+1.0"), "TOTAL_END");
}

TEST(CylinderText, GasAndMaterialWords) {
    tests::ScopedLanguage english("en");
    // Only the exact spelling "Air" is replaced by the word of the current language. The
    // lower-case "air" and names such as "EAN32" pass through unchanged, so the match depends on
    // case.
    EXPECT_EQ(Cylinders::gasShown("Air"), Cylinders::text("AIR"));
    EXPECT_EQ(Cylinders::gasShown("air"), "air");
    EXPECT_EQ(Cylinders::gasShown("EAN32"), "EAN32");
    // The expected words are read from the same table, so the test pins which key belongs to which
    // material and leaves the wording free to change.
    EXPECT_EQ(Cylinders::materialText(CylinderMaterial::steel), Cylinders::text("STEEL"));
    EXPECT_EQ(Cylinders::materialText(CylinderMaterial::aluminium), Cylinders::text("ALU"));
}

TEST(CylinderText, Undersuits) {
    tests::ScopedLanguage english("en");
    // The key is found from the kind alone. A kind that is not known, such as "arctic", shares the
    // key of "custom" and still has a text to look up, whereas label gives it no label at all, as
    // the cases below show.
    EXPECT_EQ(Undersuit::key("thin"), "UNDER_THIN");
    EXPECT_EQ(Undersuit::key("veryWarm"), "UNDER_VERY_WARM");
    EXPECT_EQ(Undersuit::key("custom"), "UNDER_CUSTOM");
    EXPECT_EQ(Undersuit::key("arctic"), "UNDER_CUSTOM");

    using Opt = std::optional<std::string>;
    // One call of Undersuit::label. Kind and name may each be absent, and an absent label means
    // that there is nothing to show.
    struct Case {
        const char* what;
        Opt kind;
        Opt name;
        Opt label;
    };
    // A known kind takes its label from the table and ignores the name. Only "custom" uses the
    // name, trimmed at both ends, and a name of blanks, the no-break space included, counts as
    // none. "Warm" is not "warm", so it gets no label. The table text is read while this array is
    // built, so the language must be set before it.
    const Case cases[] = {
        {"known kind", "warm", "ignored", Cylinders::text("UNDER_WARM")},
        {"custom name trimmed", "custom", "  Fourth Element Arctic \t\n", "Fourth Element Arctic"},
        {"custom name of blanks", "custom", " \u00a0\n ", std::nullopt},
        {"custom without a name", "custom", std::nullopt, std::nullopt},
        {"unknown kind", "arctic", "Mine", std::nullopt},
        {"kind in capitals", "Warm", std::nullopt, std::nullopt},
        {"no kind", std::nullopt, "Mine", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both sides are optionals, so an empty string would not pass for an absent label.
        EXPECT_EQ(Undersuit::label(c.kind, c.name), c.label);
    }
}

} // namespace ostrakel_tests::cylinder_text_test_cpp
