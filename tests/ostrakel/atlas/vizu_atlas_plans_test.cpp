// The plans layer's lookups and the display form of one place's plans; note groups and type
// keys of catalogue records.
#include "ostrakel/atlas/vizu_atlas_plans.hpp"

#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_atlas_plans_test_cpp {

namespace {

using namespace ostrakel;

// The tier is optional so that a case can tell a plan with a tier from one without.
VizuAtlasPlan plan(std::string id, std::optional<std::string> tier = std::nullopt) {
    return VizuAtlasPlan{.id = std::move(id),
                         .title = "T",
                         .kind = "passage-plan",
                         .tier = std::move(tier),
                         .mode = "link-only",
                         .licence = "none-stated"};
}

VizuAtlasPlanEntry entry(std::string planId) {
    return VizuAtlasPlanEntry{.planId = std::move(planId), .covers = "yes-whole-cave"};
}

// Flattens the view to "id:role" strings, so one comparison checks both the order of the items and
// the role each one was given.
std::vector<std::string> ids(const VizuAtlasPlansView& view) {
    std::vector<std::string> out;
    for (const auto& item : view.plans) {
        out.push_back(item.id + ":" + item.role);
    }
    return out;
}

// Three records share the same entries and differ only in which plan is best or partial, so
// differences in the views come from those two ids.
TEST(VizuAtlasPlansView, OrderCountAndKeys) {
    VizuAtlasPlansRecord ordered{.recordId = "r1",
                                 .tier = "geometry+depths",
                                 .coverage = "parent-only",
                                 .plans = {entry("a"), entry("gone"), entry("b"), entry("c")},
                                 .missingRu = {"профиль"}};
    VizuAtlasPlansRecord ranked = ordered;
    ranked.recordId = "r2";
    ranked.bestPlanId = "c";
    ranked.partialPlanId = "b";
    // The partial id names a plan that the layer does not hold, which is a different case from
    // having no partial id.
    VizuAtlasPlansRecord lostPartial = ordered;
    lostPartial.recordId = "r3";
    lostPartial.partialPlanId = "gone";
    const VizuAtlasPlans layer("1", "2025-01-02", {ordered, ranked, lostPartial},
                               {plan("a"), plan("b", "scaled-plan"), plan("c")});

    // A null layer and an unknown record both give no view, so callers must test the result before
    // using it.
    EXPECT_FALSE(VizuAtlas::plansView(nullptr, "r1"));
    EXPECT_FALSE(VizuAtlas::plansView(&layer, "r9"));

    const auto plain = VizuAtlas::plansView(&layer, "r1");
    ASSERT_TRUE(plain);
    EXPECT_EQ(ids(*plain), (std::vector<std::string>{"a:other", "b:other", "c:other"}));
    EXPECT_EQ(plain->count, 4); // the entry naming a missing plan still counts
    // Both "+" and "-" in a tier become "_" in its key, so "geometry+depths" ends as
    // GEOMETRY_DEPTHS.
    EXPECT_EQ(plain->tier, "PLAN_TIER_GEOMETRY_DEPTHS");
    EXPECT_EQ(plain->coverage, "PLAN_COVERAGE_PARENT_ONLY");
    EXPECT_EQ(plain->checkedDate, "2025-01-02");
    EXPECT_FALSE(plain->partialTier);
    EXPECT_EQ(plain->missing, ordered.missingRu);

    const auto best = VizuAtlas::plansView(&layer, "r2");
    // The entries run a, gone, b, c. Best c moves to the front, partial b follows, and a is what
    // remains.
    EXPECT_EQ(ids(*best), (std::vector<std::string>{"c:best", "b:partial", "a:other"}));
    // The tier of the partial plan itself, b, in its short form; the record's own tier is shown
    // separately.
    EXPECT_EQ(best->partialTier, "PLAN_TIER_SHORT_SCALED_PLAN");
    // A partial plan that cannot be found gives the "no tier" key, while record r1, which names
    // none, gives no value at all.
    EXPECT_EQ(VizuAtlas::plansView(&layer, "r3")->partialTier, "PLAN_NO_TIER");
}

TEST(VizuAtlasPlansView, ItemFields) {
    VizuAtlasPlan p = plan("p", "geometry+depths");
    p.kind = "3d-model";
    p.author = "Ann";
    p.year = "2001";
    // Equal to the year on purpose: a repeated value is written once and the empty publisher is
    // skipped, so the line reads "Ann · 2001".
    p.version = "2001";
    p.publisher = "";
    // False is an answer, that there is no north arrow, and has its own key.
    p.northArrow = false;
    p.landingUrl = "https://a";
    p.directUrl = "https://a";
    // An empty note is treated as no note, so the view has nothing to show for it.
    p.noteRu = "";
    p.asset = VizuAtlasPlanAsset{.path = "assets/plans/p.png", .width = 4, .height = 3};
    VizuAtlasPlanEntry e = entry("p");
    e.covers = "parent-only";
    const VizuAtlasPlans layer("1", "d", {{.recordId = "r", .tier = "x", .plans = {e}}}, {p});
    // The item is copied out, so it does not depend on the view that the call returned.
    const VizuAtlasPlanItem item = VizuAtlas::plansView(&layer, "r")->plans.at(0);
    // The kind "3d-model" is spelled out as THREE_D_MODEL, not merely put in upper case.
    EXPECT_EQ(item.kind, "PLAN_KIND_THREE_D_MODEL");
    EXPECT_EQ(item.tier, "PLAN_TIER_SHORT_GEOMETRY_DEPTHS");
    EXPECT_EQ(item.by, "Ann · 2001");
    EXPECT_EQ(item.covers, "PLAN_COVERS_PARENT_ONLY");
    EXPECT_EQ(item.north, "PLAN_NORTH_NO");
    EXPECT_EQ(item.mode, "PLAN_MODE_LINK_ONLY");
    EXPECT_FALSE(item.licence);   // "none-stated"
    EXPECT_FALSE(item.directUrl); // the same as the landing page
    EXPECT_FALSE(item.note);
    EXPECT_EQ(item.file, "p.png");
    EXPECT_EQ(item.width, 4);
    EXPECT_EQ(item.depths, (std::vector<std::string>{"DEPTHS_UNKNOWN"}));

    // A "+" in a kind stays; only tiers turn it into "_".
    p.kind = "plan+profile";
    // A new layer is built because the first one was given p before its kind changed.
    const VizuAtlasPlans plus("1", "d", {{.recordId = "r", .plans = {e}}}, {p});
    EXPECT_EQ(VizuAtlas::plansView(&plus, "r")->plans.at(0).kind, "PLAN_KIND_PLAN+PROFILE");
}

// Whether depths are printed is decided first: unset means unknown, and false hides the units.
// When they are printed, the unit picks the key, with a general one for an unlisted unit such as
// fathoms. Only legible set to false adds a second key.
TEST(VizuAtlasPlansView, DepthKeys) {
    struct Case {
        VizuAtlasPlanDepths depths;
        std::vector<std::string> keys;
    } cases[] = {
        {{}, {"DEPTHS_UNKNOWN"}},
        {{.printed = false, .units = "m"}, {"DEPTHS_NOT_PRINTED"}},
        {{.printed = true, .units = "m"}, {"DEPTHS_M"}},
        {{.printed = true, .units = "ft", .legible = false},
         {"DEPTHS_FT", "DEPTHS_PARTLY_LEGIBLE"}},
        {{.printed = true, .units = "unstated", .legible = true}, {"DEPTHS_UNSTATED"}},
        {{.printed = true, .units = "fathoms"}, {"DEPTHS_PRINTED"}},
    };
    for (const auto& c : cases) {
        // The first key labels a failing case, so no list in the table may be empty.
        EXPECT_EQ(VizuAtlas::depthKeys(c.depths), c.keys) << c.keys.front();
    }
}

// Topics come in a fixed order with history before biology, although the biology note is first in
// the record. The unlisted topic "gossip" is dropped without an error.
TEST(VizuAtlasRecordNotes, GroupsAndTypeKeys) {
    const VizuAtlasRecord r{.id = "r",
                            .notes = {{.topic = "biology", .asOf = "2020", .text = "fish"},
                                      {.topic = "history", .asOf = "2019", .text = "late"},
                                      {.topic = "gossip", .asOf = "2000", .text = "dropped"},
                                      {.topic = "history", .asOf = "1990", .text = "first"},
                                      {.topic = "history", .asOf = "2019", .text = "later tie"}}};
    const auto groups = VizuAtlas::noteGroups(r);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].topic, "history");
    std::vector<std::string> texts;
    for (const auto& n : groups[0].notes) {
        texts.push_back(n.text);
    }
    // Notes run from oldest to newest by asOf. The two from 2019 keep their order in the record,
    // so the sort has to be stable.
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "late", "later tie"}));
    EXPECT_EQ(groups[1].topic, "biology");

    EXPECT_EQ(VizuAtlas::typeKey("cenote"), "TYPE_CENOTE");
    EXPECT_EQ(VizuAtlas::typeKey("vizu"), "TYPE_VIZU");
    // A type without a key of its own is returned unchanged, so the raw word is shown.
    EXPECT_EQ(VizuAtlas::typeKey("spring"), "spring");
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_plans_test_cpp
