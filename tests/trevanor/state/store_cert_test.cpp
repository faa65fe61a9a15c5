// The certification prompt once per plan and issue set, its confirmation into the plan, the
// way back to the inputs, and the equipment question that goes first.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_proposal.hpp"
#include "trevanor/state/store_requests.hpp"

#include "trevanor/planner/results/plan_notes_lines.hpp"
#include "trevanor/tech/tech_planner_view.hpp"

#include "ostrakel/cert/cert_confirmations.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/date.hpp"

#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace trevanor::tests::store_cert_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

/// One open-water card: every sample technical plan goes beyond it.
void writeOpenWaterCard(const Folders& folders) {
    // Each caller writes this file before it builds the Session that has to see the card. The card
    // has no expirationDate, so time plays no part in the tests that use it.
    folders.write("certifications.json",
                  R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","agency":"padi",)"
                  R"("level":"Open Water"}])");
}

// Returning a set drops both order and repeats, so two issue lists compare equal when they name
// the same keys. The confirmation test relies on this when it passes one issue twice.
std::set<std::string> keysOf(const std::vector<ostrakel::CertIssue>& issues) {
    std::set<std::string> keys;
    for (const auto& issue : issues) {
        keys.insert(issue.key);
    }
    return keys;
}

} // namespace

// Each slot builds its own Folders and Session, so no answer or remembered prompt passes from one
// test to the next. After a plan is changed or loaded, the tests wait on settled() before they
// expect a certification prompt, because the issues come from the settled plan.
class StoreCertTest : public QObject {
    Q_OBJECT

private slots:
    void cardExpiringWhileRunningStopsCounting() {
        Folders folders;
        // The expiry is taken from the same clock and epoch that the guard below reads, so the two
        // can be compared directly. Five seconds leaves start-up some time to finish while the
        // card still counts.
        const double expiry = ostrakel::Date::now().secondsSince2001 + 5;
        folders.write("certifications.json",
                      R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","agency":"padi",)"
                      R"("level":"Open Water","expirationDate":)" +
                          std::to_string(expiry) + "}]");
        Session session(folders);
        // The half second of margin keeps the card from lapsing between this test of the clock and
        // the two checks inside the block.
        QVERIFY(session.settled());
        // A machine so loaded that start-up outlasted the card cannot show it counting first.
        if (ostrakel::Date::now().secondsSince2001 < expiry - 0.5) {
            QVERIFY(session->cert().caps().active());
            QVERIFY(session->cert().caps().expired.empty());
        }
        // Nothing is called on the session here: the caps must change on their own while the event
        // loop runs. QTRY_VERIFY waits five seconds by default, and start-up has already used part
        // of the card's five, so a later expiry would need a longer wait.
        QTRY_VERIFY(!session->cert().caps().active());
        QCOMPARE(session->cert().caps().expired.size(), std::size_t{1});
    }

    void promptOncePerPlanAndIssueSet() {
        Folders folders;
        writeOpenWaterCard(folders);
        Session session(folders);
        QVERIFY(session.settled());
        QVERIFY(session->cert().caps().active());
        QVERIFY(!session->cert().equipmentPrompt());
        QVERIFY(session->cert().confirmPrompt());
        // This is a copy, since the optional it comes from is emptied a few lines below and its
        // keys are needed again at the end.
        const auto first = *session->cert().confirmPrompt();
        QVERIFY(keysOf(first).contains("depth"));

        // Dismissed: the same plan with the same issues does not ask again.
        session->cert().setConfirmPrompt(std::nullopt);
        // Clearing the prompt only takes the question away. The explicit check shows that the
        // session remembers having asked, apart from whether a prompt is standing.
        session->cert().checkPrompt();
        QVERIFY(!session->cert().confirmPrompt());

        // A new issue asks again, with every unconfirmed issue.
        PlanInput dry = session->tech();
        // The suit is the one field changed and the plan keeps its id, so a new prompt can only
        // come from the changed issue set.
        dry.settings.suit = ostrakel::SuitType::dry;
        session->setTech(dry);
        QVERIFY(session.settled());
        QVERIFY(session->cert().confirmPrompt());
        const auto again = keysOf(*session->cert().confirmPrompt());
        QVERIFY(again.contains("drysuit"));
        // The second prompt must contain the first one's keys as well as the new one: if the first
        // held only "depth", the second would hold at least "depth" and "drysuit".
        for (const auto& key : keysOf(first)) {
            QVERIFY(again.contains(key));
        }
    }

