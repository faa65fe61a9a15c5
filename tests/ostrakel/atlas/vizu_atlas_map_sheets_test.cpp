// Map sheets of a place: order, origin, purposes, warnings, ruler lengths and their texts.
#include "ostrakel/atlas/vizu_atlas_map_sheets.hpp"

#include "ostrakel/text/i18n.hpp"

#include "ostrakel/atlas/vizu_atlas_map_text.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace ostrakel_tests::vizu_atlas_map_sheets_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuAtlasMap;
using nlohmann::json;

// Switches the shared I18n language for the lifetime of one object and puts the old one back in
// the destructor. A failed ASSERT or an exception that unwinds the test also restores it, so a
// language set here does not carry over into later tests.
class LanguageScope {
public:
    // The initialiser list runs before the body, so before_ holds the language in force before
    // setLanguage replaces it. Reading it in the body after the call would save the new code and
    // restore nothing.
    explicit LanguageScope(std::string_view code) : before_(I18n::language()) {
        I18n::setLanguage(code);
    }
    ~LanguageScope() { I18n::setLanguage(before_); }

private:
    std::string before_;
};

// The record lists part, x, best, gone, y while the layer holds x, best, part, y. The expected
// order matches neither list: the best plan moves to the front, the partial one follows, and the
// rest keep their relative order, which is x before y in both lists.
TEST(VizuAtlasMapSheets, BestThenPartialThenLayerOrderSkippingUnknownPlans) {
    auto plan = [](std::string id) {
        return VizuAtlasPlan{.id = id,
                             .title = "T " + id,
                             .kind = "passage-plan",
                             .mode = "link-only",
                             .licence = "none-stated"};
    };
    auto entry = [](std::string id) {
        return VizuAtlasPlanEntry{.planId = id, .covers = "partial"};
    };
    // The entry "gone" names a plan that is absent from the second list. It must be dropped
    // without an error and without leaving an empty sheet behind.
    const VizuAtlasPlans layer(
        "1", "2025-01-01",
        {VizuAtlasPlansRecord{
            .recordId = "r",
            .bestPlanId = "best",
            .partialPlanId = "part",
            .plans = {entry("part"), entry("x"), entry("best"), entry("gone"), entry("y")}}},
        {plan("x"), plan("best"), plan("part"), plan("y")});
    std::vector<std::string> ids;
    for (const auto& s : sheets(&layer, "r")) {
        ids.push_back(s.planId);
        // Coverage belongs to the link between a record and a plan, so it is read from the
        // record's entry.
        EXPECT_EQ(s.covers, "partial");
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"best", "part", "x", "y"}));
    // A record the layer does not hold and a null layer both give an empty list, so callers need
    // no check of their own before looping.
    EXPECT_TRUE(sheets(&layer, "other").empty());
    EXPECT_TRUE(sheets(nullptr, "r").empty());
}

