// The line kit: places, per-diver and team counts, overrides, board marks and the kit's texts.
#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/nav/vizu_checklist.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_plan_depths.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ostrakel::tests::vizu_inventory_test_cpp {
namespace {

using namespace testing;
using Counts = VizuInventory::Counts;
using Kind = VizuInventory::Kind;
using Source = VizuInventory::DiversSource;

class VizuInventoryTest : public ::testing::Test {
protected:
    tests::ScopedLanguage language{"en"};
    tests::ScopedUnits units{UnitSystem::metric};
};

// A blank toLine, the default, stands for a jump whose far line has no name; the place made from
// it then has no toName.
VizuNavJump navJump(VizuNavJumpKind kind, double atM, std::string toLine = "") {
    return VizuNavJump{.kind = kind, .atM = atM, .depthM = 10, .toLine = std::move(toLine)};
}

/// 300 m of line in three legs; the navigation record holds `jumps`.
PlanInput lineWith(std::vector<VizuNavJump> jumps) {
    PlanInput input = ocLine();
    VizuNav nav{.profileId = "CAVE"};
    nav.jumps = std::move(jumps);
    input.vizu.mutate().nav = nav;
    return input;
}

// Ids run from d0 upwards. PlacesKeepTheirNumbersAndOrder relies on this when it names d1 as the
// carrier of a stage.
std::vector<VizuDiver> divers(std::size_t count) {
    std::vector<VizuDiver> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        out[i].id = "d" + std::to_string(i);
    }
    return out;
}

std::vector<std::string> labels(const VizuInventory::Inventory& inv) {
    std::vector<std::string> out;
    for (const auto& place : inv.places) {
        out.push_back(place.label);
    }
    return out;
}

TEST_F(VizuInventoryTest, TwoDiversShareAJumpAndAGap) {
    PlanInput input =
        lineWith({navJump(VizuNavJumpKind::jump, 100, "side"), navJump(VizuNavJumpKind::gap, 200)});
    input.vizu.mutate().team = divers(2);
    const auto inv = VizuInventory::of(input);
    ASSERT_TRUE(inv);
    EXPECT_EQ(inv->divers, 2);
    EXPECT_EQ(inv->diversSource, Source::team);
    EXPECT_EQ(labels(*inv), (std::vector<std::string>{"J1", "G2"}));
    EXPECT_EQ(inv->places[0].point, 1);
    EXPECT_EQ(inv->places[0].name, input.vizu->pointName(1)); // blank station name
    EXPECT_EQ(inv->places[0].toName, "side");
    EXPECT_FALSE(inv->places[1].toName);
    EXPECT_EQ(inv->need, (Counts{1, 1, 1, 2}));
    // Counts hold jump reels, gap spools, arrows and cookies, in that order. The figures fit the
    // need shared by two divers, rounded up, plus one spare spool and two spare cookies: spools 1
    // / 2 rounds up to 1, plus 1 gives 2; cookies 2 / 2 plus 2 gives 3. The team then carries
    // twice the per-diver kit.
    EXPECT_EQ(inv->computed, (Counts{1, 2, 1, 3}));
    EXPECT_EQ(inv->perDiver, inv->computed);
    EXPECT_EQ(inv->team, (Counts{2, 4, 2, 6}));

    PlanInput bare = input;
    bare.vizu.reset();
    EXPECT_FALSE(VizuInventory::of(bare));
}

// The number of divers comes from an override, from the team list, or is two when a setting calls
// for a buddy, else one. It stays within 1 to 4, so an override of 9 or a team of six gives 4 and
// an override of 0 gives 1; an empty team counts as none.
TEST_F(VizuInventoryTest, NumberOfDivers) {
    const struct {
        const char* name;
        std::function<void(VizuPlan&)> change;
        std::int64_t divers;
        Source source;
    } cases[] = {
        {"nothing set", [](VizuPlan&) {}, 1, Source::solo},
        {"override 0", [](VizuPlan& c) { c.inventory = VizuInventoryEdit{.divers = 0}; }, 1,
         Source::edited},
        {"override 9", [](VizuPlan& c) { c.inventory = VizuInventoryEdit{.divers = 9}; }, 4,
         Source::edited},
        {"team of six", [](VizuPlan& c) { c.team = divers(6); }, 4, Source::team},
        {"empty team", [](VizuPlan& c) { c.team = divers(0); }, 1, Source::solo},
        {"out of gas", [](VizuPlan& c) { c.outOfGas.enabled = true; }, 2, Source::buddy},
        {"team bailout", [](VizuPlan& c) { c.bailout.mode = VizuBailoutMode::team; }, 2,
         Source::buddy},
        {"hybrid bailout", [](VizuPlan& c) { c.bailout.mode = VizuBailoutMode::hybrid; }, 2,
         Source::buddy},
        {"own bailout", [](VizuPlan& c) { c.bailout.mode = VizuBailoutMode::self; }, 1,
         Source::solo},
        {"team switch", [](VizuPlan& c) { c.bailout.team = true; }, 2, Source::buddy},
    };
    for (const auto& c : cases) {
        VizuPlan cave = *ocLine().vizu;
        // Switched off first because an enabled out-of-gas plan alone makes it two divers, which
        // would hide the solo cases. The change of the case runs after it and may switch it on
        // again.
        cave.outOfGas.enabled = false;
        c.change(cave);
        EXPECT_EQ(VizuInventory::divers(cave), std::pair(c.divers, c.source)) << c.name;
    }
}