    void aPlanOpenedAgainIsNotAskedAgain() {
        Folders folders;
        writeOpenWaterCard(folders);
        Session session(folders);
        QVERIFY(session.settled());
        QVERIFY(session->cert().confirmPrompt());
        const PlanInput first = session->tech();
        // Answered "change the plan", then another plan and back, unchanged.
        session->cert().setConfirmPrompt(std::nullopt);
        PlanInput other = first;
        // Apart from its id this plan equals the first, so being asked about it shows that the
        // memory is kept per plan and not per issue set alone.
        other.id = ostrakel::Uuid::random();
        // The rows run in order and build on each other. A memory of just the latest plan would
        // pass row one but fail row two, where the first plan returns after the other. The
        // pointers refer to the locals above, which outlive the loop.
        const struct {
            const char* name;
            const PlanInput* plan;
            bool asked;
        } opens[] = {{"the other plan, first opened", &other, true},
                     {"the first plan again", &first, false},
                     {"the other plan again", &other, false},
                     {"the first plan once more", &first, false}};
        for (const auto& open : opens) {
            session->plans().load(*open.plan);
            QVERIFY(session.settled());
            // The equipment question goes first and is answered; then the check is due.
            if (session->cert().equipmentPrompt()) {
                session->cert().useTypicalEquipment();
                QVERIFY(session.settled());
            }
            QVERIFY2(!session->cert().equipmentPrompt(), open.name);
            session->cert().checkPrompt();
            QVERIFY2(session->cert().confirmPrompt().has_value() == open.asked, open.name);
            // Emptied after each row, so that a prompt left from one row cannot be taken for the
            // answer to the next.
            session->cert().setConfirmPrompt(std::nullopt);
        }
        // A change of the plan's issues asks again.
        PlanInput dry = session->tech();
        dry.settings.suit = ostrakel::SuitType::dry;
        session->setTech(dry);
        QVERIFY(session.settled());
        session->cert().checkPrompt();
        QVERIFY(session->cert().confirmPrompt());
    }

    void confirmingWritesThePlanAndItsSavedCopy() {
        Folders folders;
        writeOpenWaterCard(folders);
        Session session(folders);
        QVERIFY(session.settled());
        // Saving first puts a copy of the plan into saved(), which confirm() must then update
        // along with the open plan.
        session->plans().saveCurrent();
        QVERIFY(session.settled());
        // Whether a prompt still stands after the save is left open; the check raises one if it
        // does not.
        if (!session->cert().confirmPrompt()) {
            session->cert().checkPrompt();
        }
        QVERIFY(session->cert().confirmPrompt());
        auto issues = *session->cert().confirmPrompt();
        issues.push_back(issues.front()); // confirmed twice: still once, sorted
        session->cert().confirm(issues);
        QVERIFY(!session->cert().confirmPrompt());
        const auto& ack = session->tech().certAck;
        QVERIFY(ack);
        // adjacent_find sees only equal neighbours, so it proves the list free of repeats only
        // together with the sorted check.
        QVERIFY(std::is_sorted(ack->begin(), ack->end()));
        QVERIFY(std::adjacent_find(ack->begin(), ack->end()) == ack->end());
        QCOMPARE(std::set<std::string>(ack->begin(), ack->end()), keysOf(issues));
        const auto saved =
            std::find_if(session->saved().begin(), session->saved().end(),
                         [&](const PlanInput& plan) { return plan.id == session->tech().id; });
        QVERIFY(saved != session->saved().end());
        QCOMPARE(saved->certAck, ack);
        session->cert().checkPrompt();
        QVERIFY(!session->cert().confirmPrompt());
    }

    void changeGoesBackToTheInputs() {
        Folders folders;
        writeOpenWaterCard(folders);
        Session session(folders);
        QVERIFY(session.settled());
        TechPlannerView view(*session.store);
        view.resize(1200, 800);
        view.show();
        QMessageBox* box = nullptr;
        // The prompt already stands in the state before the view exists. The box is looked up by
        // object name and may appear only once events have run, hence the retry.
        QTRY_VERIFY((box = view.findChild<QMessageBox*>("cert.confirm")));
        // The request is a counter, so it is read before the click; comparing with before + 1
        // shows that one click makes exactly one request.
        const auto before = session->requests().focusInputsRequest();
        auto* change = box->findChild<QPushButton*>("cert.change");
        QVERIFY(change);
        change->click();
        QTRY_COMPARE(session->requests().focusInputsRequest(), before + 1);
        QVERIFY(!session->cert().confirmPrompt());
        // A missing list and an empty one both mean that nothing was confirmed.
        QVERIFY(!session->tech().certAck || session->tech().certAck->empty());
    }

