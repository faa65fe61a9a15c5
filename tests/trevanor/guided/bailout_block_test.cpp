// The bailout block over a computed rebreather plan: the decision time as typed, the way rows,
// and a change of either marking every number stale until the run for it is back.
#include "guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/bailout_block.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/model/plan_formatter.hpp"

#include <QLabel>
#include <QSignalSpy>

#include <algorithm>

namespace trevanor::tests::bailout_block_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;

namespace {

// Checks the bailout block against plans that the store's model really computes. ccrRun writes the
// gases and answers into the model, computes the plan and waits for the asynchronous run. A slot
// then gives that run and the model's tree to the block through show() and reads its labels and
// fields by object name. Input in the block goes back into the model's bailout choices; the block
// is stale from then until its recomputed signal. Sessions are made anew for each slot or case, so
// no choice carries over.
std::optional<ostrakel::DuzeduridRun>
ccrRun(Store& store,
       std::vector<ostrakel::ManualGas> gases = {ostrakel::ManualGas{"Tx 21/35", {}, 11.1, 1, 200},
                                                 ostrakel::ManualGas{"EAN50", 21.0, 7.0, 1, 200}},
       std::string diluent = "Tx 21/35", std::optional<double> depthM = std::nullopt) {
    auto& model = store.guided().duzedurid();
    model.selectBranch(ProvMode::ccrTech, ostrakel::GasBranch::manual);
    model.setManual(ProvMode::ccrTech, std::move(gases));
    // Without a depth the model's own answer stays. edit() hands over a copy of the answers and
    // takes back the changed one, so the function must return it.
    if (depthM) {
        model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dt, [&](ostrakel::TreeAnswers a) {
            a.depth = *depthM;
            return a;
        });
    }
    // The diluent is named by the label of one of the gases, so a caller that passes other gases
    // has to pass a matching diluent as well, as the lean cases do with Tx 18/45.
    model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dil, [&](ostrakel::TreeAnswers a) {
        a.diluent = diluent;
        a.setpointLow = 0.7;
        a.setpointHigh = 1.3;
        a.spDescentDepth = 10;
        a.spAscentDepth = 6;
        a.diluentVolumeL = 3;
        a.o2VolumeL = 3;
        a.o2Bar = 200;
        return a;
    });
    model.computePlan(ProvMode::ccrTech, true, false);
    std::optional<ostrakel::DuzeduridRun> out;
    bool done = false;
    // The callback writes to locals of this function, so the function has to wait for it before
    // returning. The separate flag is needed because the run may come back empty, and that is an
    // answer too.
    model.runAsync(ProvMode::ccrTech, [&](std::optional<ostrakel::DuzeduridRun> run) {
        out = std::move(run);
        done = true;
    });
    waitUntil([&] { return done; });
    return out;
}

} // namespace

