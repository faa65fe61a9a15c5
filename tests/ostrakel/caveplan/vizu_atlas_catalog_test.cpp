// The comparison form of atlas names and the catalogue's record lookup.
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_atlas_catalog_test_cpp {

using namespace ostrakel;

namespace {

// Checks how atlas names are reduced to a form for comparison, and how the catalogue finds a
// record by its id and a source's position by its id. Normalizing lowers case, drops accents and
// apostrophes, and turns other punctuation into single blanks with none at the ends.
TEST(VizuAtlasCatalog, NormalizeFoldsCaseMarksApostrophesAndSeparators) {
    struct Case {
        const char* name;
        // No name at all gives the same empty result as a name of bare punctuation.
        std::optional<std::string_view> in;
        std::string out;
    } cases[] = {
        {"nothing", std::nullopt, ""},
        {"marks and case", "Dos Ojos — Sistéma", "dos ojos sistema"},
        {"apostrophe joins", "Nohoch Na'chich", "nohoch nachich"},
        {"typographic apostrophe", "Nohoch Na\u2019chich", "nohoch nachich"},
        {"separators and numbers", "  Пещера-№2  (Орда) ", "пещера 2 орда"},
        {"diaeresis of yo removed", "Ёлка", "елка"},
        {"only punctuation", "--//--", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VizuAtlas::normalize(c.in), c.out) << c.name;
    }
}

TEST(VizuAtlasCatalog, RecordLookup) {
    const VizuAtlasCatalog catalog({{.id = "a", .name = "A"}, {.id = "b", .name = "B"}},
                                   {{.id = "s1", .title = "Survey"}});
    // Stops the test before the next line would dereference null, which is what an unknown id
    // gives.
    ASSERT_TRUE(catalog.record("b"));
    EXPECT_EQ(catalog.record("b")->name, "B");
    EXPECT_EQ(catalog.record("c"), nullptr);
    EXPECT_EQ(catalog.sourceIndex().at("s1"), 0u);
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_catalog_test_cpp
