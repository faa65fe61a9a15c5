// The pre-dive checklist: items from the plan, ticks kept by identifier, printing.
#include "ostrakel/cave/nav/vizu_checklist.hpp"

#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel::tests::vizu_checklist_test_cpp {
namespace {

using namespace testing;

// Pins English and metric units, because several tests compare whole item texts and both settings
// shape those. The guards are members, so they are in place before a test body starts and last
// until it ends.
class VizuChecklistTest : public ::testing::Test {
protected:
    tests::ScopedLanguage language{"en"};
    tests::ScopedUnits units{UnitSystem::metric};
};

std::vector<std::string> idsOf(const PlanInput& input) {
    std::vector<std::string> out;
    for (const auto& item : VizuChecklist::items(input)) {
        out.push_back(item.id);
    }
    return out;
}

// The ids that open the list in each plan tested here, in list order. Positions matter to later
// tests: index 4 is the spools line and index 7 the notes line, so a new id placed before them
// shifts those checks.
const std::vector<std::string> fixed{"light.primary", "light.backup", "cutters",
                                     "reel.primary",  "spools",       "markers",
                                     "mask.backup",   "notes",        "compass"};

std::vector<std::string> fixedAnd(std::vector<std::string> more) {
    std::vector<std::string> out = fixed;
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

std::string lowerId(std::uint8_t n) {
    std::string text = fixedId(n).text();
    for (auto& c : text) {
        // std::tolower has undefined behaviour for a negative value other than EOF, which a plain
        // char may hold, hence the cast to unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

TEST_F(VizuChecklistTest, ItemsFollowThePlan) {
    PlanInput side = ocLine();
    side.settings.ocConfiguration = EquipmentConfiguration::sidemount;
    PlanInput scooter = ocLine();
    scooter.vizu.mutate().dpv = VizuDpv{};
    PlanInput placeholder = ocLineWithStage();
    // Both points lie at 0 m, so the line has no length yet. The deco cylinder then drops out of
    // the list while the stage stays.
    placeholder.vizu.mutate().points = lineOf({{0, 5}, {0, 5}}).points;
    const struct {
        const char* name;
        PlanInput input;
        std::vector<std::string> want;
    } cases[] = {
        {"back-mounted", ocLine(), fixedAnd({"gas.back"})},
        {"rebreather", ccrLine(), fixedAnd({"gas.ccr", "ccr.checks"})},
        {"sidemount", side, fixedAnd({"gas.side"})},
        {"scooter", scooter, fixedAnd({"gas.back", "dpv", "dpv.tow"})},
        {"stage and deco", ocLineWithStage(),
         fixedAnd({"gas.back", "stage." + lowerId(1), "deco." + lowerId(2)})},
        {"no deco items on the placeholder line", placeholder,
         fixedAnd({"gas.back", "stage." + lowerId(1)})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(idsOf(c.input), c.want) << c.name;
    }
    PlanInput bare = ocLine();
    bare.vizu.reset();
    EXPECT_TRUE(VizuChecklist::items(bare).empty());
}

TEST_F(VizuChecklistTest, DecoCylinderThatIsAStageIsListedOnce) {
    PlanInput input = ocLineWithStage();
    // Cylinder 2 is the one listed as a deco item in the test above. Once it is also a stage it
    // shows under a stage id alone, after the first stage.
    input.vizu.mutate().stages.push_back(stageOn(2, "P2"));
    EXPECT_EQ(idsOf(input), fixedAnd({"gas.back", "stage." + lowerId(1), "stage." + lowerId(2)}));
}

TEST_F(VizuChecklistTest, StageTexts) {
    PlanInput input = ocLineWithStage(); // air stage dropped at P1
    // Captures the plan by reference, so each call builds the items anew from the plan as changed
    // just before. Returns the text of the first stage, or an empty string if there is none.
    const auto stageText = [&input]() {
        for (const auto& item : VizuChecklist::items(input)) {
            if (item.id.starts_with("stage.")) {
                return item.text;
            }
        }
        return std::string();
    };
    EXPECT_NE(stageText().find(input.vizu->pointName(1)), std::string::npos);
    input.vizu.mutate().stages[0].dropPointId = "P0";
    input.vizu.mutate().stages[0].externalCacheDepthM = 6;
    const std::string entry = stageText();
    EXPECT_TRUE(entry.starts_with(I18n::text(VizuText::stage))) << entry;
    EXPECT_TRUE(entry.ends_with(" · 6 m")) << entry;
    EXPECT_NE(entry.find(I18n::text(95)), std::string::npos) << "air in the interface language";
    input.vizu.mutate().stages[0].dropPointId.reset();
    EXPECT_EQ(stageText().find(" · "), std::string::npos);
}

std::size_t countOf(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    // Moves on by one character, not by the length of the part, so overlapping matches count too:
    // "aa" is found twice in "aaa".
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST_F(VizuChecklistTest, CylinderLinesGiveEachPartOnce) {
    // Stage lines of each kind (entry, carried, dropped) and a deco cylinder, full to the
    // pressure that names their size: one pressure on each line, in every language and unit.
    PlanInput dropped = ocLineWithStage();
    PlanInput entry = dropped;
    entry.vizu.mutate().stages[0].dropPointId = "P0";
    PlanInput carried = dropped;
    carried.vizu.mutate().stages[0].dropPointId.reset();
    const struct {
        const char* name;
        const PlanInput* input;
    } plans[] = {{"dropped", &dropped}, {"entry", &entry}, {"carried", &carried}};
    for (const auto& info : I18n::languages) {
        for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
            // These guards replace the fixture's settings for one pass and must come before the
            // labels, the fill and the items below, which are all made in the current language and
            // units.
            const tests::ScopedLanguage inLanguage(info.code);
            const tests::ScopedUnits inUnits(system);
            const std::string pressure = " " + Units::label(UnitQuantity::pressure);
            const std::string fill = Units::number(200, UnitQuantity::pressure) + pressure;
            for (const auto& plan : plans) {
                for (const auto& item : VizuChecklist::items(*plan.input)) {
                    if (!item.id.starts_with("stage.") && !item.id.starts_with("deco.")) {
                        continue;
                    }
                    const std::string where = std::string(info.code) + " " +
                                              (system == UnitSystem::imperial ? "ft" : "m") + " " +
                                              plan.name + ": " + item.text;
                    // The two counts work together: one pressure unit in the text and one full
                    // fill figure mean that the single pressure given is the fill.
                    EXPECT_EQ(countOf(item.text, pressure), 1u) << where;
                    EXPECT_EQ(countOf(item.text, fill), 1u) << where;
                    // the size's unit, followed by the language's comma
                    const std::string size = " " + Units::label(UnitQuantity::gasVolume);
                    // The comma may be the ASCII one or the full-width U+FF0C, so the two counts
                    // are added and must come to one.
                    EXPECT_EQ(countOf(item.text, size + ",") + countOf(item.text, size + "\uFF0C"),
                              1u)
                        << where;
                }
            }
        }
    }
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    // The deco item is the last of the list. Its 200 bar read as 2901 psi (200 × 14.5038 =
    // 2900.8), grouped with a narrow no-break space, U+202F.
    const auto items = VizuChecklist::items(dropped);
    EXPECT_EQ(items.back().text, VizuInventoryText::text("CL_DECO", Gas::nitrox(50).name(),
                                                         "49 cu ft", "2\u202F901 psi"));
}

TEST_F(VizuChecklistTest, SpoolsAndMarkersComeFromTheLineKit) {
    const PlanInput input = ocLine();
    const auto pd = VizuInventory::of(input)->perDiver;
    const auto items = VizuChecklist::items(input);
    EXPECT_EQ(items[4].text, VizuInventoryText::text("CL_SPOOLS", pd.jumpReels, pd.gapSpools));
    EXPECT_TRUE(items[4].derived);
    EXPECT_FALSE(items[0].derived);
}

TEST_F(VizuChecklistTest, Ticks) {
    const PlanInput input = ocLineWithStage();
    // toggle returns a changed copy and leaves its argument as it was, so the same input serves as
    // the start of the later cases.
    PlanInput out = VizuChecklist::toggle(input, "cutters");
    EXPECT_EQ(out.vizu->checklist, std::vector<std::string>{"cutters"});
    out = VizuChecklist::toggle(out, "cutters");
    EXPECT_FALSE(out.vizu->checklist) << "an empty list is stored as none";

    PlanInput twice = input;
    twice.vizu.mutate().checklist = std::vector<std::string>{"notes", "cutters", "notes"};
    // Switching an id off removes all its copies, and switching another one on also drops repeats:
    // notes, cutters, notes plus compass becomes notes, cutters, compass.
    EXPECT_EQ(VizuChecklist::toggle(twice, "notes").vizu->checklist,
              std::vector<std::string>{"cutters"});
    EXPECT_EQ(VizuChecklist::toggle(twice, "compass").vizu->checklist,
              (std::vector<std::string>{"notes", "cutters", "compass"}));

    // a tick of a removed stage is kept but neither counted nor shown
    PlanInput stale = input;
    const std::string stage = "stage." + lowerId(1);
    stale.vizu.mutate().checklist = std::vector<std::string>{stage, "notes"};
    stale.vizu.mutate().stages.clear();
    EXPECT_EQ(VizuChecklist::ticked(stale), (std::set<std::string, std::less<>>{"notes"}));
    const auto count = static_cast<std::int64_t>(VizuChecklist::items(stale).size());
    // Two ticks are stored but one matches a listed item, so the progress says 1. Reading the
    // ticks must not prune the stored list, which still has both entries afterwards.
    EXPECT_EQ(VizuChecklist::progress(stale), VizuInventoryText::text("CL_PROGRESS", 1, count));
    EXPECT_EQ(stale.vizu->checklist->size(), 2u);
    EXPECT_FALSE(VizuChecklist::clear(stale).vizu->checklist);

    PlanInput bare = input;
    bare.vizu.reset();
    EXPECT_EQ(VizuChecklist::toggle(bare, "notes"), bare);
}

TEST_F(VizuChecklistTest, PrintedText) {
    PlanInput input = VizuChecklist::toggle(ocLine(), "notes");
    // A name made of blanks counts as no name, so the heading falls back to another one; a real
    // name, as set further down, takes its place.
    input.name = " \n";
    const std::string text = VizuChecklist::text(input);
    EXPECT_TRUE(text.starts_with(VizuChecklist::title() + " — Trevanor\n" +
                                 VizuChecklist::progress(input) + "\n"));
    const auto lines = VizuChecklist::printLines(input);
    // Nine fixed items and the back gas make ten lines. Notes is at index 7 and was ticked above,
    // so it has the checked box U+2611; the first line keeps the empty box U+2610.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_TRUE(lines[7].starts_with("\u2611 ")) << lines[7];
    EXPECT_TRUE(lines[0].starts_with("\u2610 ")) << lines[0];
    input.name = "Blue";
    EXPECT_TRUE(VizuChecklist::text(input).starts_with(VizuChecklist::title() + " — Blue\n"));
}

} // namespace
} // namespace ostrakel::tests::vizu_checklist_test_cpp
