// The cave wizard's undo history: per-plan stacks, the cap, redo cleared by a new edit.
#include "ostrakel/cave/edit/vizu_history.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::vizu_history_test_cpp {

using namespace ostrakel;

namespace {

// Drives the history as an editor would: each edit is recorded with the input before and after it,
// and undo and redo are handed the input now on screen and return the one to show instead. The
// history belongs to one plan at a time, and calls that bring an input of another plan empty its
// stacks and switch it over. Two fixed ids stand for two plans, so the tests can cross between
// them and compare ids reliably.
Uuid planA() {
    return *Uuid::parse("11111111-1111-4111-8111-111111111111");
}
Uuid planB() {
    return *Uuid::parse("22222222-2222-4222-8222-222222222222");
}

PlanInput named(const Uuid& id, const std::string& name) {
    // One sample for all: each new sample carries identities of its own.
    static const PlanInput base = PlanInput::sampleTech();
    // Copies of one base with the same id and name compare equal, which the cases about unchanged
    // inputs rely on.
    PlanInput p = base;
    p.id = id;
    p.name = name;
    return p;
}

// Counts change notices. The callback holds a pointer to this object, so a copied or moved
// instance would still count into the old one.
struct Counting {
    VizuHistory history;
    int notices = 0;
    Counting() {
        history.setOnChange([this] { ++notices; });
    }
};

TEST(VizuHistory, StartsEmptyAndBelongsToNoPlan) {
    VizuHistory h;
    EXPECT_FALSE(h.planId());
    EXPECT_FALSE(h.canUndo(planA()));
    EXPECT_FALSE(h.canRedo(planA()));
    // Even with nothing to undo, the call must give an empty result and not the input it was
    // handed.
    EXPECT_FALSE(h.undo(named(planA(), "x")));
}

TEST(VizuHistory, UndoThenRedoWalksBackAndForth) {
    Counting c;
    const auto v1 = named(planA(), "1");
    const auto v2 = named(planA(), "2");
    const auto v3 = named(planA(), "3");
    // The step stored is the input before the edit, so after two records the stack holds versions
    // 1 and 2.
    c.history.record(v1, v2);
    c.history.record(v2, v3);
    EXPECT_EQ(c.history.undoCount(), 2);
    EXPECT_TRUE(c.history.canUndo(planA()));
    EXPECT_FALSE(c.history.canUndo(planB()));

    // The version on screen is passed in because it goes onto the redo stack; that is how redo can
    // return 3 afterwards.
    const auto back = c.history.undo(v3);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "2");
    EXPECT_EQ(c.history.undoCount(), 1);
    EXPECT_EQ(c.history.redoCount(), 1);

    const auto forward = c.history.redo(*back);
    ASSERT_TRUE(forward);
    EXPECT_EQ(forward->name, "3");
    EXPECT_EQ(c.history.undoCount(), 2);
    EXPECT_EQ(c.history.redoCount(), 0);
}

TEST(VizuHistory, KeepsAtMostSixtySteps) {
    VizuHistory h;
    PlanInput current = named(planA(), "0");
    // One edit more than the history holds, so exactly one step has to be dropped.
    for (int i = 1; i <= 61; ++i) {
        PlanInput next = named(planA(), std::to_string(i));
        h.record(current, next);
        current = next;
    }
    EXPECT_EQ(h.undoCount(), 60);
    // The oldest step ("0") went; the deepest undo ends at "1".
    std::optional<PlanInput> shown = current;
    std::string last;
    // Each result has to be fed into the next call, since it is what moves to the redo stack. The
    // loop ends when undo returns nothing.
    while (auto back = h.undo(*shown)) {
        last = back->name;
        shown = back;
    }
    EXPECT_EQ(last, "1");
    // The steps taken back all fit on the redo stack, so the whole way can be walked forward
    // again.
    EXPECT_EQ(h.redoCount(), 60);
}