// In each case the default purpose is the first one offered. Confirmation is needed just where
// plan is offered but is not the default, as for a blank kind or an overview map; a photo offers
// no plan at all and so needs none.
TEST(VizuAtlasMapSheets, KindsGivePurposesAndWarnings) {
    struct Case {
        const char* name;
        json plan;
        std::vector<Purpose> purposes;
        Purpose preset;
        bool confirm;
        std::vector<std::string> warnings;
    };
    using enum Purpose;
    // A readable metre scale keeps WARN_NO_SCALE out of the cases that are about something else.
    // The last case leaves the scale out and gets that warning.
    const std::string scale = "0 50 100 m";
    // Depth units of ft give WARN_FEET even beside "100 m". A scale in feet alone gives
    // WARN_FEET_SCALE even when depths are in metres, but "100 ft / 30 m" gives neither, since it
    // also states metres. Lists are compared in order: the kind's warning, then depths, then
    // scale. The flag profileOnly counts only as a JSON true, so the number 1 leaves a passage
    // plan as it was.
    const std::vector<Case> cases = {
        {"spaces as kind",
         {{"kind", "  \t "}, {"scale", scale}},
         {reference, plan, profile},
         reference,
         true,
         {"WARN_KIND"}},
        {"number 1 is not profileOnly",
         {{"kind", "passage-plan"}, {"profileOnly", 1}, {"scale", scale}},
         {plan, reference},
         plan,
         false,
         {}},
        {"profileOnly true",
         {{"kind", "passage-plan"}, {"profileOnly", true}, {"scale", scale}},
         {profile, reference},
         profile,
         false,
         {"WARN_PROFILE_ONLY"}},
        {"plan and profile",
         {{"kind", "plan-and-profile"}, {"scale", scale}},
         {plan, profile, reference},
         plan,
         false,
         {}},
        {"overview",
         {{"kind", "overview-map"}, {"scale", scale}},
         {reference, plan},
         reference,
         true,
         {"WARN_OVERVIEW"}},
        {"photo",
         {{"kind", "photo"}, {"scale", scale}},
         {reference},
         reference,
         false,
         {"WARN_NOT_PLAN"}},
        {"feet units beat a metre scale",
         {{"kind", "passage-plan"}, {"scale", "100 m"}, {"depths", {{"units", "ft"}}}},
         {plan, reference},
         plan,
         false,
         {"WARN_FEET"}},
        {"feet scale",
         {{"kind", "passage-plan"}, {"scale", "0 100 ft"}, {"depths", {{"units", "m"}}}},
         {plan, reference},
         plan,
         false,
         {"WARN_FEET_SCALE"}},
        {"feet and metres scale",
         {{"kind", "passage-plan"}, {"scale", "100 ft / 30 m"}},
         {plan, reference},
         plan,
         false,
         {}},
        {"printed without units",
         {{"kind", "passage-plan"}, {"scale", scale}, {"depths", {{"printed", true}}}},
         {plan, reference},
         plan,
         false,
         {"WARN_UNITS"}},
        {"not printed",
         {{"kind", "passage-plan"}, {"scale", scale}, {"depths", {{"printed", false}}}},
         {plan, reference},
         plan,
         false,
         {"WARN_NO_DEPTHS"}},
        {"no scale last",
         {{"kind", "profile"}, {"depths", {{"printed", false}}}},
         {profile, reference},
         profile,
         false,
         {"WARN_PROFILE_ONLY", "WARN_NO_DEPTHS", "WARN_NO_SCALE"}},
    };
    for (const auto& c : cases) {
        // Names the case in each failure message, since the checks below share the same source
        // lines for the whole table.
        SCOPED_TRACE(c.name);
        const Sheet s = sheet(c.plan, std::nullopt);
        EXPECT_EQ(s.purposes, c.purposes);
        EXPECT_EQ(s.defaultPurpose, c.preset);
        EXPECT_EQ(s.needsPlanConfirm, c.confirm);
        EXPECT_EQ(s.warnings, c.warnings);
    }
}

// A bundled asset is preferred to any link. Without one, directUrl and then landingUrl are tried
// for an https address with a usable file ending, and if neither fits, the sheet can only point to
// its page.
TEST(VizuAtlasMapSheets, FileComesFromTheBundleOrAnAllowedAddress) {
    // Both digests are given to show which wins: the asset's "AA" is taken over the retrieval's
    // "bb", with its letter case kept. The https link is usable by itself, yet fetchUrl stays
    // empty because the file is already bundled.
    const Sheet bundled = sheet(json{{"asset", {{"path", "assets/plans/x.pdf"}, {"sha256", "AA"}}},
                                     {"retrieval", {{"sha256", "bb"}}},
                                     {"directUrl", "https://maps.example.org/x.pdf"}},
                                std::nullopt);
    EXPECT_EQ(bundled.bundledFile, "x.pdf");
    EXPECT_EQ(bundled.origin, Origin::bundled);
    EXPECT_FALSE(bundled.fetchUrl);
    EXPECT_EQ(bundled.catalogSha256, "AA");

    // The address ends in .pdf, so it is the http scheme that rules it out and leaves the sheet as
    // pageOnly.
    const Sheet plainHttp =
        sheet(json{{"directUrl", "http://maps.example.org/x.pdf"}, {"asset", {{"sha256", "cc"}}}},
              std::nullopt);
    EXPECT_FALSE(plainHttp.fetchUrl);
    EXPECT_EQ(plainHttp.origin, Origin::pageOnly);
    EXPECT_FALSE(plainHttp.catalogSha256); // an asset digest without an asset file is ignored

    // The direct link is https but leads to an .html page, so the landing link is used instead.
    // Its ending .PNG is matched without regard to case and makes the origin an image, and the
    // anchor "see PDF p. 12" gives page 12.
    const Sheet landing = sheet(json{{"directUrl", "https://maps.example.org/cave.html"},
                                     {"landingUrl", "https://maps.example.org/Cave.PNG"},
                                     {"anchor", "see PDF p. 12"},
                                     {"rights", {{"mode", "user-import"}}}},
                                std::string("yes-whole-cave"));
    EXPECT_EQ(landing.fetchUrl, "https://maps.example.org/Cave.PNG");
    EXPECT_EQ(landing.origin, Origin::remoteImage);
    EXPECT_EQ(landing.page, 12);
    EXPECT_TRUE(landing.privateCopy());
    EXPECT_EQ(landing.covers, "yes-whole-cave");

    // A value that is not a JSON object is read as a plan with no fields and does not throw. Pages
    // count from 1, so that is the default.
    const Sheet defaults = sheet(json::array(), std::nullopt);
    EXPECT_EQ(defaults.kind, "other");
    EXPECT_EQ(defaults.rightsMode, "link-only");
    EXPECT_EQ(defaults.page, 1);
    EXPECT_EQ(defaults.planId, "");
}

