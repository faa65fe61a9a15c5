// The smaller records a cave plan carries: rules, kit counts, depth assumption, entrance,
// environment answers, photo-plan draft and schematic link.
#include "ostrakel/caveplan/vizu_depth_assumption.hpp"
#include "ostrakel/caveplan/vizu_entrance.hpp"
#include "ostrakel/caveplan/vizu_env_answer.hpp"
#include "ostrakel/caveplan/vizu_inventory_edit.hpp"
#include "ostrakel/caveplan/vizu_photo_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kind.hpp"
#include "ostrakel/caveplan/vizu_rules.hpp"
#include "ostrakel/caveplan/vizu_schematic_ref.hpp"

#include "tests/ostrakel/cave/vizu_test_support.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ostrakel_tests::vizu_attachments_test_cpp {

using namespace ostrakel;
using ostrakel::testing::keysOf;
using ostrakel::testing::read;
using ostrakel::testing::roundTrip;

// Reads the small records from JSON, compares them with values built in place and writes them
// back. The records differ in how they treat a damaged member: limits, kit counts and the entrance
// replace only that member, while environment answers, the map source and the schematic link fail
// as a whole. The photo-plan draft does both, depending on the member. Each test fixes this for
// its record, together with the stored keys and their order.
TEST(VizuRules, CcrLimitsAndEnumerations) {
    // The text in place of a number is ignored and leaves the default, while the valid flag beside
    // it is still read.
    EXPECT_EQ(read<VizuCcrLimits>(R"({"scrubberMin":"long","mixedTeam":true})"),
              (VizuCcrLimits{.mixedTeam = true}));
    const VizuCcrLimits d;
    EXPECT_EQ(d.o2Share, 1.0 / 3.0);
    // These limits store every member, even those left at their default.
    EXPECT_EQ(keysOf(toJson(d)),
              (std::vector<std::string>{"scrubberMin", "scrubberShare", "o2Share", "diluentShare",
                                        "mixedTeam"}));
    // Falling back is for single members only. A value that is not an object is refused.
    EXPECT_THROW(read<VizuCcrLimits>("3"), DecodingError);
    EXPECT_EQ(allCases<VizuRulePreset>().size(), 11u);
    EXPECT_EQ(allCases<VizuRulePreset>().back(), VizuRulePreset::practice);
    EXPECT_EQ(rawValue(VizuRuleLevel::fullVizu), "fullVizu");
    // Raw values are matched with regard to case, as the pair traverse and Traverse shows for
    // another enumeration.
    EXPECT_FALSE(fromRawValue<VizuRuleLevel>("Intro"));
    EXPECT_EQ(fromRawValue<VizuRouteKind>("traverse"), VizuRouteKind::traverse);
    EXPECT_FALSE(fromRawValue<VizuRouteKind>("Traverse"));
}

TEST(VizuInventoryEdit, CountsAreWholeNumbersOrAbsent) {
    const auto e = read<VizuInventoryEdit>(
        R"({"divers":2,"jumpReels":1.5,"gapSpools":"3","arrows":4.0,"cookies":null})");
    // 4.0 counts as the whole number 4, while 1.5, a number in quotes and null leave the count
    // absent. Only the two counts that were read are written again.
    EXPECT_EQ(e, (VizuInventoryEdit{.divers = 2, .arrows = 4}));
    EXPECT_EQ(keysOf(toJson(e)), (std::vector<std::string>{"divers", "arrows"}));
    EXPECT_FALSE(e.isEmpty());
    EXPECT_TRUE(read<VizuInventoryEdit>("{}").isEmpty());
    // 1e300 has no fraction but is far too large for an integer, so it must be dropped before any
    // conversion.
    EXPECT_TRUE(read<VizuInventoryEdit>(R"({"divers":1e300})").isEmpty());
}