TEST(VizuHistory, NewEditClearsRedo) {
    VizuHistory h;
    const auto v1 = named(planA(), "1");
    const auto v2 = named(planA(), "2");
    const auto v3 = named(planA(), "3");
    h.record(v1, v2);
    h.record(v2, v3);
    const auto b1 = h.undo(v3);
    const auto b2 = h.undo(*b1);
    EXPECT_EQ(h.redoCount(), 2);
    // The new edit starts from version 1, so versions 2 and 3 no longer follow from it and are
    // dropped.
    h.record(*b2, named(planA(), "other"));
    EXPECT_EQ(h.redoCount(), 0);
    EXPECT_FALSE(h.canRedo(planA()));
    EXPECT_EQ(h.undoCount(), 1);
}

TEST(VizuHistory, EditsThatRecordNothing) {
    // The plan of the earlier input decides whether the stacks survive. The later input only
    // decides whether there is a step to record, and an equal one or one of another plan gives
    // none.
    struct Case {
        const char* name;
        PlanInput before;
        PlanInput after;
        std::int64_t undoAfter;
        std::int64_t redoAfter;
    };
    // Each starts from plan A with one undo and one redo step.
    const Case cases[] = {
        {"equal inputs keep both stacks", named(planA(), "s"), named(planA(), "s"), 1, 1},
        {"equal inputs of another plan empty them", named(planB(), "s"), named(planB(), "s"), 0, 0},
        {"crossing plans records nothing", named(planA(), "s"), named(planB(), "t"), 1, 1},
        {"crossing from another plan empties", named(planB(), "s"), named(planA(), "t"), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VizuHistory h;
        // Two edits and one undo leave one step on each stack, so a case can show that both are
        // kept or both emptied.
        h.record(named(planA(), "1"), named(planA(), "2"));
        h.record(named(planA(), "2"), named(planA(), "3"));
        ASSERT_TRUE(h.undo(named(planA(), "3")));
        h.record(c.before, c.after);
        EXPECT_EQ(h.undoCount(), c.undoAfter);
        EXPECT_EQ(h.redoCount(), c.redoAfter);
        // The history follows the plan of the earlier input, even when the edit leads to another
        // plan.
        EXPECT_EQ(h.planId(), c.before.id);
    }
}

TEST(VizuHistory, StepsWithAnotherPlansInputEmptyAndSwitch) {
    VizuHistory h;
    h.record(named(planA(), "1"), named(planA(), "2"));
    // The steps belong to plan A and must not be applied to plan B, so they are thrown away. Going
    // back to A does not restore them.
    EXPECT_FALSE(h.undo(named(planB(), "x")));
    EXPECT_EQ(h.planId(), planB());
    EXPECT_EQ(h.undoCount(), 0);
    EXPECT_FALSE(h.canUndo(planA()));

    h.record(named(planB(), "1"), named(planB(), "2"));
    // Redo switches plans in the same way as undo.
    EXPECT_FALSE(h.redo(named(planA(), "x")));
    EXPECT_EQ(h.planId(), planA());
    EXPECT_EQ(h.undoCount(), 0);
}

TEST(VizuHistory, UndoOnEmptyStackPublishesNothing) {
    Counting c;
    // The plan is opened before the count is taken, so the notices of switching to it do not enter
    // the comparison.
    c.history.open(planA());
    const int before = c.notices;
    EXPECT_FALSE(c.history.undo(named(planA(), "x")));
    EXPECT_FALSE(c.history.redo(named(planA(), "x")));
    EXPECT_EQ(c.notices, before);
}

TEST(VizuHistory, ResetEmptiesEvenForTheSamePlan) {
    Counting c;
    c.history.record(named(planA(), "1"), named(planA(), "2"));
    // Drops the notices caused by recording, so that only those of the reset are counted.
    c.notices = 0;
    c.history.reset(planA());
    EXPECT_EQ(c.notices, 2); // one per counter
    EXPECT_EQ(c.history.undoCount(), 0);
    EXPECT_FALSE(c.history.canUndo(planA()));

    c.history.record(named(planA(), "1"), named(planA(), "2"));
    // Resetting without a plan returns the history to its starting state, belonging to none.
    c.history.reset(std::nullopt);
    EXPECT_FALSE(c.history.planId());
    EXPECT_FALSE(c.history.canUndo(planA()));
}

} // namespace

} // namespace ostrakel_tests::vizu_history_test_cpp
