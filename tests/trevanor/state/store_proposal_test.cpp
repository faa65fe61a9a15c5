// A proposed gas set stays proposed within the certification limits, off the main thread, and
// a proposal or review is applied only to the plan it was made for.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_proposal.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/text/i18n.hpp"

namespace trevanor::tests::store_proposal_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::CertCapabilities;
using ostrakel::PlanInput;

namespace {

/// The sample plan with its freshly proposed set (made without limits).
PlanInput proposedPlan() {
    // The flag marks the cylinders as a proposal and not the diver's own choice; the tests rely on
    // it for the set to be proposed again.
    auto plan = PlanInput::sampleTech();
    plan.settings.gasSetProposed = true;
    return *ostrakel::GasProposal::fresh(plan, std::nullopt, std::nullopt);
}

/// Limits under which the sample's proposal has no oxygen-rich deco gas.
CertCapabilities leanLimits() {
    // With at most 0.4 oxygen, a gas of 50 % or more is out. The tests recognise a set made under
    // these limits by its single cylinder.
    CertCapabilities caps;
    caps.maxOxygenFraction = 0.4;
    return caps;
}

// Answers both questions of the source with the same fixed limits, whatever the plan. The limits
// are captured by value, so the source stays usable after this function has returned.
CertLimitSource fixedLimits(std::optional<CertCapabilities> caps) {
    return CertLimitSource{[caps](const PlanInput&) { return caps; },
                           [caps](const PlanInput&) { return caps; }};
}

/// Runs the event loop until nothing is calculating any more, proposals included.
void drain(Session& session) {
    QVERIFY(session.settled());
}

} // namespace

// The tests steer through the same order: set the limit source, put a plan in, drain, then look at
// the plan. With lean limits, one cylinder means that a new proposal was applied, and unchanged
// cylinders mean that none was.
class StoreProposalTest : public QObject {
    Q_OBJECT

private slots:
    void proposalFollowsTheLimitsOnlyWhenTheyChange() {
        Folders folders;
        Session session(folders);
        const auto plan = proposedPlan();
        session->setTech(plan);
        drain(session);
        QCOMPARE(session->tech().cylinders.size(), plan.cylinders.size());
        // Two optionals are nested here: the outer one says that limits have been recorded for the
        // proposal, the inner one that these limits are "none".
        QVERIFY(session->proposal().proposalCaps() && !*session->proposal().proposalCaps());

        // Equal limits (none again): nothing is proposed.
        session->proposal().certLimitsChanged();
        drain(session);
        QCOMPARE(session->tech(), plan);

        // Replacing the source alone is not the signal; certLimitsChanged makes the planner
        // compare the new limits with the recorded ones.
        session->proposal().setCertLimitSource(fixedLimits(leanLimits()));
        session->proposal().certLimitsChanged();
        drain(session);
        QVERIFY(session->proposal().proposalCaps() &&
                *session->proposal().proposalCaps() == leanLimits());
        QCOMPARE(session->tech().cylinders.size(), std::size_t{1});
        QVERIFY(ostrakel::GasProposal::isProposed(session->tech()));
        // The new proposal replaces the gas set inside the plan, which stays the same plan with
        // the same id.
        QCOMPARE(session->tech().id, plan.id);
    }

    void proposalForAPlanEditedMeanwhileIsDropped() {
        Folders folders;
        Session session(folders);
        // The start-up work has to be over before the limits are replaced, so that what follows
        // comes from this test's plan alone.
        QVERIFY(session.settled());
        session->proposal().setCertLimitSource(fixedLimits(leanLimits()));
        auto plan = proposedPlan();
        session->setTech(plan);
        // Renamed before the proposal comes back: the proposal was made for the other plan.
        plan.name = "My own name";
        // No event loop runs between the two setTech calls, so a result for the first plan cannot
        // be applied before the rename.
        session->setTech(plan);
        drain(session);
        QCOMPARE(session->tech().name, std::string("My own name"));
        // The cylinders are still the full set made without limits; a late lean proposal would
        // have left one.
        QCOMPARE(session->tech().cylinders, plan.cylinders);
    }

    void handEditedCylindersAndCavePlansAreNotReproposed() {
        Folders folders;
        Session session(folders);
        session->proposal().setCertLimitSource(fixedLimits(leanLimits()));
        auto plan = proposedPlan();
        session->setTech(plan);
        drain(session);
        auto edited = session->tech();
        // Changing a cylinder by hand makes the set the diver's own.
        edited.cylinders.front().volumeL = 30;
        session->setTech(edited);
        // The plan handed in still does not deny being proposed, so the cleared mark seen in the
        // state next was cleared by setTech and not by the test.
        QVERIFY(!edited.settings.gasSetProposed.has_value() || *edited.settings.gasSetProposed);
        QVERIFY(!session->tech().settings.gasSetProposed.has_value());
        drain(session);
        QCOMPARE(session->tech().cylinders.front().volumeL, 30.0);

        // A cave plan keeps its cylinders under the same lean limits, although it starts from a
        // proposed set.
        auto cave = ostrakel::VizuEdit::enable(proposedPlan());
        session->setTech(cave);
        drain(session);
        QCOMPARE(session->tech().cylinders, cave.cylinders);
    }

