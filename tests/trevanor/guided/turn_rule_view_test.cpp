// The turn-rule step over a real cave tree: the rules, the own share and its bounds, the soft
// and retired notices, the turn preview keyed by what it reads; the team lines.
#include "guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/guided/plan_summary_text.hpp"
#include "trevanor/guided/turn_rule_view.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"

#include <QLabel>
#include <QSignalSpy>

namespace trevanor::tests::turn_rule_view_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;
using ostrakel::TurnRule;

namespace {

// Writes the rule and the share in one edit of the vizu answers. Passing std::nullopt clears a
// share left by an earlier step, so a test can tell a stored share from one the view fills in.
void setRule(Store& store, TurnRule rule, std::optional<double> share) {
    store.guided().duzedurid().edit(ProvMode::vizu, ostrakel::ProvNode::rule,
                                    [rule, share](ostrakel::TreeAnswers a) {
                                        a.gasRule = rule;
                                        a.turnFraction = share;
                                        return a;
                                    });
}

// False both for a missing widget and for a hidden one. isVisibleTo asks whether the widget would
// be visible if root were shown, so this works on views the tests never show. Only the first
// widget found under the name is looked at.
bool shown(QWidget& root, const char* name) {
    auto* w = root.findChild<QWidget*>(name);
    return w && w->isVisibleTo(&root);
}

} // namespace

// Qt Test runs each private slot as a separate test. The slots that need a store build their own
// Folders and Session, and the view on top of them, so answers written in one slot don't carry
// over to the next through these objects.
class TurnRuleViewTest : public QObject {
    Q_OBJECT

private slots:
    // One view stays alive while the answers change beneath it. No events are processed between a
    // write and its check, so the view has to follow the store within the write itself.
    void rulesShareAndNotices() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        RuleNode view(*session.store, ProvMode::vizu);
        // Reads the tree afresh on each call, so a check sees the answers after the last click and
        // not a copy taken earlier.
        const auto answers = [&] { return model.tree(ProvMode::vizu).answers; };

        // With no share stored, choosing custom writes 0.25. In the second round 0.2 is already
        // stored beside the quarter rule, and the same click keeps it: the default only fills an
        // empty share.
        setRule(*session.store, TurnRule::thirds, std::nullopt);
        QTest::mouseClick(view.findChild<QPushButton*>("plan.rule.custom"), Qt::LeftButton);
        QCOMPARE(answers().turnFraction, std::optional(0.25));
        QVERIFY(view.findChild<QLabel*>("plan.rule.share")->text().contains("25 %"));
        setRule(*session.store, TurnRule::quarter, 0.2);
        QTest::mouseClick(view.findChild<QPushButton*>("plan.rule.custom"), Qt::LeftButton);
        QCOMPARE(answers().turnFraction, std::optional(0.2));

        // Custom set from outside with no share is shown as a third, unlike the 0.25 a click
        // writes. A third is also the top of the range for the buttons, so plus is disabled.
        setRule(*session.store, TurnRule::custom, std::nullopt);
        QVERIFY(view.findChild<QLabel*>("plan.rule.share")->text().contains("33 %"));
        QVERIFY(!shown(view, "turn-rule-soft"));
        QVERIFY(!view.findChild<QPushButton*>("plan.rule.share+")->isEnabled());

        // The buttons move the share by 0.01: from 0.11 minus gives 0.1, the lower bound, where
        // minus is disabled, and plus leads back to 0.11.
        setRule(*session.store, TurnRule::custom, 0.11);
        QTest::mouseClick(view.findChild<QPushButton*>("plan.rule.share-"), Qt::LeftButton);
        QCOMPARE(answers().turnFraction, std::optional(0.1));
        QVERIFY(!view.findChild<QPushButton*>("plan.rule.share-")->isEnabled());
        QTest::mouseClick(view.findChild<QPushButton*>("plan.rule.share+"), Qt::LeftButton);
        QCOMPARE(answers().turnFraction, std::optional(0.11));

        struct Case {
            const char* name;
            std::optional<double> share;
            bool soft;
        };
        // The soft notice starts above a third, not at it, which is why the first row uses 1.0 /
        // 3.0 and not a rounded 0.33. The 0.34 row is written through the store, since plus is
        // already disabled at a third.
        for (const Case& c : {Case{"a third", 1.0 / 3.0, false}, Case{"0.34", 0.34, true},
                              Case{"0.1", 0.1, false}}) {
            setRule(*session.store, TurnRule::custom, c.share);
            QVERIFY2(shown(view, "turn-rule-soft") == c.soft, c.name);
        }

