// The cave drafts list: stashing, removing, offering, migrating and naming.
#include "ostrakel/cave/edit/vizu_draft_list.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_draft_list_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

namespace {

// Tests the rules for the list of saved cave drafts as plain functions: a list goes in and a new
// list, name or decision comes out. The helpers build drafts that differ in a numbered id and read
// those numbers back, so a whole list can be compared as a short row of digits. The number is
// taken from the last byte of the id, so it has to fit in eight bits.
PlanInput draft(std::uint8_t n, std::string name = "Cave") {
    PlanInput input = caveInput({{0, 5}, {100, 20}});
    input.id = fixedId(n);
    input.name = std::move(name);
    return input;
}

std::vector<std::uint8_t> order(const std::vector<PlanInput>& list) {
    std::vector<std::uint8_t> out;
    for (const auto& d : list) {
        out.push_back(d.id.bytes()[15]);
    }
    return out;
}

TEST(VizuDraftList, StashMovesThePlanToTheFront) {
    const std::vector<PlanInput> list{draft(1), draft(2), draft(3), draft(4)};
    PlanInput changed = draft(3, "Changed");
    // Without the flag the list keeps its order, even though a draft with id 3 is in it.
    EXPECT_EQ(order(VizuDraftList::stash(list, changed, false)), order(list));
    const auto stashed = VizuDraftList::stash(list, changed, true);
    EXPECT_EQ(order(stashed), (std::vector<std::uint8_t>{3, 1, 2, 4}));
    EXPECT_EQ(stashed[0].name, "Changed");
    // An unknown id is added in front and the list grows to five; id 3 above was moved, so the
    // list stayed at four.
    EXPECT_EQ(order(VizuDraftList::stash(list, draft(9), true)),
              (std::vector<std::uint8_t>{9, 1, 2, 3, 4}));
    EXPECT_EQ(order(VizuDraftList::removing(list, fixedId(2))),
              (std::vector<std::uint8_t>{1, 3, 4}));
}

TEST(VizuDraftList, VisibleLeavesOutTheOpenPlan) {
    const std::vector<PlanInput> list{draft(1, "a"), draft(2, "b"), draft(3, "")};
    const auto named = [](const PlanInput& p) { return !p.name.empty(); };
    // Draft 3 fails the predicate and is left out even when no plan is open.
    EXPECT_EQ(order(VizuDraftList::visible(list, std::nullopt, named)),
              (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(order(VizuDraftList::visible(list, fixedId(1), named)),
              (std::vector<std::uint8_t>{2}));
}

TEST(VizuDraftList, Migration) {
    // An existing list wins over the single old draft even when it is empty; draft 5 is taken over
    // only where there is no list at all.
    EXPECT_TRUE(VizuDraftList::migrated(std::vector<PlanInput>{}, draft(5)).empty());
    EXPECT_EQ(order(VizuDraftList::migrated(std::nullopt, draft(5))),
              (std::vector<std::uint8_t>{5}));
    EXPECT_EQ(order(VizuDraftList::migrated(std::vector{draft(1)}, draft(5))),
              (std::vector<std::uint8_t>{1}));
    EXPECT_TRUE(VizuDraftList::migrated(std::nullopt, std::nullopt).empty());
    EXPECT_EQ(VizuDraftList::file, "drafts-vizu.json");
    EXPECT_EQ(VizuDraftList::legacyFile, "draft-vizu.json");
}

TEST(VizuDraftList, DistinctNames) {
    struct Case {
        const char* name;
        std::vector<std::string> taken;
        const char* result;
    } cases[] = {
        {"Vizu", {"Vizu", "Vizu 2", "cave "}, "Vizu 3"},
        {"Vizu", {"  VIZU"}, "Vizu 2"},
        {"Vizu", {}, "Vizu"},
        {" cave", {"cave"}, " cave"},
        {"Höhle", {"HÖHLE\t", "höhle 2"}, "Höhle 3"},
        {"Vizu", {"Vizu\n"}, "Vizu"}, // a line break is not trimmed
    };
    // Taken names are trimmed and compared without regard to case, but the wanted name keeps its
    // spaces, so " cave" counts as free beside "cave". Numbering starts at 2 and skips taken
    // numbers.
    for (const auto& c : cases) {
        EXPECT_EQ(VizuDraftList::distinctName(c.name, c.taken), c.result) << c.name;
    }
}

TEST(VizuDraftList, SameWordAndNewPlanStep) {
    EXPECT_TRUE(VizuDraftList::sameWord(" Vizu\t", "vizu"));
    EXPECT_TRUE(VizuDraftList::sameWord("\u00A0cave\u3000", "CAVE"));
    EXPECT_FALSE(VizuDraftList::sameWord("Vizu\n", "vizu"));
    EXPECT_EQ(VizuDraftList::newPlanStep(true, true), VizuDraftList::NewPlanStep::ask);
    EXPECT_EQ(VizuDraftList::newPlanStep(true, false), VizuDraftList::NewPlanStep::proceed);
    EXPECT_EQ(VizuDraftList::newPlanStep(false, true), VizuDraftList::NewPlanStep::proceed);
}

} // namespace

} // namespace ostrakel_tests::vizu_draft_list_test_cpp
