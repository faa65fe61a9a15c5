// Change lines of pinned atlas values and atlas lengths in the user's unit and language.
#include "ostrakel/community/atlas_change_lines.hpp"

#include "tests/ostrakel/community/atlas_pin_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::atlas_change_lines_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

// Expected ending of navigation lines in English, joined on with " · ". It is spelled out here, so
// a change of wording makes the tests fail.
constexpr const char* moderator = "checked by a moderator (sources and rules), not a field check";

// The step from sequence 1 to 2 is filler: no expected line below shows a sequence number. With
// the default "changed", a navigation line prints the cached value, while a reference line prints
// the word itself.
AtlasChange changeOf(std::string key, std::string cls, std::string change = "changed") {
    return AtlasChange{.key = std::move(key),
                       .cls = std::move(cls),
                       .fromSeq = 1,
                       .toSeq = 2,
                       .change = std::move(change)};
}

} // namespace

TEST(AtlasChangeLines, MetresText) {
    struct Case {
        const char* language;
        UnitSystem units;
        double metres;
        std::string expected;
    };
    // One decimal, with a trailing zero dropped. 12.25 is exact in binary, so "12.3" shows that
    // this tie rounds up and not to the even digit. In feet, 12.25 / 0.3048 = 40.19 gives "40.2",
    // and 13.72 / 0.3048 = 45.01 gives "45".
    const Case cases[] = {
        {"en", UnitSystem::metric, 12.25, "12.3 m"}, {"en", UnitSystem::imperial, 12.25, "40.2 ft"},
        {"en", UnitSystem::metric, 13.72, "13.7 m"}, {"en", UnitSystem::imperial, 13.72, "45 ft"},
        {"en", UnitSystem::metric, 30.0, "30 m"},    {"de", UnitSystem::metric, 12.25, "12,3 "},
        {"ru", UnitSystem::metric, 12.25, "12,3 "},
    };
    for (const auto& c : cases) {
        const tests::ScopedLanguage language(c.language);
        const tests::ScopedUnits units(c.units);
        auto expected = c.expected;
        // A trailing space marks a case whose unit label is looked up instead of spelled out. The
        // lookup has to stay inside the loop body, after the guards have set the language and
        // units.
        if (expected.back() == ' ') {
            expected += Units::label(UnitQuantity::depth);
        }
        EXPECT_EQ(AtlasPins::metresText(c.metres), expected) << c.language << " " << c.metres;
    }
}