        // halfPlus15 matches none of the five buttons, so none may look chosen while the notice is
        // up. Picking fifth replaces the rule and takes the notice away.
        setRule(*session.store, TurnRule::halfPlus15, std::nullopt);
        QVERIFY(shown(view, "turn-rule-retired"));
        for (const char* rule : {"thirds", "quarter", "fifth", "sixth", "custom"}) {
            QVERIFY(!view.findChild<QPushButton*>(QString("plan.rule.") + rule)->isChecked());
        }
        QTest::mouseClick(view.findChild<QPushButton*>("plan.rule.fifth"), Qt::LeftButton);
        QVERIFY(answers().gasRule == TurnRule::fifth);
        QVERIFY(!shown(view, "turn-rule-retired"));
    }

    // The rule is set before the view is built, so the first run is made for thirds. Later steps
    // build on that result: the same rule again, one new rule, then two quick changes.
    void previewFollowsItsKeyAndDimsOlderPressures() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        setRule(*session.store, TurnRule::thirds, std::nullopt);
        RuleNode view(*session.store, ProvMode::vizu);
        QSignalSpy arrived(&view.preview(), &GuidedPreview::arrived);
        // Checked before the event loop runs: building the view is enough to make it busy. The spy
        // is attached first so that the arrival awaited next is recorded.
        QVERIFY(shown(view, "plan.preview.busy"));
        QVERIFY(arrived.wait(workBoundMs));
        QVERIFY(!view.preview().stale());
        QVERIFY(!shown(view, "plan.preview.busy"));
        // Later counts are compared with this base, so the test doesn't depend on how many runs
        // building the view took.
        const int runs = view.preview().runs();
        // Writing the rule in force again changes nothing a run reads: nothing starts.
        QTest::mouseClick(view.findChild<QPushButton*>("plan.rule.thirds"), Qt::LeftButton);
        QCOMPARE(view.preview().runs(), runs);
        const auto line = [&view] { return view.findChild<QLabel*>("plan.rule.preview")->text(); };
        QVERIFY2(line().contains("Thirds"), qPrintable(line()));
        QTest::mouseClick(view.findChild<QPushButton*>("plan.rule.quarter"), Qt::LeftButton);
        QCOMPARE(view.preview().runs(), runs + 1);
        QVERIFY(view.preview().stale());
        QVERIFY(shown(view, "plan.preview.busy"));
        // Until the new run is in, the older turn keeps the rule it was computed with.
        QVERIFY2(line().contains("Thirds") && !line().contains("Quarters"), qPrintable(line()));
        QCOMPARE(view.preview().shownRule(), std::optional(TurnRule::thirds));
        // Quick changes within the pause start one computation, not one per change.
        QTest::mouseClick(view.findChild<QPushButton*>("plan.rule.fifth"), Qt::LeftButton);
        QTest::mouseClick(view.findChild<QPushButton*>("plan.rule.sixth"), Qt::LeftButton);
        // Drops the arrival recorded for thirds, otherwise the count below would include it. The
        // wait ends at the first new arrival, so a result delivered for quarter or fifth would
        // show up as the wrong rule in the last check.
        arrived.clear();
        QVERIFY(arrived.wait(workBoundMs));
        QCOMPARE(arrived.count(), 1);
        QVERIFY(!view.preview().stale());
        QCOMPARE(view.preview().shownRule(), std::optional(TurnRule::sixth));
    }

    // The expected line is computed from the same tree and context the view works on, so no
    // pressures are written into the test. Each row has its own session and sets the language
    // before any text is made.
    void previewNamesTheResultsTurnAndItsRule() {
        struct Case {
            const char* language;
            TurnRule rule;
            std::optional<double> share;
            const char* ruleWords;
        };
        const Case cases[] = {{"en", TurnRule::thirds, std::nullopt, "Turn rule: Thirds"},
                              {"en", TurnRule::quarter, std::nullopt, "Turn rule: Quarters"},
                              {"ru", TurnRule::thirds, std::nullopt, "Правило разворота: Трети"},
                              {"en", TurnRule::custom, 0.2, "Turn rule: Custom"}};
        // Counts the rows whose turn is set by rock bottom. The check after the loop needs at
        // least one, since otherwise the rock-bottom wording could go untested while every row
        // passed.
        int rockBottoms = 0;
        for (const auto& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(c.language);
            Folders folders;
            Session session(folders);
            setRule(*session.store, c.rule, c.share);
            RuleNode view(*session.store, ProvMode::vizu);
            QSignalSpy arrived(&view.preview(), &GuidedPreview::arrived);
            QVERIFY(arrived.wait(workBoundMs));
            QVERIFY(!view.preview().stale());
            auto& model = session->guided().duzedurid();
            const auto run =
                ostrakel::DuzeduridMapper::run(model.tree(ProvMode::vizu), model.context());
            const auto lines = PlanSummaryText::caveTurnLines(run);
            // Must come before lines.front(), which is undefined on an empty vector; a failed
            // QVERIFY2 leaves the test function here.
            QVERIFY2(!lines.empty(), c.ruleWords);
            const auto shownText = view.findChild<QLabel*>("plan.rule.preview")->text();
            // The result's own turn line, the same figure, and the rule that set it.
            QVERIFY2(shownText.startsWith(QString::fromStdString(lines.front())),
                     qPrintable(shownText + " / " + QString::fromStdString(lines.front())));
            QVERIFY2(shownText.contains(QString::fromUtf8(c.ruleWords)), qPrintable(shownText));
            QVERIFY2(shownText.contains(
                         QString::fromStdString(ostrakel::VizuFormat::ruleName(*run.input.vizu))),
                     qPrintable(shownText));
            // A turn set by rock bottom is not read as the rule's figure.
            const bool rockBottom = run.vizu && !run.vizu->error && run.vizu->turn &&
                                    run.vizu->turn->limit == ostrakel::Vizu::TurnLimit::rockBottom;
            rockBottoms += rockBottom ? 1 : 0;
            // Compares two booleans, so it works both ways: the text has to be there when rock
            // bottom set the turn and absent when the rule did.
            QVERIFY2(shownText.contains(QString::fromStdString(ostrakel::I18n::text(26202))) ==
                         rockBottom,
                     qPrintable(shownText));
        }
        QVERIFY(rockBottoms > 0);
    }

    void previewGivesThePlansTurnOnceItsCylindersAreChosen() {
        // 30 m for 50 min in a cave: the step read "Turn: Back gas 154 bar", made before the
        // cylinders step with the set the planner proposes, and the result of the set taken
        // ("More gas") "Turn: Back gas 155 bar".
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        model.edit(ProvMode::vizu, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 30;
            a.time = 50;
            return a;
        });
        setRule(*session.store, TurnRule::thirds, std::nullopt);
        // Gives an empty string when the run has no turn line. The first check below rules that
        // out for the proposed turn, because any text starts with an empty string.
        const auto turnOf = [&model] {
            const auto lines = PlanSummaryText::caveTurnLines(
                ostrakel::DuzeduridMapper::run(model.tree(ProvMode::vizu), model.context()));
            return lines.empty() ? QString() : QString::fromStdString(lines.front());
        };
        const QString proposedTurn = turnOf();
        const QString proposedWords = QString::fromStdString(ostrakel::I18n::text(30890));
        RuleNode view(*session.store, ProvMode::vizu);
        const auto line = [&view] { return view.findChild<QLabel*>("plan.rule.preview")->text(); };
        QTRY_VERIFY_WITH_TIMEOUT(!view.preview().stale() && view.preview().shownRun(), workBoundMs);
        QVERIFY2(!proposedTurn.isEmpty() && line().startsWith(proposedTurn) &&
                     line().endsWith(proposedWords),
                 qPrintable(line()));
        // Both model changes are made while the view is hidden, so it has to catch up when shown
        // again. The preview must already be stale once show returns: the wait below tests its
        // condition at once and would otherwise pass with the old line.
        view.hide();
        model.selectBranch(ProvMode::vizu, ostrakel::GasBranch::calc);
        model.setCalcPick(ProvMode::vizu, ostrakel::CalcPick::reserve);
        const QString plannedTurn = turnOf();
        // If both sets turned at the same pressure, the old line would also start with the planned
        // turn and the next check would prove little about the figure.
        QVERIFY2(plannedTurn != proposedTurn, "the set taken turns where the proposed one does");
        view.show();
        QTRY_VERIFY_WITH_TIMEOUT(!view.preview().stale(), workBoundMs);
        QVERIFY2(line().startsWith(plannedTurn) && !line().contains(proposedWords),
                 qPrintable(line() + " / " + plannedTurn));
    }

    // The same two members are drawn with and without the vizu flag, which changes the words of
    // the note and of the bars. Widget names count from 0, so "name.1" is the member with the
    // empty name, shown as a dash.
    void teamLines() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        const std::vector<ostrakel::MemberLine> lines{{"Ann", 18, 120.0, false, true},
                                                      {"", 22, 140.0, true, false}};
        for (const bool vizu : {true, false}) {
            TeamLines view(lines, vizu);
            QCOMPARE(view.findChild<QLabel*>("plan.team.name.1")->text(), QString("\u2014"));
            const auto note = view.findChild<QLabel*>("plan.team.first")->text();
            QCOMPARE(note,
                     vizu ? QString("the team turns on this diver") : QString("smallest reserve"));
            const auto bar = view.findChild<QLabel*>("plan.team.bar.1")->text();
            QVERIFY2(vizu ? bar.startsWith("\u21ba") : bar.startsWith("reserve"), qPrintable(bar));
            // Two members but a single note: it marks one diver and is not repeated on each line.
            QCOMPARE(view.findChildren<QLabel*>("plan.team.first").size(), 1);
        }
    }
};

TREVANOR_QT_MAIN(TurnRuleViewTest)
} // namespace trevanor::tests::turn_rule_view_test
#include "turn_rule_view_test.moc"