TEST_F(VizuInventoryTest, SoloWithoutPlaces) {
    PlanInput input = ocLine();
    input.vizu.mutate().outOfGas.enabled = false;
    const auto inv = VizuInventory::of(input);
    ASSERT_TRUE(inv);
    EXPECT_TRUE(inv->places.empty());
    EXPECT_EQ(inv->need, Counts{});
    // With no places the kit is just the spares: one gap spool and two cookies, the same 1 and 2
    // that the last line names.
    EXPECT_EQ(inv->computed, (Counts{0, 1, 0, 2}));
    EXPECT_EQ(VizuInventory::lines(*inv),
              (std::vector<std::string>{
                  VizuInventory::diversLine(*inv), VizuInventory::perDiverLine(*inv),
                  VizuInventory::teamLine(*inv), VizuInventoryText::text("INV_NONE"),
                  VizuInventoryText::text("INV_SPARES", 1, 2)}));
    EXPECT_FALSE(VizuInventory::recoverLine(*inv));
}

TEST_F(VizuInventoryTest, PlacesKeepTheirNumbersAndOrder) {
    // At and beyond the target: skipped, yet the later jumps keep their numbers; 0.04 m short of
    // P2 is P2.
    PlanInput input =
        lineWith({navJump(VizuNavJumpKind::jump, 300), navJump(VizuNavJumpKind::tee, 305),
                  navJump(VizuNavJumpKind::junction, 100), navJump(VizuNavJumpKind::gap, 199.96)});
    VizuPlan& cave = input.vizu.mutate();
    cave.team = divers(3);
    // Navigation jumps take numbers 1 to 4 and manual ones go on from 5. Numbers are given before
    // jumps at or past the target are left out, so the list has J7 although 1 and 2 are missing.
    // The id "p2" finds P2 whatever its case.
    cave.manualJumps = std::vector<VizuJump>{
        VizuJump{.fromPointId = "p2", .toPointId = "P1"},     // backwards: at P1, far P2
        VizuJump{.fromPointId = "P1", .toPointId = "gone"},   // no far point
        VizuJump{.fromPointId = "P3", .toPointId = "P0"},     // at P0, far P3
        VizuJump{.fromPointId = "P3", .toPointId = "other"}}; // at the target: none
    input.cylinders.push_back(cylinderOf(1, GasRole::bottom, Gas::nitrox(32), 11.1, 200));
    input.cylinders.push_back(cylinderOf(2, GasRole::bottom, Gas::air, 11.1, 200));
    // Cylinder 2 appears in two stages: one dropped at P0, which makes no place, and this one,
    // carried by diver d1. The last stage names cylinder 9, which the plan does not have.
    VizuStage carried = stageOn(2, "P1");
    carried.carrierId = "d1";
    cave.stages = {stageOn(1, "P3"), stageOn(2, "P0"), carried, stageOn(9, "P1")};
    const auto inv = VizuInventory::of(input);
    ASSERT_TRUE(inv);
    // Places run by distance from the entry, and at the same point navigation jumps come first,
    // then manual ones, then stages. At P1 that is X3, J5, J6 and two stages. A jump at the target
    // is left out, yet the stage dropped there is kept as the last place.
    EXPECT_EQ(labels(*inv),
              (std::vector<std::string>{"J7", "X3", "J5", "J6", Vizu::stageLabel(input, cave, 2),
                                        Vizu::stageLabel(input, cave, 3), "G4",
                                        Vizu::stageLabel(input, cave, 0)}));
    EXPECT_EQ(inv->places[0].kind, Kind::manual);
    EXPECT_EQ(inv->places[0].toName, cave.pointName(3));
    // A junction takes one arrow and a cookie for each of the three divers.
    EXPECT_EQ(inv->places[1].need, (Counts{0, 0, 1, 3}));
    EXPECT_EQ(inv->places[2].toName, cave.pointName(2));
    EXPECT_FALSE(inv->places[3].toName);
    EXPECT_EQ(inv->places[4].need, (Counts{0, 0, 0, 1})) << "a carried stage needs one cookie";
    EXPECT_EQ(inv->places[4].toName, Gas::air.name());
    EXPECT_FALSE(inv->places[5].toName) << "the stage's cylinder is missing";
    EXPECT_EQ(inv->places[5].need, (Counts{0, 0, 0, 3}));
    EXPECT_EQ(inv->places[6].point, 2);
    // The place is matched to P2, but its own distance is kept and not moved to 200 m.
    EXPECT_EQ(inv->places[6].distanceM, 199.96);
    EXPECT_EQ(inv->places[7].toName, Gas::nitrox(32).name());

    EXPECT_NE(VizuInventory::placeLine(inv->places[3]).find("?"), std::string::npos);
    EXPECT_EQ(VizuInventory::placeLine(inv->places[5]),
              VizuInventoryText::text(
                  "INV_P_STAGE", inv->places[5].label,
                  VizuInventoryText::text("INV_WHERE", inv->places[5].name, "100 m", "15 m"), "",
                  3));
    // Recovery runs back from the far end, so the order of the places is turned round, and the
    // stages are left out of it.
    EXPECT_EQ(VizuInventory::recoverLine(*inv),
              VizuInventoryText::text("INV_RECOVER", "G4, J6, J5, X3, J7"));
    const auto card = VizuInventory::lines(*inv);
    EXPECT_EQ(std::count(card.begin(), card.end(), VizuInventoryText::text("INV_STAGE_NOTE")), 1);
}

