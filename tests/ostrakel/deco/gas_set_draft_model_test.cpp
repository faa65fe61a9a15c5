// The gas-set draft model: level fix, saving, the automatic re-proposal and its stale results,
// configuration switches, re-proposing and accepting.
#include "ostrakel/deco/gas_set_draft_model.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/model/equipment_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace ostrakel::tests::gas_set_draft_model_test_cpp {
namespace {

/// Holds every pause and calculation until the test lets it go.
struct Queue {
    // One pause the model asked for. Stopping it only sets `stopped`; the entry stays in `timers`
    // until the next `fireTimers()`, which skips it.
    struct Timer {
        std::function<void()> fire;
        bool stopped = false;
    };
    // Shared, because the stop function given to the model holds the same Timer. Stopping still
    // works after `fireTimers()` has taken the entry out of this list.
    std::vector<std::shared_ptr<Timer>> timers;
    std::deque<std::function<void(bool run)>> plans;   ///< run: compute, else time out
    std::deque<std::function<void(bool run)>> reviews; ///< run: compute, else time out
    // Read when the review is let go, not when it is queued, so a test may set it on either side
    // of `accept()`. While it is set, the queued work is never called.
    std::optional<GasSetReview> reviewAnswer;          ///< given in place of the computed one

    // The lambdas keep `this`, so the Queue must outlive every model that uses the runner and stay
    // at its address. The time arguments are ignored: nothing here runs until a test calls
    // `fireTimers()`, `runPlan()` or `runReview()`.
    GasSetDraftRunner runner() {
        GasSetDraftRunner r;
        r.plan = [this](std::int64_t, std::function<std::optional<PlanInput>()> work,
                        std::function<void(std::optional<PlanInput>)> done) {
            // The work is computed inside the later call, not now. With `run` false it is skipped
            // and `done` gets nullopt, which is how a timeout reaches the model.
            plans.push_back([work, done](bool run) { done(run ? work() : std::nullopt); });
        };
        r.review = [this](std::int64_t, std::function<GasSetReview()> work,
                          std::function<void(std::optional<GasSetReview>)> done) {
            reviews.push_back([this, work, done](bool run) {
                if (!run) {
                    done(std::nullopt);
                } else {
                    done(reviewAnswer ? *reviewAnswer : work());
                }
            });
        };
        r.after = [this](std::int64_t, std::function<void()> fire) {
            auto timer = std::make_shared<Timer>(Timer{std::move(fire)});
            timers.push_back(timer);
            return std::function<void()>([timer] { timer->stopped = true; });
        };
        // A fixed clock, so that times taken from it are the same in every run.
        r.nowMs = [] { return std::int64_t{1'700'000'000'000}; };
        return r;
    }
    /// Fires the waiting pauses; gives how many fired.
    int fireTimers() {
        int fired = 0;
        // The list is emptied before anything fires. A pause started by a callback lands in the
        // fresh list and waits for the next call, and the loop never walks a vector that is
        // growing.
        auto waiting = std::exchange(timers, {});
        for (const auto& timer : waiting) {
            // Checked at each timer's turn, so a pause stopped by an earlier callback of the same
            // round neither fires nor counts.
            if (!timer->stopped) {
                ++fired;
                timer->fire();
            }
        }
        return fired;
    }
    void runPlan(bool run = true) {
        // Taken out before it is called, so that work queued by the callback doesn't disturb the
        // entry in use. The deque must not be empty: `front()` has no defined result then.
        auto next = plans.front();
        plans.pop_front();
        next(run);
    }
    void runReview(bool run = true) {
        auto next = reviews.front();
        reviews.pop_front();
        next(run);
    }
};

// `queue` is declared before `model` and so is destroyed after it. The save and observe callbacks
// keep `this`, so a Fixture must stay where it was built.
struct Fixture {
    Queue queue;
    std::vector<PlanInput> saved;
    int published = 0;
    std::unique_ptr<GasSetDraftModel> model;