    void handedOverSetIsKeptWhileItsLevelsAre() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->defaults().setBool("owUi181", true);
        session->proposal().setCertLimitSource(fixedLimits(leanLimits()));
        // Made without limits, so it holds more than the lean limits would allow; keeping it shows
        // that the handover is respected.
        const auto set = proposedPlan();
        session->drafts().gasSetToPlanner(set);
        // The handover replaces the open plan, so the way back has to be offered.
        QVERIFY(session->showUndoMessage());
        drain(session);
        QCOMPARE(session->tech().cylinders, set.cylinders);
        QVERIFY(ostrakel::GasProposal::isProposed(session->tech()));
        // A new level changes the key: the set is proposed again within the limits.
        auto plan = session->tech();
        // The set was handed over for the old levels. Once the first level moves to 40 m that no
        // longer holds, and the lean limits bring the set down to one cylinder.
        plan.levels.front().depthM = 40;
        session->setTech(plan);
        drain(session);
        QCOMPARE(session->tech().cylinders.size(), std::size_t{1});
    }

    void openingAPlanVerifiesItsSetAgainstTheLimits() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->proposal().setCertLimitSource(fixedLimits(leanLimits()));
        auto plan = proposedPlan();
        plan.name = "Saved proposal";
        // The saved plan still carries the set made without limits. Loading it has to check the
        // set without certLimitsChanged being called.
        session->plans().load(plan);
        drain(session);
        QCOMPARE(session->tech().name, std::string("Saved proposal"));
        QCOMPARE(session->tech().cylinders.size(), std::size_t{1});
    }

    // Goes through the possible ends of a review in turn: accepted, refused for lack of gas,
    // dropped because the plan changed, and timed out.
    void acceptingASet() {
        Folders folders;
        {
            Session session(folders);
            session->setTech(proposedPlan());
            drain(session);
            session->proposal().acceptPlanSet();
            // The review ends later than the call that starts it, so the message is waited for.
            QTRY_VERIFY(session->showMessage());
            QCOMPARE(session->message(), ostrakel::I18n::text(2463));
            QVERIFY(session->tech().settings.gasSetAccepted.has_value());
            // An accepted set no longer counts as proposed.
            QVERIFY(!ostrakel::GasProposal::isProposed(session->tech()));

            // A set short of gas is refused with the review's own reason.
            auto small = session->tech();
            // One litre per cylinder leaves far too little gas at any usual pressure, while gases
            // and levels stay as they were.
            for (auto& cylinder : small.cylinders) {
                cylinder.volumeL = 1;
            }
            // The old message has to be hidden first, or the wait below would be satisfied by it
            // at once.
            session->setShowMessage(false);
            session->proposal().acceptPlanSet(small);
            QTRY_VERIFY(session->showMessage());
            // Text 2463 is the one seen on acceptance and 192 the one seen on a timeout, so ruling
            // out both leaves the review's own reason.
            QVERIFY(session->message() != ostrakel::I18n::text(2463));
            QVERIFY(session->message() != ostrakel::I18n::text(192));

            // Accepted, but the plan was edited while the review ran: nothing at all.
            session->setShowMessage(false);
            auto plan = proposedPlan();
            session->setTech(plan);
            drain(session);
            session->proposal().acceptPlanSet();
            plan.name = "Edited during the review";
            session->setTech(plan);
            // With no message to wait for, the end of the review is recognised by the background
            // work running out; checking for silence earlier would prove nothing.
            QTRY_VERIFY(!session->detachedBusy());
            QVERIFY(session.settled());
            QVERIFY(!session->showMessage());
            QVERIFY(!session->tech().settings.gasSetAccepted.has_value());
        }
        StoreTiming timing;
        // A limit of zero is used up at once, so the timeout path is reached without a slow
        // calculation.
        timing.planTimeout = std::chrono::nanoseconds(0);
        Session slow(folders, {}, timing);
        slow->proposal().acceptPlanSet(proposedPlan());
        QTRY_VERIFY(slow->showMessage());
        QCOMPARE(slow->message(), ostrakel::I18n::text(192));
    }
};

TREVANOR_QT_MAIN(StoreProposalTest)
} // namespace trevanor::tests::store_proposal_test
#include "store_proposal_test.moc"