// The mode has no default, because a depth says nothing without it. The depth itself is optional,
// and an unusable one reads as absent.
TEST(VizuDepthAssumption, ModeIsRequired) {
    EXPECT_EQ(read<VizuDepthAssumption>(R"({"mode":"avg","depthM":"deep"})"),
              (VizuDepthAssumption{VizuDepthMode::avg, std::nullopt}));
    for (const char* bad : {R"({"depthM":20})", R"({"mode":"median"})", R"({"mode":null})"}) {
        EXPECT_THROW(read<VizuDepthAssumption>(bad), DecodingError) << bad;
    }
    const VizuDepthAssumption a{VizuDepthMode::max, 40.0};
    EXPECT_EQ(keysOf(toJson(a)), (std::vector<std::string>{"mode", "depthM"}));
    EXPECT_EQ(roundTrip(a), a);
}

TEST(VizuEntrance, MembersFallBackAlone) {
    EXPECT_EQ(read<VizuEntrance>("{}"), VizuEntrance{});
    EXPECT_EQ(keysOf(toJson(VizuEntrance{})), (std::vector<std::string>{"label"}));
    // The label is a number and the fix a text, so both fall back, and the unknown key is ignored.
    // Only placeId survives, which shows that one bad member does not affect the others.
    const auto e = read<VizuEntrance>(
        R"({"label":3,"fix":"here","atlasRecordId":null,"placeId":"p","extra":1})");
    EXPECT_EQ(e, (VizuEntrance{.placeId = "p"}));
    EXPECT_THROW(read<VizuEntrance>("[]"), DecodingError);
    // An empty record id is not the same as none.
    EXPECT_NE((VizuEntrance{.atlasRecordId = ""}), VizuEntrance{});

    const VizuEntrance full{.label = "L",
                            .fix = PlaceFix{"phone", "current", 1.5, 2.5, 99, 3.0, "e"},
                            .atlasRecordId = "r",
                            .placeId = "p"};
    EXPECT_EQ(roundTrip(full), full);
    auto later = full;
    // Equality reaches into the nested fix, so a different time alone makes two entrances unequal.
    later.fix->time = 100;
    EXPECT_NE(later, full);
}

// Null means unanswered, but a value of the wrong type or an unknown kind of water fails the read,
// unlike in the entrance above. An answer with nothing set is stored as an object without keys.
TEST(VizuEnvAnswer, WaterAndFlags) {
    EXPECT_EQ(read<VizuEnvAnswer>(R"({"water":null,"altitude":null})"), VizuEnvAnswer{});
    EXPECT_EQ(keysOf(toJson(VizuEnvAnswer{})), std::vector<std::string>{});
    for (const char* bad : {R"({"water":"brackish"})", R"({"water":1})", R"({"altitude":"yes"})",
                            R"({"params":0})"}) {
        EXPECT_THROW(read<VizuEnvAnswer>(bad), DecodingError) << bad;
    }
    const VizuEnvAnswer full{VizuWater::salt, true, true};
    // Comparing the text itself fixes the order of the keys as well as their values.
    EXPECT_EQ(toJson(full).dump(), R"({"water":"salt","altitude":true,"params":true})");
    EXPECT_EQ(roundTrip(full), full);
}

TEST(VizuPhotoPlan, DraftValuesAndPoints) {
    using namespace VizuPhotoPlan;
    // Local to this test, the names Value, PointDraft and Draft come from the namespace opened
    // above. Each can be read with most members absent, but a point needs its id.
    EXPECT_EQ(read<Value>("{}"), Value{});
    EXPECT_EQ(keysOf(toJson(Value{})), (std::vector<std::string>{"origin", "confirmed"}));
    EXPECT_EQ(read<PointDraft>(R"({"pointId":"P"})"), PointDraft{.pointId = "P"});
    EXPECT_EQ(read<Draft>("{}"), Draft{});
    EXPECT_EQ(keysOf(toJson(Draft{})), (std::vector<std::string>{"capture", "points", "version"}));

    struct Case {
        const char* name;
        const char* text;
    };
    // A fault inside any point fails the whole draft, however deep it lies, so no draft is ever
    // read with some of its points missing.
    const Case failing[] = {
        {"unknown capture", R"({"capture":"drawn"})"},
        {"ruler as text", R"({"rulerM":"10"})"},
        {"point without id", R"({"points":[{"depth":{}}]})"},
        {"bad origin", R"({"points":[{"pointId":"P","depth":{"origin":"guess"}}]})"},
        {"confirmed as text", R"({"points":[{"pointId":"P","distance":{"confirmed":"yes"}}]})"},
        {"fractional version", R"({"version":1.5})"},
    };
    for (const auto& c : failing) {
        EXPECT_THROW(read<Draft>(c.text), DecodingError) << c.name;
    }

    // The source lacks members that its own reader requires. Here that costs only the source: the
    // draft is still read and keeps its version.
    const auto damaged = read<Draft>(R"({"version":2,"source":{"planId":"m","title":"t"}})");
    EXPECT_EQ(damaged.version, 2);
    EXPECT_FALSE(damaged.source);
}