TEST_F(VizuInventoryTest, RecoveryLeavesStagesOutInReverse) {
    PlanInput input =
        lineWith({navJump(VizuNavJumpKind::jump, 100), navJump(VizuNavJumpKind::gap, 200)});
    input.cylinders.push_back(cylinderOf(1, GasRole::bottom));
    input.vizu.mutate().stages = {stageOn(1, "P2")};
    const auto inv = VizuInventory::of(input);
    ASSERT_EQ(inv->places.size(), 3u);
    EXPECT_EQ(VizuInventory::recoverLine(*inv), VizuInventoryText::text("INV_RECOVER", "G2, J1"));
}

TEST_F(VizuInventoryTest, Overrides) {
    const PlanInput input = lineWith({navJump(VizuNavJumpKind::jump, 100)});
    // edit returns a changed copy and limits what it stores: 150 becomes 99, and further down a
    // negative count becomes 0 and a divers value of 0 becomes 1.
    PlanInput out = VizuInventory::edit(input, "arrows", 150);
    EXPECT_EQ(out.vizu->inventory, VizuInventoryEdit{.arrows = 99});
    auto inv = VizuInventory::of(out);
    EXPECT_EQ(inv->perDiver.arrows, 99);
    EXPECT_EQ(inv->edited, (std::set<std::string, std::less<>>{"arrows"}));
    EXPECT_EQ(inv->team.arrows, 99 * inv->divers);
    EXPECT_EQ(VizuInventory::lines(*inv)[1],
              VizuInventory::perDiverLine(*inv) + " — " + VizuInventoryText::text("INV_EDITED"));

    out = VizuInventory::edit(out, "divers", 0);
    EXPECT_EQ(out.vizu->inventory->divers, 1);
    // std::nullopt takes one override away and leaves the others. When the last one goes, the
    // whole edit record goes with it, so the plan is not left with an empty one.
    out = VizuInventory::edit(out, "arrows", std::nullopt);
    inv = VizuInventory::of(out);
    EXPECT_EQ(inv->edited, (std::set<std::string, std::less<>>{"divers"}));
    EXPECT_EQ(VizuInventory::lines(*inv)[1], VizuInventory::perDiverLine(*inv))
        << "an override of divers alone is no edited count";
    out = VizuInventory::edit(out, "divers", std::nullopt);
    EXPECT_FALSE(out.vizu->inventory) << "no override left";

    // Field names are matched with their case, so "Divers" is unknown and the plan comes back
    // unchanged.
    EXPECT_EQ(VizuInventory::edit(input, "Divers", 3), input);
    EXPECT_EQ(VizuInventory::edit(input, "cookies", -4).vizu->inventory,
              VizuInventoryEdit{.cookies = 0});
    EXPECT_FALSE(VizuInventory::reset(VizuInventory::edit(input, "gapSpools", 3)).vizu->inventory);
}