    explicit Fixture(PlanInput draft) {
        // The model starts without certification limits (nullopt). `saved` gets a copy of each
        // plan the model hands over for saving, in order.
        model = std::make_unique<GasSetDraftModel>(
            std::move(draft), [this](const PlanInput& plan) { saved.push_back(plan); },
            std::nullopt, queue.runner());
        model->observe([this] { ++published; });
    }
};

// The fields are changed directly on the plan after marking, not through a model, so the proposed
// mark survives the change of mode.
PlanInput proposedOc() {
    auto plan = GasProposal::markProposed(PlanInput::sampleTech());
    plan.settings.mode = BreathingMode::oc;
    plan.vizu.reset();
    return plan;
}

Cylinder cylinder(GasRole role) {
    return {Uuid::random(), Gas{0.21, 0}, role, 11.1, 200, true};
}

class GasSetDraftModelTest : public ::testing::Test {
protected:
    // Notices are compared with texts looked up in the current language, so that language is
    // pinned before each test.
    void SetUp() override { I18n::setLanguage("en"); }
};

// On a loop the first cylinder in list order that is a diluent or a bottom gas wins. With deco,
// diluent, bottom that is index 1, although a bottom gas follows at 2. A loop plan with neither,
// and an open-circuit plan even with a bottom gas at 1, keep their indexes.
TEST_F(GasSetDraftModelTest, LoopLevelsFollowTheFirstBottomOrDiluent) {
    struct Case {
        const char* name;
        BreathingMode mode;
        std::vector<GasRole> roles;
        std::optional<std::int64_t> index; ///< absent: levels unchanged
    };
    const Case cases[] = {
        {"ccr deco diluent bottom",
         BreathingMode::ccr,
         {GasRole::deco, GasRole::diluent, GasRole::bottom},
         1},
        {"ccr deco bailout", BreathingMode::ccr, {GasRole::deco, GasRole::bailout}, std::nullopt},
        {"oc deco bottom", BreathingMode::oc, {GasRole::deco, GasRole::bottom}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto plan = PlanInput::sampleTech();
        plan.settings.mode = c.mode;
        plan.cylinders.clear();
        for (const auto role : c.roles) {
            plan.cylinders.push_back(cylinder(role));
        }
        // Every level starts at 0, the deco cylinder, so a 0 afterwards means untouched and a 1
        // means moved.
        for (auto& level : plan.levels) {
            level.cylinderIndex = 0;
        }
        // Without levels the loop below would compare nothing and the case would pass unnoticed.
        ASSERT_FALSE(plan.levels.empty()) << c.name;
        const auto fixed = GasSetDraftModel::withLoopLevels(plan);
        for (const auto& level : fixed.levels) {
            EXPECT_EQ(level.cylinderIndex, c.index.value_or(0)) << c.name;
        }
    }
}

// The first `set()` saves once and starts a pause. The second brings the same draft with the other
// flag value: equality alone must decide, so there is no save, no notification and no cancelled
// pause.
TEST_F(GasSetDraftModelTest, AnEqualDraftCostsNothingAndLeavesTheReproposalAlone) {
    auto plan = proposedOc();
    Fixture f(plan);
    auto deeper = plan;
    deeper.levels[0].depthM += 3;
    f.model->set(deeper, false);
    ASSERT_EQ(f.saved.size(), 1u);
    ASSERT_TRUE(f.model->reproposing());
    const int published = f.published;
    f.model->set(deeper, true);
    EXPECT_EQ(f.saved.size(), 1u);
    EXPECT_EQ(f.published, published);
    EXPECT_TRUE(f.model->reproposing());
    // Still the one pause from the first edit; 0 here would mean that the equal draft had
    // cancelled it.
    EXPECT_EQ(f.queue.fireTimers(), 1);
}

TEST_F(GasSetDraftModelTest, EditingACylinderOfAProposedDraftMarksItEdited) {
    auto plan = proposedOc();
    Fixture f(plan);
    auto edited = plan;
    // Only the fill changes, by 20 bar; that alone must end the proposed state.
    edited.cylinders[0].startPressureBar -= 20;
    f.model->set(edited, true);
    ASSERT_EQ(f.saved.size(), 1u);
    // Checked on the saved plan, so the mark must be gone before the draft is handed over for
    // saving, not just in memory.
    EXPECT_FALSE(f.saved[0].settings.gasSetProposed.has_value());
    EXPECT_FALSE(f.model->reproposing());
    EXPECT_EQ(f.queue.fireTimers(), 0);
}

// Both edits are saved, but the second replaces the pause of the first: two saves, one fired
// timer, one queued plan. The depth ends 6 m below the start, from two steps of 3 m.
TEST_F(GasSetDraftModelTest, ABurstOfEditsGivesOneReproposalForTheLast) {
    auto plan = proposedOc();
    Fixture f(plan);
    auto first = plan;
    first.levels[0].depthM += 3;
    auto second = first;
    second.levels[0].depthM += 3;
    f.model->set(first, false);
    f.model->set(second, false);
    EXPECT_TRUE(GasProposal::isProposed(f.model->draft()));
    EXPECT_EQ(f.saved.size(), 2u);
    EXPECT_EQ(f.queue.fireTimers(), 1);
    ASSERT_EQ(f.queue.plans.size(), 1u);
    f.queue.runPlan();
    EXPECT_FALSE(f.model->reproposing());
    // The proposal, if any differs, was made for the second draft's depth.
    EXPECT_EQ(f.model->draft().levels[0].depthM, second.levels[0].depthM);
}

// Three steps overlap here: a depth edit starts the pause, the pause queues a plan, and a cylinder
// edit arrives before that plan is let go.
TEST_F(GasSetDraftModelTest, AReproposalOvertakenByAnEditIsDropped) {
    auto plan = proposedOc();
    Fixture f(plan);
    auto deeper = plan;
    deeper.levels[0].depthM += 9;
    f.model->set(deeper, false);
    f.queue.fireTimers();
    ASSERT_EQ(f.queue.plans.size(), 1u);
    // The diver edits a cylinder while the proposal runs: no longer proposed.
    auto edited = deeper;
    edited.cylinders[0].volumeL += 1;
    f.model->set(edited, true);
    // Counted after the cylinder edit, so that one save by the late result would show.
    const auto saves = f.saved.size();
    // The work is really computed here, so the result is dropped for being stale and not for being
    // absent.
    f.queue.runPlan();
    EXPECT_EQ(f.saved.size(), saves);
    EXPECT_EQ(f.model->draft(), f.saved.back());
    EXPECT_EQ(f.model->draft().cylinders[0].volumeL, edited.cylinders[0].volumeL);
}

TEST_F(GasSetDraftModelTest, NewCertificationLimitsProposeAProposedSetAgain) {
    // A set proposed under the old limits stayed on the page after the limits changed.
    CertCapabilities nitroxOnly;
    nitroxOnly.maxOxygenFraction = 0.4;
    const struct {
        const char* name;
        bool edited;
        std::optional<CertCapabilities> caps;
        bool proposesAgain;
    } cases[] = {
        {"proposed, new limits", false, nitroxOnly, true},
        {"proposed, the same limits", false, std::nullopt, false},
        {"edited by the diver, new limits", true, nitroxOnly, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto plan = proposedOc();
        if (c.edited) {
            plan = GasProposal::markEdited(plan);
        }
        Fixture f(plan);
        // The model was built with nullopt, so nullopt again is no change and must start nothing.
        // New limits start a pause only while the draft still counts as proposed; a set edited by
        // the diver is left alone.
        f.model->setCaps(c.caps);
        EXPECT_EQ(f.model->caps(), c.caps);
        EXPECT_EQ(f.model->reproposing(), c.proposesAgain);
        EXPECT_EQ(f.queue.fireTimers(), c.proposesAgain ? 1 : 0);
        if (!c.proposesAgain) {
            EXPECT_TRUE(f.queue.plans.empty());
            EXPECT_EQ(f.model->draft(), plan);
            continue;
        }
        ASSERT_EQ(f.queue.plans.size(), 1u);
        f.queue.runPlan();
        // Worked out from the starting plan with the new limits, the same input the model should
        // have used. The comparison with `plan` further down makes sure that the limits really
        // altered the set.
        const auto expected = GasProposal::autoProposal(plan, c.caps);
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(f.model->draft(), *expected);
        EXPECT_NE(f.model->draft(), plan);
        for (const auto& cylinder : f.model->draft().cylinders) {
            // The small margin allows for floating-point rounding of a fraction that sits right at
            // 0.4.
            EXPECT_LE(cylinder.gas.fO2, 0.4 + 1e-9);
        }
    }
}

TEST_F(GasSetDraftModelTest, SwitchingConfiguration) {
    auto plan = proposedOc();
    plan.settings.ocConfiguration = EquipmentConfiguration::backmount;
    Fixture f(plan);
    // Asking for the configuration already in use queues no work.
    f.model->mode(EquipmentConfiguration::backmount);
    EXPECT_TRUE(f.queue.plans.empty());

    // A switch is queued at once, without a pause, which is why no timers are fired before
    // `runPlan()`.
    f.model->mode(EquipmentConfiguration::sidemount);
    ASSERT_EQ(f.queue.plans.size(), 1u);
    f.queue.runPlan();
    EXPECT_EQ(f.model->draft().equipmentConfiguration(), EquipmentConfiguration::sidemount);
    EXPECT_FALSE(f.model->notice().has_value());

    // Back to a configuration the draft keeps a snapshot of.
    const bool kept = f.model->draft().equipmentSnapshots &&
                      f.model->draft().equipmentSnapshots->count("backmount") > 0;
    // The first switch must have stored the backmount set, or the switch back would have nothing
    // to return to and the notice below would mean nothing.
    ASSERT_TRUE(kept);
    f.model->mode(EquipmentConfiguration::backmount);
    f.queue.runPlan();
    ASSERT_TRUE(f.model->notice().has_value());
    EXPECT_EQ(*f.model->notice(), I18n::text(2508, label(EquipmentConfiguration::backmount)));

    // A switch that times out changes nothing.
    const auto before = f.model->draft();
    f.model->mode(EquipmentConfiguration::ccr);
    f.queue.runPlan(false);
    EXPECT_EQ(f.model->draft(), before);
}

// The draft starts edited and accepted. Even with no plan computed, asking for a proposal leaves
// it marked proposed and takes the acceptance away.
TEST_F(GasSetDraftModelTest, AReproposalThatTimesOutStillMarksTheDraftProposed) {
    auto plan = GasProposal::markEdited(proposedOc());
    plan.settings.gasSetAccepted = GasSetAcceptance{std::string(GasSetAcceptance::originUser)};
    Fixture f(plan);
    f.model->repropose();
    f.queue.runPlan(false);
    EXPECT_TRUE(GasProposal::isProposed(f.model->draft()));
    EXPECT_FALSE(f.model->draft().settings.gasSetAccepted.has_value());
}

// Each block builds its own Fixture, so notices and saves don't carry over. `accept()` only queues
// a review; the draft and the notice are judged after `runReview()`.
TEST_F(GasSetDraftModelTest, Accepting) {
    auto plan = GasProposal::markEdited(proposedOc());

    {
        // A review that blocks: its reason, the draft unchanged.
        Fixture f(plan);
        GasSetReview blocked;
        blocked.acceptBlocked = "bailout missing";
        f.queue.reviewAnswer = blocked;
        f.model->accept(std::nullopt);
        f.queue.runReview();
        EXPECT_EQ(f.model->notice(), std::optional<std::string>("bailout missing"));
        EXPECT_EQ(f.model->draft(), plan);
    }
    {
        // A review that times out.
        Fixture f(plan);
        f.model->accept(std::nullopt);
        f.queue.runReview(false);
        EXPECT_EQ(f.model->notice(), std::optional<std::string>(I18n::text(192)));
        EXPECT_TRUE(f.saved.empty());
    }
    {
        // Accepted after the diver changed the draft: nothing.
        Fixture f(plan);
        // A default review has no blocking reason, so without the edit that follows the acceptance
        // would go through.
        f.queue.reviewAnswer = GasSetReview{};
        f.model->accept(std::nullopt);
        auto other = plan;
        other.levels[0].durationMin += 5;
        f.model->set(other, true);
        const auto saves = f.saved.size();
        f.queue.runReview();
        EXPECT_EQ(f.saved.size(), saves);
        EXPECT_FALSE(f.model->notice().has_value());
    }
    {
        // An alternative replaces the draft.
        Fixture f(plan);
        // With nothing blocking, the alternative's gas replaces the draft's, the acceptance is
        // recorded and a confirming notice is set.
        f.queue.reviewAnswer = GasSetReview{};
        auto alternative = plan;
        alternative.cylinders[0].gas = Gas{0.18, 0.45};
        f.model->accept(alternative);
        f.queue.runReview();
        EXPECT_EQ(f.model->draft().cylinders[0].gas, alternative.cylinders[0].gas);
        EXPECT_TRUE(f.model->draft().settings.gasSetAccepted.has_value());
        EXPECT_EQ(f.model->notice(), std::optional<std::string>(I18n::text(2463)));
    }
}

// The Queue stands outside a Fixture so that it outlives the model. The plan is let go after the
// model is destroyed; no value is compared at the end, as the point is that the late callback
// returns without touching the model.
TEST_F(GasSetDraftModelTest, LateResultsAfterTheModelIsGoneChangeNothing) {
    Queue queue;
    auto plan = proposedOc();
    {
        GasSetDraftModel model(
            plan, [](const PlanInput&) {}, std::nullopt, queue.runner());
        model.repropose();
    }
    ASSERT_EQ(queue.plans.size(), 1u);
    queue.runPlan(false);
}

} // namespace
} // namespace ostrakel::tests::gas_set_draft_model_test_cpp