// Read alone, a reference is strict: its basic members must be present, and a damaged optional one
// is an error rather than absent.
TEST(VizuAtlasMapSource, StrictReference) {
    using VizuAtlasMap::SourceRef;
    const auto minimal =
        R"({"planId":"m","title":"t","kind":"other","purpose":"plan","page":1,
            "rightsMode":"link-only","version":1})";
    const auto ref = read<SourceRef>(minimal);
    // Only the plan id and title are named, so the other values in the text have to equal the
    // defaults of the type.
    EXPECT_EQ(ref, (SourceRef{.planId = "m", .title = "t"}));
    EXPECT_EQ(keysOf(toJson(ref)), (std::vector<std::string>{"planId", "title", "kind", "purpose",
                                                             "page", "rightsMode", "version"}));
    EXPECT_THROW(read<SourceRef>(R"({"planId":"m","title":"t","kind":"other","purpose":"plan",
                                      "page":1,"rightsMode":"link-only"})"),
                 DecodingError);
    // A crop that names only one of its edges is refused and not filled up with defaults.
    EXPECT_THROW(read<SourceRef>(R"({"planId":"m","title":"t","kind":"other","purpose":"plan",
                                      "page":1,"rightsMode":"link-only","version":1,"crop":{"l":0}})"),
                 DecodingError);
    EXPECT_THROW(read<SourceRef>(R"({"planId":"m","title":"t","kind":"other","purpose":"plan",
                                      "page":1,"rightsMode":"link-only","version":1,"year":1999})"),
                 DecodingError);

    struct CropCase {
        VizuAtlasMap::Crop crop;
        bool valid;
    };
    // Edges are fractions of the page and must lie at least 0.05 apart. From 0.45 to 0.5 looks
    // like just enough, but in floating point the difference comes out slightly below 0.05 and the
    // crop is refused. An edge beyond 1 or one that is not a number is refused too.
    const CropCase crops[] = {
        {{0, 0, 0.05, 0.05}, true}, {{0, 0, 0.04, 0.5}, false},       {{0.45, 0, 0.5, 0.5}, false},
        {{0, 0, 1.01, 0.5}, false}, {{std::nan(""), 0, 1, 1}, false},
    };
    for (const auto& c : crops) {
        EXPECT_EQ(c.crop.valid(), c.valid) << c.crop.l << " " << c.crop.r;
    }
}

TEST(VizuSchematicRef, Form) {
    // Null for the section ids reads as an empty list, which is then written as a key of its own.
    EXPECT_EQ(read<VizuSchematicRef>(R"({"id":"s","routeId":"r","sectionIds":null})"),
              (VizuSchematicRef{"s", "r", {}}));
    EXPECT_EQ(keysOf(toJson(VizuSchematicRef{"s", "r", {}})),
              (std::vector<std::string>{"id", "routeId", "sectionIds"}));
    // Both ids are required, and a single entry of the wrong type refuses the whole list instead
    // of being skipped.
    for (const char* bad : {R"({"id":"s"})", R"({"id":"s","routeId":"r","sectionIds":"a"})",
                            R"({"id":"s","routeId":"r","sectionIds":["a",1]})"}) {
        EXPECT_THROW(read<VizuSchematicRef>(bad), DecodingError) << bad;
    }
}

} // namespace ostrakel_tests::vizu_attachments_test_cpp