TEST_F(VizuInventoryTest, BoardMarks) {
    VizuInventory::Inventory inv;
    inv.places = {VizuInventory::Place{.point = 1, .need = {1, 0, 1, 2}},
                  VizuInventory::Place{.point = 2, .need = {0, 1, 0, 0}},
                  VizuInventory::Place{.point = 1, .need = {0, 0, 1, 1}},
                  VizuInventory::Place{.point = 3, .need = {}}};
    // Needs of places at the same point are added up: point 1 has arrows 1 + 1 = 2 and cookies 2 +
    // 1 = 3. A single reel or spool shows as a letter without a number, and point 3, which needs
    // nothing, gets no mark.
    EXPECT_EQ(VizuInventory::boardMarks(inv),
              (std::map<std::int64_t, std::string>{{1, "J \u27A42 \u25CF3"}, {2, "G"}}));
}

TEST_F(VizuInventoryTest, SheetTextKeepsItsClosingLinesLast) {
    const PlanInput input = ocLineWithStage();
    const auto result = calculated(input);
    const VizuSheet::Sheet sheet = VizuSheet::build(input, result);
    const std::string plain = VizuSheet::text(sheet);
    const std::string text = VizuInventorySheet::sheetText(input, sheet);
    ASSERT_TRUE(text.starts_with(plain.substr(0, plain.find('\n'))));
    EXPECT_NE(text.find("\n" + VizuInventory::title() + "\n"), std::string::npos);
    EXPECT_NE(text.find("\n" + VizuChecklist::title() + "\n"), std::string::npos);
    const std::size_t footer = plain.rfind('\n');
    // A closing line is a last line set off by an empty one, so the character before the last
    // newline is a newline too. The test on footer > 0 keeps the index from going below zero.
    const bool closing = footer != std::string::npos && footer > 0 && plain[footer - 1] == '\n';
    if (closing) {
        EXPECT_TRUE(text.ends_with(plain.substr(footer - 1)));
    } else {
        EXPECT_TRUE(text.ends_with(VizuChecklist::printLines(input).back()));
    }
    PlanInput bare = input;
    bare.vizu.reset();
    EXPECT_EQ(VizuInventorySheet::sheetText(bare, sheet), plain);
}

TEST_F(VizuInventoryTest, SlateCarriesTheKitLine) {
    PlanInput input = ocLine();
    const auto result = calculated(input);
    ASSERT_FALSE(result.error);
    const std::string slate = VizuInventorySheet::slateWithInventory(input, result);
    const auto inv = VizuInventory::of(input);
    const std::string block = VizuInventory::slateLine(*inv) + "\n" + VizuInventory::legend();
    EXPECT_NE(slate.find(block), std::string::npos);
    const std::string formatter =
        VizuFormatter::slate(input, result, false, VizuSheet::slateParts());
    // When the slate ends in the formatter's part, the kit line and legend must stand directly
    // before it, joined by the dash separator. Otherwise their presence is enough.
    if (!formatter.empty() && slate.ends_with("\n—\n" + formatter)) {
        EXPECT_NE(slate.find(block + "\n—\n" + formatter), std::string::npos) << slate;
    } else {
        EXPECT_NE(slate.find(block), std::string::npos) << slate;
    }

    Vizu::VizuResult failed = result;
    // A failed calculation adds no kit line: both calls must give the plain slate.
    failed.error = "no line";
    EXPECT_EQ(VizuInventorySheet::slateWithInventory(input, failed),
              VizuSheet::slate(input, failed));
    EXPECT_EQ(VizuInventorySheet::slate(input, failed), VizuSheet::slate(input, failed));
}

TEST_F(VizuInventoryTest, SlateShowsTheDepthAssumption) {
    PlanInput input = ocLine();
    input.vizu.mutate().points[2].depthKnown = false;
    input.vizu.mutate().depthAssumption = VizuDepthAssumption{VizuDepthMode::max, 30};
    // The calculation gets the plan with the assumption applied, while the label and both slates
    // below are given the plan before that step, with the depth still marked unknown.
    const auto result = calculated(VizuDepths::applied(input));
    ASSERT_FALSE(result.error);
    const auto label = VizuDepths::label(*input.vizu);
    ASSERT_TRUE(label);
    const std::string slate = VizuInventorySheet::slate(input, result);
    const std::string title = VizuFormatter::title(input, result);
    const std::string withInventory = VizuInventorySheet::slateWithInventory(input, result);
    // The label belongs right under the title. Where the slate has no title, it becomes the first
    // line instead.
    if (withInventory.find(title) != std::string::npos) {
        EXPECT_NE(slate.find(title + "\n" + *label + "\n"), std::string::npos);
    } else {
        EXPECT_TRUE(slate.starts_with(*label + "\n"));
    }
}

} // namespace
} // namespace ostrakel::tests::vizu_inventory_test_cpp