class BailoutBlockTest : public QObject {
    Q_OBJECT

private slots:
    void decisionTimeAcceptsHalfMinutesWithinRange() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        const auto run = ccrRun(*session.store);
        // Both must hold before the run is used: there has to be a run, and its summary has to
        // carry a bailout for the block to show.
        QVERIFY(run && run->summary.bailout);
        auto& model = session->guided().duzedurid();
        BailoutBlock block(session->guided(), ProvMode::ccrTech);
        block.show(*run, model.tree(ProvMode::ccrTech));
        auto* field = named<QLineEdit>(block, "plan.boDelay");
        QCOMPARE(field->text(), q(ostrakel::I18n::decimal(run->input.settings.bailoutDelayMinutes,
                                                          ostrakel::Digits{1})));
        struct Case {
            const char* typed;
            std::optional<double> stored; ///< none: refused, the delay stays
            bool red;
        };
        // Comma and point both count as the decimal mark, and spaces around the number are
        // dropped. The range includes its ends, 0 and 30, so 30.5 is refused although it is a half
        // minute, and 2.25 because it is not one. An empty field is refused too, but without being
        // marked red.
        const Case cases[] = {
            {"2,5", 2.5, false}, {" 2.5 ", 2.5, false}, {"0", 0.0, false},
            {"30", 30.0, false}, {"30.5", {}, true},    {"-1", {}, true},
            {"2.25", {}, true},  {"abc", {}, true},     {"", {}, false},
        };
        for (const auto& c : cases) {
            // No case types 7, so a refused entry is known by the 7 still standing, and an
            // accepted one by its own value. Setting it each time also keeps a case from passing
            // on the value of the one before.
            model.setBailoutDelay(ProvMode::ccrTech, 7);
            typeAndReturn(field, c.typed);
            QVERIFY2(block.delayBad() == c.red, c.typed);
            const auto delay = *model.bailoutChoices().at(ProvMode::ccrTech).delay;
            QVERIFY2(delay == (c.stored ? *c.stored : 7.0), c.typed);
            if (c.stored) {
                // An accepted entry is written back in the language's form with one decimal: in
                // English 0 becomes 0.0 and 2,5 becomes 2.5.
                QCOMPARE(field->text(), q(ostrakel::I18n::decimal(*c.stored, ostrakel::Digits{1})));
            } else {
                // A refused entry stays as it was typed, so the user can correct it instead of
                // starting again.
                QCOMPARE(field->text(), QString(c.typed));
            }
        }
    }

    void aFailedBailoutShowsItsReasonAndNoFigures() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        // One cylinder of the diluent's lean mix and the last stop at 6 m: the ascent on it
        // cannot end, and the block says why without a runtime for a plan that has none.
        const auto run = ccrRun(*session.store, {ostrakel::ManualGas{"Tx 18/45", {}, 11.1, 1, 200}},
                                "Tx 18/45", 50.0);
        // The run itself succeeds and only its bailout carries an error, so the block has a plan
        // to show and a reason to put beside it.
        QVERIFY(run && run->summary.bailout && run->summary.bailout->error);
        BailoutBlock block(session->guided(), ProvMode::ccrTech);
        block.show(*run, session->guided().duzedurid().tree(ProvMode::ccrTech));
        auto* error = named<QLabel>(block, "plan.bailoutError");
        QVERIFY(error->isVisibleTo(&block));
        // The reason writes the mix as Tx18/45, without the space of the label entered, so it has
        // to be looked for in that form.
        QVERIFY2(error->text().contains("last stop at 6 m on Tx18/45"), qPrintable(error->text()));
        QVERIFY2(error->text().contains("at 3 m"), qPrintable(error->text()));
        QCOMPARE(named<QLabel>(block, "plan.bailoutAscent")->text(), QString());
    }

    void theHeadNamesTheBailoutPointTheSentenceNames() {
        // A bailout that failed headed "minute 25", the bottom time, under a sentence that bails
        // out at the turn after 13 min.
        struct Case {
            const char* name;
            std::optional<ostrakel::BailoutWay> way;
            bool lean; ///< one cylinder of the diluent's lean mix: the ascent fails
            bool turn; ///< the sentence names the turn point
        };
        // With no way chosen the block must behave as if the turn had been chosen. The lean cases
        // make the bailout fail, because the head has to name the right moment even when there are
        // no steps to take it from.
        const Case cases[] = {
            {"turn, failed", std::nullopt, true, true},
            {"turn", std::nullopt, false, true},
            {"turn chosen", ostrakel::BailoutWay::turn, false, true},
            {"automatic", ostrakel::BailoutWay::automatic, false, false},
            {"retrace, failed", ostrakel::BailoutWay::retrace, true, false},
        };
        for (const char* language : {"en", "ru"}) {
            for (const auto& c : cases) {
                LocaleGuard locale;
                ostrakel::I18n::setLanguage(language);
                Folders folders;
                Session session(folders);
                auto& model = session->guided().duzedurid();
                // The bottom time is set before ccrRun, which edits other answers and leaves this
                // one alone. At 25 it differs from the moment of the turn, so a head that took the
                // bottom time would be noticed.
                model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
                    a.time = 25;
                    return a;
                });
                if (c.way) {
                    model.setBailoutWay(ProvMode::ccrTech, *c.way);
                }
                const auto run = c.lean
                                     ? ccrRun(*session.store,
                                              {ostrakel::ManualGas{"Tx 18/45", {}, 11.1, 1, 200}},
                                              "Tx 18/45", 50.0)
                                     : ccrRun(*session.store);
                const QString what = QString("%1 %2").arg(language, c.name);
                QVERIFY2(run && run->summary.bailout, qPrintable(what));
                // Makes sure the case fails or plans as its row says; otherwise the checks below
                // could pass without covering the failed bailout.
                QVERIFY2(bool(run->bailout->error) == c.lean, qPrintable(what));
                BailoutBlock block(session->guided(), ProvMode::ccrTech);
                block.show(*run, model.tree(ProvMode::ccrTech));
                // The expected point is worked out from the run's input and not from its steps, so
                // it exists for a failed bailout as well. The head, the sentence and the steps are
                // all held against this one value.
                const auto point = ostrakel::bailoutPoint(run->input);
                QVERIFY2(point, qPrintable(what));
                const QString head = named<QLabel>(block, "plan.bailoutHead")->text();
                QCOMPARE(head,
                         q(ostrakel::PT::bailoutHead(ostrakel::NodeValue::depth(point->depthM),
                                                     ostrakel::I18n::number(point->runtimeMin))));
                const QString sentence = named<QLabel>(block, "plan.bailoutScenario")->text();
                if (c.turn) {
                    // The sentence writes the moment as a clock time while the head gives it as a
                    // number, so the same runtime is formatted in two ways before it is looked
                    // for.
                    QVERIFY2(
                        sentence.contains(q(ostrakel::PlanFormatter::clock(point->runtimeMin))),
                        qPrintable(what + ": " + head + " / " + sentence));
                }
                // A bailout that plans leaves the loop at that very moment.
                if (!c.lean) {
                    const auto& steps = run->bailout->steps;
                    // Looks for the first gas switch to a step that is no longer on the loop.
                    // Switches made on the loop before it do not count as leaving it.
                    const auto off = std::find_if(steps.begin(), steps.end(), [](const auto& st) {
                        return st.kind == ostrakel::StepKind::gasSwitch && !st.isLoop;
                    });
                    QVERIFY2(off != steps.end(), qPrintable(what));
                    QCOMPARE(off->runtimeMin, point->runtimeMin);
                    QCOMPARE(off->startDepth, point->depthM);
                }
            }
        }
    }

    void aChangedChoiceDimsTheBlockUntilItsRunIsBack() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        const auto run = ccrRun(*session.store);
        QVERIFY(run && run->summary.bailout);
        auto& model = session->guided().duzedurid();
        BailoutBlock block(session->guided(), ProvMode::ccrTech);
        block.show(*run, model.tree(ProvMode::ccrTech));
        QVERIFY(!block.stale());
        QVERIFY(named<QLabel>(block, "plan.bailoutHead")->text().contains("Bailout"));
        QVERIFY(!named<QLabel>(block, "plan.bailoutScenario")->text().isEmpty());
        QVERIFY(block.findChild<QLabel*>("plan.bailoutGas.head"));
        // Created after show() and before the first click, so it counts just the runs that the
        // test's own changes bring about.
        QSignalSpy recomputed(&block, &BailoutBlock::recomputed);
        auto* retrace = named<QPushButton>(block, "plan.boWay.retrace");
        QTest::mouseClick(retrace, Qt::LeftButton);
        // Checked before the test waits for anything: the old figures must be marked as soon as
        // the choice changes, not when the new run arrives.
        QVERIFY(block.stale());
        QVERIFY(named<QLabel>(block, "plan.bailoutStale")->isVisibleTo(&block));
        QVERIFY(retrace->isChecked());
        QVERIFY(!named<QPushButton>(block, "plan.boWay.auto")->isChecked());
        // The waiting check keeps the event loop going, without which the run's result could not
        // be delivered. Exactly one signal may follow one change.
        QTRY_VERIFY(recomputed.count() == 1);
        QVERIFY(!block.stale());
        QVERIFY(retrace->isChecked());
        // The decision time stays when the way changes, and the other way round.
        typeAndReturn(named<QLineEdit>(block, "plan.boDelay"), "3");
        QVERIFY(block.stale());
        // The way and the delay are kept in one choice per mode, so writing one must carry the
        // other along: after both changes it holds retrace and 3 minutes.
        const auto choice = model.bailoutChoices().at(ProvMode::ccrTech);
        QVERIFY(choice.way == ostrakel::BailoutWay::retrace && choice.delay == 3.0);
        QTRY_VERIFY(recomputed.count() == 2);
        // The typed 3 reads 3.0 after the run is back, so showing the new result must keep the
        // user's value and not return the field to an earlier one.
        QCOMPARE(named<QLineEdit>(block, "plan.boDelay")->text(), QString("3.0"));
    }
};

TREVANOR_QT_MAIN(BailoutBlockTest)
} // namespace trevanor::tests::bailout_block_test
#include "bailout_block_test.moc"
