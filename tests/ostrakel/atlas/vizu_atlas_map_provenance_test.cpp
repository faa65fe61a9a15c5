// The citation line of an atlas map sheet under a traced plan.
#include "ostrakel/atlas/vizu_atlas_map_provenance.hpp"

#include "ostrakel/atlas/vizu_atlas_map_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_atlas_map_provenance_test_cpp {

using namespace ostrakel;
using VizuAtlasMap::SourceRef;

// Builds a source reference field by field and compares the citation line after each step, then
// checks that the translations can carry that line. A missing author or year is left out of the
// brackets, and a dash stands in when both or the source are missing. The source is the most
// direct one known: the file address goes before the landing page, and that before the bundled
// file name.
TEST(VizuAtlasMapProvenance, NamesWhatTheReferenceHoldsAndDashesTheRest) {
    // The expected lines are English, so the language is switched for this test and put back at
    // the end.
    const std::string before = I18n::language();
    I18n::setLanguage("en");
    SourceRef bare{.planId = "p1", .title = "Sistema Sac Actun"};
    bare.page = 3;
    EXPECT_EQ(VizuAtlasMap::provenanceLine(bare), "Map: Sistema Sac Actun (-), page 3 · -");

    SourceRef year = bare;
    year.year = "1998";
    year.bundledFile = "sac.pdf";
    EXPECT_EQ(VizuAtlasMap::provenanceLine(year),
              "Map: Sistema Sac Actun (1998), page 3 · sac.pdf");

    SourceRef full = year;
    full.author = "QRSS";
    full.landingUrl = "https://example.org/sac";
    EXPECT_EQ(VizuAtlasMap::provenanceLine(full),
              "Map: Sistema Sac Actun (QRSS, 1998), page 3 · https://example.org/sac");
    full.url = "https://example.org/sac.pdf";
    EXPECT_EQ(VizuAtlasMap::provenanceLine(full),
              "Map: Sistema Sac Actun (QRSS, 1998), page 3 · https://example.org/sac.pdf");
    I18n::setLanguage(before);
}

TEST(VizuAtlasMapProvenance, EveryLanguageHoldsTheLineWithItsFourPlaces) {
    const auto& texts = VizuAtlasMap::Text::table().text.table();
    for (const auto& language : I18n::languages) {
        const auto found = texts.find(language.code);
        ASSERT_NE(found, texts.end()) << language.code;
        const auto line = found->second.find("PROVENANCE");
        ASSERT_NE(line, found->second.end()) << language.code;
        // Only the presence of the places is checked, so a translation may put them in its own
        // order.
        for (const char* place : {"{0}", "{1}", "{2}", "{3}"}) {
            EXPECT_NE(line->second.find(place), std::string::npos) << language.code << place;
        }
    }
}

} // namespace ostrakel_tests::vizu_atlas_map_provenance_test_cpp