TEST(AtlasChangeLines, DescribeValues) {
    const tests::ScopedLanguage en("en");
    const tests::ScopedUnits metric(UnitSystem::metric);
    auto cache = atlasCache();
    // 45 ft is 13.716 m, which the metric line shows as 13.7 m.
    cache.values["c1/r/main/s/a#section.depthM"] = navigation(45.0, 11, "ft");
    // Text in place of a depth is quoted as it stands, with no conversion and no unit.
    cache.values["c1/r/main/s/b#section.depthM"] = navigation("deep", 12);
    // Yards are not converted, so the line shows the bare number 55.
    cache.values["c1/r/main/s/b#section.lengthM"] = navigation(55.0, 13, "yd");
    cache.values["c1/r/main/s/a#section.connectsTo"] = navigation(sectionA, 14);
    // A number cannot name a section, so the connection shows a dash.
    cache.values["c1/r/main/s/b#section.connectsTo"] = navigation(4.0, 15);
    cache.values["c1/r/main/s/c#section.label"] = datum("Dome", 16);
    // For a target without a label the line falls back to the last part of its key, "zz".
    cache.values["c1/r/main/s/c#section.connectsTo"] = navigation("c1/r/main/s/zz", 17);
    struct Case {
        AtlasChange change;
        std::string expected;
    };
    const std::string note = std::string(" · ") + moderator;
    // Reference changes say what happened and carry no moderator note, and the removed navigation
    // value reads the same way. The revert warning goes in front of the whole line. A section is
    // named by its label if it has one ("Dome"), otherwise by the last part of its key ("gone").
    const Case cases[] = {
        {changeOf("c1/r/main/s/a#section.depthM", "navigation"),
         "Section Hall · depth: 13.7 m" + note},
        {changeOf("c1/r/main/s/b#section.depthM", "navigation"),
         "Section b · depth: \"deep\"" + note},
        {changeOf("c1/r/main/s/b#section.lengthM", "navigation"), "Section b · length: 55" + note},
        {changeOf("c1/r/main/s/a#section.connectsTo", "navigation"),
         "Section Hall · connection: Hall" + note},
        {changeOf("c1/r/main/s/b#section.connectsTo", "navigation"),
         "Section b · connection: —" + note},
        {changeOf("c1/r/main/s/c#section.connectsTo", "navigation"),
         "Section Dome · connection: zz" + note},
        {changeOf("c1/r/main/s/gone#section.depthM", "navigation", "removed"),
         "Section gone · depth: removed"},
        // The cave itself is named as the outside world names it, not by our planner.
        {changeOf("c1#name", "reference"), "Cave · data: changed"},
        {changeOf("c1/r/main#route.note", "reference", "added"), "Route main · data: added"},
        {changeOf("c1/r/main#route.sections", "reference", "reverted"),
         "⛔ An accepted edit was reverted · Route main · route sections: reverted"},
        {changeOf("c1/r/main/s/a#section.label", "reference"), "Section Hall · label: changed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AtlasPins::describe(c.change, cache), c.expected) << c.change.key;
    }

    // The role in the provenance picks the ending. This has to come after the loop, whose first
    // case expects the moderator ending for the same key. A reverted navigation change still shows
    // its value.
    cache.values["c1/r/main/s/a#section.depthM"].provenance =
        AnyJSON::Object{{"review", AnyJSON::Object{{"role", "qualified_reviewer"}}}};
    EXPECT_EQ(AtlasPins::describe(
                  changeOf("c1/r/main/s/a#section.depthM", "navigation", "reverted"), cache),
              "⛔ An accepted edit was reverted · Section Hall · depth: 13.7 m · checked by a "
              "qualified reviewer");
    cache.values["c1/r/main/s/a#section.depthM"].provenance =
        AnyJSON::Object{{"review", AnyJSON::Object{{"role", "moderator"}}}};
    EXPECT_EQ(AtlasPins::describe(changeOf("c1/r/main/s/a#section.depthM", "navigation"), cache),
              "Section Hall · depth: 13.7 m" + note);
}

TEST(AtlasChangeLines, SectionNamesFromTheLinkedPlanAndOtherLanguages) {
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    auto cache = atlasCache();
    cache.values["c1/r/main/s/a#section.depthM"] = navigation(45.0, 11, "ft");
    const auto plan = pinnedPlan(atlasCache());
    const auto change = changeOf("c1/r/main/s/a#section.depthM", "navigation");
    {
        const tests::ScopedLanguage en("en");
        // The section name in the linked plan, "Entrance hall", wins over the atlas label "Hall".
        EXPECT_EQ(AtlasPins::describe(change, cache, &routeOf(plan)),
                  std::string("Section Entrance hall · depth: 45 ft · ") + moderator);
        // A route without a pin, or one whose link names no section of it, uses atlas names.
        auto unpinned = routeOf(plan);
        // The route is a copy, so dropping its pin leaves the plan intact for the checks that
        // follow.
        unpinned.source.pin.reset();
        EXPECT_EQ(AtlasPins::describe(change, cache, &unpinned),
                  std::string("Section Hall · depth: 45 ft · ") + moderator);
        auto relinked = routeOf(plan);
        relinked.source.pin->sections["c1/r/main/s/a"] = "nowhere";
        EXPECT_EQ(AtlasPins::describe(change, cache, &relinked),
                  std::string("Section Hall · depth: 45 ft · ") + moderator);
    }
    {
        const tests::ScopedLanguage ru("ru");
        // Overrides the imperial units for this block, hence 13,7 and not 45.
        const tests::ScopedUnits metric(UnitSystem::metric);
        // The section name is plan data and stays as written; the words around it and the decimal
        // comma follow the language.
        EXPECT_EQ(
            AtlasPins::describe(changeOf("c1/r/main/s/a#section.depthM", "navigation", "reverted"),
                                cache, &routeOf(plan)),
            "⛔ Принятая правка отозвана · Участок Entrance hall · глубина: 13,7 " +
                Units::label(UnitQuantity::depth) +
                " · проверено модератором (источники и правила), не полевая проверка");
        EXPECT_EQ(AtlasPins::describe(changeOf("c1#name", "reference"), atlasCache()),
                  "Пещера · данные: изменено");
    }
    {
        // Every language but Russian reads the English community texts.
        const tests::ScopedLanguage zh("zh");
        EXPECT_EQ(AtlasPins::describe(changeOf("c1/r/main#route.note", "reference"), cache),
                  "Route main · data: changed");
    }
}

} // namespace ostrakel_tests::atlas_change_lines_test_cpp