// The overload for a typed plan must fill the same sheet as the JSON one. Mode "bundled" sets only
// rightsMode here: the plan has no asset, so its origin is still the remote PDF.
TEST(VizuAtlasMapSheets, TypedPlanCarriesItsLayerFields) {
    VizuAtlasPlan plan{.id = "p",
                       .title = "Plan",
                       .kind = "passage-plan",
                       .author = "A",
                       .directUrl = "https://maps.example.org/p.pdf",
                       .scale = "0 20 m",
                       .mode = "bundled",
                       .licence = "CC-BY",
                       .sha256 = "dd"};
    plan.depths.printed = true;
    plan.depths.units = "m";
    const Sheet s = sheet(plan, std::nullopt);
    EXPECT_EQ(s.author, "A");
    EXPECT_EQ(s.origin, Origin::remotePdf);
    EXPECT_EQ(s.licence, "CC-BY");
    EXPECT_EQ(s.rightsMode, "bundled");
    EXPECT_EQ(s.catalogSha256, "dd");
    EXPECT_EQ(s.depthsPrinted, true);
    // An offer holds the printed number, its unit and the length in metres. From "0 20 m" the end
    // of the bar, 20, is kept.
    EXPECT_EQ(s.offers, (std::vector<Offer>{{20, "m", 20}}));
    EXPECT_TRUE(s.warnings.empty());
}

