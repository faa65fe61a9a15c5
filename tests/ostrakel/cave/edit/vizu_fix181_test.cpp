// The feature batch's switch, new-plan start, duplicate surveys, site consent and texts.
#include "ostrakel/cave/edit/vizu_fix181.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"
#include "ostrakel/text/vizu_ui181_text.hpp"
#include "ostrakel/util/settings.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_fix181_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;
using VizuFix181::DupChoice;

namespace {

// Exercises the small rules behind a group of cave plan features: a settings switch, the start of
// a new cave plan, recognition and handling of surveys imported twice, consent for sites from open
// data, and text lookup. Surveys come from one builder that varies only id and name, so two of
// them count as the same survey until a test changes their contents. A recognised duplicate then
// goes through resolve, which turns the user's choice into the profile to store or into nothing.
VizuProfile survey(std::string id, std::string name) {
    VizuProfile p;
    p.id = std::move(id);
    p.name = std::move(name);
    p.stations = {VizuStation{.id = "0", .depthM = 3, .entrance = true},
                  VizuStation{.id = "1", .depthM = 12, .note = "dome"}};
    p.legs = {VizuLeg{.from = "0", .to = "1", .lengthM = 40.5, .line = "main"}};
    return p;
}

// A missing key reads as on, so removing the stored false brings the feature back.
TEST(VizuFix181, SwitchIsOnUntilWrittenOff) {
    MemorySettings defaults;
    EXPECT_TRUE(VizuFix181::isOn(defaults));
    defaults.setBool(VizuFix181::gateKey, false);
    EXPECT_FALSE(VizuFix181::isOn(defaults));
    defaults.remove(VizuFix181::gateKey);
    EXPECT_TRUE(VizuFix181::isOn(defaults));
}

TEST(VizuFix181, StartOfANewCavePlan) {
    PlanInput input = caveInput({{0, 5}, {100, 20}});
    input.vizu.reset();
    input.levels = {DiveLevel(Uuid::random(), 35, 30, 0)};
    // The flag decides between an empty route and one laid out for the dive. The old cave plan was
    // reset first, so the points at 0, 100 and 300 are newly made.
    EXPECT_TRUE(VizuEdit::isEmptyRoute(*VizuFix181::startVizu(input, true).vizu));
    EXPECT_EQ(distancesOf(VizuFix181::startVizu(input, false)), (std::vector<double>{0, 100, 300}));
}

TEST(VizuFix181, DuplicateSurveys) {
    const VizuProfile stored = survey("A", "Stored");
    VizuProfile next = survey("B", "Imported");
    next.createdAt = 1;
    next.fileName = "cave.svx";
    // Id, name, creation time and file name all differ, yet the survey is the same: only the cave
    // data counts.
    EXPECT_TRUE(VizuFix181::sameSurvey(stored, next));

    // Each change is applied to a fresh copy, so a failure names the single difference that was
    // overlooked. Even 1 cm on one leg makes another survey.
    struct Change {
        const char* name;
        void (*apply)(VizuProfile&);
    } changes[] = {
        {"leg length by 1 cm", [](VizuProfile& p) { p.legs[0].lengthM += 0.01; }},
        {"station note", [](VizuProfile& p) { p.stations[1].note = "sump"; }},
        {"a feature",
         [](VizuProfile& p) {
             p.stations[1].features.push_back(VizuFeature{.kind = VizuFeatureKind::sump});
         }},
        {"station depth known", [](VizuProfile& p) { p.stations[0].depthKnown = false; }},
    };
    for (const auto& change : changes) {
        VizuProfile other = next;
        change.apply(other);
        EXPECT_FALSE(VizuFix181::sameSurvey(stored, other)) << change.name;
    }
    // Two empty profiles have equal contents but are not duplicates; otherwise one empty import
    // would be matched with another.
    EXPECT_FALSE(VizuFix181::sameSurvey(VizuProfile{}, VizuProfile{}));

    const VizuProfile earlier = survey("C", "Earlier");
    // The first match in list order wins: the empty profile is passed over and C is found before
    // A, which would match too.
    EXPECT_EQ(VizuFix181::duplicate(next, {VizuProfile{}, earlier, stored})->id, "C");
    EXPECT_FALSE(VizuFix181::duplicate(next, {VizuProfile{}}));

    // Replacing keeps the stored id, so the existing entry is overwritten, while the name and
    // creation time come from the import.
    const auto replaced = VizuFix181::resolve(next, stored, DupChoice::replace);
    EXPECT_EQ(replaced->id, "A");
    EXPECT_EQ(replaced->name, "Imported");
    EXPECT_EQ(replaced->createdAt, 1);
    EXPECT_EQ(VizuFix181::resolve(next, stored, DupChoice::copy), next);
    // Cancelling yields no profile, so there is nothing to store.
    EXPECT_FALSE(VizuFix181::resolve(next, stored, DupChoice::cancel));

    const PendingSurveyDup pending{stored, next, "?"};
    // The pending question goes by the id of the incoming survey, not the stored one.
    EXPECT_EQ(pending.id(), "B");
}

TEST(VizuFix181, ConsentForSitesFromOpenSources) {
    DiveSite osm;
    osm.source = SiteSource::osm;
    DiveSite file;
    file.source = SiteSource::file;
    DiveSite wikidata;
    wikidata.source = SiteSource::wikidata;
    EXPECT_TRUE(VizuFix181::needsConsent(osm, {}));
    // One site already taken from the same source is enough to stop the question; a site from
    // another source is not, as the Wikidata case below shows.
    EXPECT_FALSE(VizuFix181::needsConsent(osm, {file, osm}));
    EXPECT_FALSE(VizuFix181::needsConsent(file, {}));
    EXPECT_TRUE(VizuFix181::needsConsent(wikidata, {file}));
    EXPECT_EQ(VizuFix181::sourceName(osm), "OpenStreetMap");
    // A file site also gets this name, but it needs no consent, as checked above.
    EXPECT_EQ(VizuFix181::sourceName(file), "Wikidata");
}

TEST(VizuFix181, Texts) {
    const tests::ScopedLanguage german("de");
    EXPECT_EQ(VizuFix181::atlasNote(),
              VizuAtlasText::load("vizu-atlas-text").renderIn("de", "MENU", TextArgs{}) + ": " +
                  VizuUi181Text::textIn("de", "alsoAtlas"));
    // The comparison above would also hold if both sides fell back to the wrong language; the
    // literal German word rules that out.
    EXPECT_NE(VizuFix181::atlasNote().find("Höhlenatlas: "), std::string::npos);
    const TextArg args[] = {TextArg("Blue Hole")};
    EXPECT_EQ(VizuFix181::text("DUP_TEXT", args), VizuFix181Text::text("DUP_TEXT", "Blue Hole"));
    // An unknown key comes back as its own text instead of an empty string.
    EXPECT_EQ(VizuFix181::text("NO_SUCH_KEY"), "NO_SUCH_KEY");
}

} // namespace

} // namespace ostrakel_tests::vizu_fix181_test_cpp