    void equipmentQuestionGoesFirst() {
        Folders folders;
        writeOpenWaterCard(folders);
        Session session(folders);
        QVERIFY(session.settled());
        // Takes away the question about the starting plan, so that a prompt seen later belongs to
        // the new plan.
        session->cert().setConfirmPrompt(std::nullopt);
        session->plans().newTechPlan(false);
        // Read before settled(): the equipment question must stand as soon as the plan is made,
        // without waiting for its result.
        QCOMPARE(session->cert().equipmentPrompt(),
                 std::optional(ostrakel::EquipmentPrompt::Kind::oc));
        QVERIFY(session.settled());
        session->cert().checkPrompt();
        QVERIFY(!session->cert().confirmPrompt());

        session->cert().useTypicalEquipment();
        QVERIFY(!session->cert().equipmentPrompt());
        QCOMPARE(session->tech().equipmentChoice.value_or(""), std::string("typical"));
        QVERIFY(session.settled());
        // No checkPrompt() is called after the answer, so settling alone must bring up the
        // held-back certification question.
        QVERIFY(session->cert().confirmPrompt());
        // The typical equipment is named among the plan notes, after the slate line.
        QCOMPARE(session->plans().planNotes().size(), std::size_t{2});
        PlanNotesLines lines(*session.store, session->cert().techIssues());
        QCOMPARE(lines.layout()->count(), 2);
        QCOMPARE(lines.layout()->itemAt(0)->widget()->objectName(), QString("plan.notes.cert"));
        QCOMPARE(lines.layout()->itemAt(1)->widget()->objectName(), QString("plan.notes.typical"));
        PlanInput own = session->tech();
        // Own equipment removes the typical line and the empty issue list passed below removes the
        // certification line, which leaves no lines at all.
        own.equipmentChoice = std::string(PlanInput::equipmentOwn);
        session->setTech(own);
        QCOMPARE(PlanNotesLines(*session.store, {}).layout()->count(), 0);

        // Later plans take typical equipment without asking.
        session->cert().setConfirmPrompt(std::nullopt);
        session->plans().newTechPlan(false);
        QVERIFY(!session->cert().equipmentPrompt());
        QCOMPARE(session->tech().equipmentChoice.value_or(""), std::string("typical"));
    }

    void ownEquipmentOpensTheEquipmentPage() {
        // A rebreather plan goes to the equipment page; an open-circuit plan without an
        // open-circuit kit goes to the plan's cylinders.
        for (const bool ccr : {true, false}) {
            // A fresh session for each pass keeps the first pass's page request from showing up in
            // the second. No card is written, so the equipment question does not depend on one.
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            session->plans().newTechPlan(ccr);
            QVERIFY(session->cert().equipmentPrompt());
            session->cert().useOwnEquipment();
            QVERIFY(!session->cert().equipmentPrompt());
            QCOMPARE(session->tech().equipmentChoice.value_or(""), std::string("own"));
            // Exactly one of the two requests is set: with ccr true the equipment page and not the
            // cylinders, with ccr false the reverse.
            QCOMPARE(session->requests().openEquipmentRequest(), ccr);
            QCOMPARE(session->requests().openCylindersRequest(), !ccr);
        }
    }

    void switchedOffOrWithoutCards() {
        Folders folders;
        {
            // The inner block ends this session before the card is written, so the next one starts
            // on the same folder with the card in place.
            Session session(folders);
            QVERIFY(session.settled());
            QVERIFY(!session->cert().caps().active());
            QVERIFY(!session->proposal().certGasLimits(session->tech()));
            // Without a card the plan's needs are listed, but no question stands before it.
            QVERIFY(!session->cert().issues(session->tech(), &session->plans().result()).empty());
            QVERIFY(!session->cert().confirmPrompt());
            QCOMPARE(session->cert().note(), std::optional(ostrakel::I18n::text(29350)));
        }
        writeOpenWaterCard(folders);
        Session session(folders);
        QVERIFY(session.settled());
        QVERIFY(session->proposal().certGasLimits(session->tech()));
        // With no choice by the user yet, beta_off leaves the check on while off stops it, and
        // with it the issues, the gas limits and the note, even though the card is still there.
        session->cert().setServerMode(ostrakel::CertCheckSwitch::ServerMode::beta_off);
        QVERIFY(session->cert().checkOn());
        session->cert().setServerMode(ostrakel::CertCheckSwitch::ServerMode::off);
        QVERIFY(!session->cert().checkOn());
        QVERIFY(session->cert().issues(session->tech(), &session->plans().result()).empty());
        QVERIFY(!session->proposal().certGasLimits(session->tech()));
        QVERIFY(!session->cert().note());
        // The user's choice outranks the server both ways: true turns the check on against off,
        // and false below keeps it off against on.
        session->kits().setCertCheckUser(true);
        QVERIFY(session->cert().checkOn());
        session->kits().setCertCheckUser(false);
        session->cert().setServerMode(ostrakel::CertCheckSwitch::ServerMode::on);
        QVERIFY(!session->cert().checkOn());

        // The server's mode survives a restart; the diver's switch still wins.
        session.start();
        QCOMPARE(session->cert().serverMode(),
                 std::optional(ostrakel::CertCheckSwitch::ServerMode::on));
        QVERIFY(!session->cert().checkOn());
    }
};

TREVANOR_QT_MAIN(StoreCertTest)
} // namespace trevanor::tests::store_cert_test
#include "store_cert_test.moc"