// Metres are the number times the unit's factor: 200 ft is 200 × 0.3048 = 60.96, and 1 mile is
// 1609.34.
TEST(VizuAtlasMapScale, OffersFromScaleTexts) {
    struct Case {
        const char* text;
        std::vector<Offer> offers;
    };
    // In a row of numbers the last before the unit counts, so "0 50 100 m" offers 100. A profile's
    // or vertical scale is left out, a ratio such as 1:500 gives no length, and zero is no ruler.
    // The unit must stand apart from the number, so "50m" offers nothing. Equal lengths merge, as
    // in "100 m / 100 metres", while different units on one bar stay separate offers.
    const std::vector<Case> cases = {
        {"0 50 100 m", {{100, "m", 100}}},
        {"0 100 200 ft", {{200, "ft", 60.96}}},
        {"1 mile", {{1, "mi", 1609.34}}},
        {"50 m, 150 ft", {{50, "m", 50}, {150, "ft", 45.72}}},
        {"Plan 100 m; profile 20 m", {{100, "m", 100}}},
        {"Vertical scale 10 m", {}},
        {"1:500", {}},
        {"Fig. 3: 50 m", {{50, "m", 50}}},
        {"50m", {}},
        {"100 m / 100 metres", {{100, "m", 100}}},
        {"0 m", {}},
        {"2.5 km and 300 Metres", {{2.5, "km", 2500}, {300, "m", 300}}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(scaleOffers(std::string(c.text)), c.offers);
    }
    EXPECT_TRUE(scaleOffers(std::nullopt).empty());
}

TEST(VizuAtlasMapSheets, TextsOfKindsCoversAndReasons) {
    // reasonText and pagesText take no language argument and follow the shared setting, so English
    // is fixed before their texts are checked.
    const LanguageScope english("en");
    EXPECT_EQ(kindText(std::string("3d-model"), "en"), "3D model");
    EXPECT_EQ(kindText(std::nullopt, "en"), kindText(std::string("no-such-kind"), "en"));
    EXPECT_EQ(kindText(std::nullopt, "de"), "andere Zeichnung");
    // No coverage gives no text at all, whereas an unknown value such as "odd" gives the "coverage
    // unknown" text.
    EXPECT_FALSE(coversText(std::nullopt, "en"));
    EXPECT_EQ(coversText(std::string("parent-only"), "en"), "only the parent system");
    EXPECT_EQ(coversText(std::string("odd"), "en"), "coverage unknown");

    EXPECT_NE(reasonText(Reason::tooLarge, 200).find("40 MB"), std::string::npos);
    // Two different reasons share one key, so the reader is shown the same message for both.
    EXPECT_EQ(reasonKey(Reason::badUrl), "ERR_NO_FILE_LINK");
    EXPECT_EQ(reasonKey(Reason::noFileLink), "ERR_NO_FILE_LINK");
    EXPECT_NE(pagesText().find("200"), std::string::npos);
    // A text that starts with ERR_ would be a bare key shown to the reader. Walking the enum's
    // cases extends the check to a new reason once allCases lists it.
    for (const auto reason : allCases<Reason>()) {
        const std::string text = reasonText(reason, std::nullopt);
        EXPECT_FALSE(text.starts_with("ERR_")) << rawValue(reason);
    }
}

TEST(VizuAtlasMapSheets, EveryKeyTheSheetsUseIsWrittenInEveryLanguage) {
    const auto& table = Text::table();
    // These keys come neither from a reason nor from a sheet's warnings, so they are listed by
    // hand.
    std::vector<std::string> used = {"PROVENANCE", "ERR_PAGES", "ERR_BAD_FILE", "PAGE_FAIL"};
    for (const auto reason : allCases<Reason>()) {
        used.emplace_back(reasonKey(reason));
    }
    // Warning keys are collected by building sheets, each plan raising a different mix. A new
    // warning needs a plan here that raises it, or its translations go unchecked.
    for (const json& plan : {json{{"kind", "other"}, {"depths", {{"printed", true}}}},
                             json{{"kind", "profile"}, {"depths", {{"printed", false}}}},
                             json{{"kind", "overview-map"}, {"depths", {{"units", "ft"}}}},
                             json{{"kind", "photo"}, {"scale", "10 ft"}}}) {
        for (const auto& key : sheet(plan, std::nullopt).warnings) {
            used.push_back(key);
        }
    }
    for (const auto& key : used) {
        // A key must be in the declared list and also in each language's own map; being in one
        // does not prove the other.
        EXPECT_NE(std::ranges::find(table.keys, key), table.keys.end()) << key;
        for (const char* lang : {"ru", "en", "de", "es", "zh", "zh-Hant"}) {
            const auto texts = table.text.table().find(lang);
            // This one is an ASSERT because the next line dereferences the iterator.
            ASSERT_NE(texts, table.text.table().end()) << lang;
            EXPECT_TRUE(texts->second.contains(key)) << lang << " " << key;
        }
    }
}

// Hex digests may be written in either case, so "ABCD" and "abcd" are the same digest. A sheet
// without a catalogue digest does not count as a match.
TEST(VizuAtlasMapSheets, CatalogueMatchIgnoresCase) {
    Sheet s;
    EXPECT_FALSE(matchesCatalog(s, "ab"));
    s.catalogSha256 = "ABCD";
    EXPECT_EQ(matchesCatalog(s, "abcd"), true);
    EXPECT_EQ(matchesCatalog(s, "abce"), false);
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_map_sheets_test_cpp
