// The gas step's fork over a real guided model: the hand entry by default, the proposals, the
// last plan's cylinders and the way back, each branch keeping what it remembered.
#include "tests/trevanor/guided/editors/editor_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/calc_cards_view.hpp"
#include "trevanor/guided/last_plan_view.hpp"
#include "trevanor/guided/manual_gas_view.hpp"
#include "trevanor/guided/opt_number_field.hpp"
#include "trevanor/guided/plan_summary_text.hpp"

#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/plan_summary.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <cmath>
#include <functional>

namespace trevanor::tests::gas_fork_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::GasBranch;
using ostrakel::ManualGas;
using ostrakel::ProvMode;
using ostrakel::ProvNode;

namespace {

// findChildren returns hidden views as well as shown ones, so a view that exists but is hidden on
// another branch must not count. isVisibleTo asks whether the view would show if the editor did,
// so the answer does not depend on the state of the window itself.
template <class View> bool hosts(QWidget& editor) {
    for (auto* view : editor.findChildren<View*>()) {
        if (view->isVisibleTo(&editor)) {
            return true;
        }
    }
    return false;
}

// Reads the hand rows of ocTech from the model, whichever branch is in force, so a check after a
// click sees what was stored and not what a widget shows. A list that was never set comes back
// empty, so a caller that cannot be sure of a row must check for that before front().
std::vector<ManualGas> rows(EditorBench& bench) {
    return bench.answers(ProvMode::ocTech)
        .memory(GasBranch::manual)
        .manual.value_or(std::vector<ManualGas>{});
}

} // namespace

// Each slot builds its own bench, so the model, the language and the units start afresh and the
// slots do not depend on their order. The checks run both ways: a change made through the model is
// read from the widgets, and a click on a widget is read back from the model's answers.
class GasForkTest : public QObject {
    Q_OBJECT

private slots:
    // Two editors are opened over one bench. The first sees the mode before anything is saved, the
    // second after a plan was saved and a new one begun. The first stays alive to the end, so
    // later lookups must go through the second.
    void handEntryByDefaultAndTheLastPlanButtonOnlyWithOne() {
        EditorBench bench;
        auto editor = bench.open(ProvMode::ocTech, ProvNode::gas);
        QVERIFY(hosts<ManualGasView>(*editor));
        QVERIFY(visibleIn(*editor, "plan.branch.calc"));
        QVERIFY(visibleIn(*editor, "plan.branch.manual"));
        QVERIFY(named<QPushButton>(*editor, "plan.branch.manual")->isChecked());
        QVERIFY(!named<QPushButton>(*editor, "plan.branch.calc")->isChecked());
        QVERIFY(!visibleIn(*editor, "plan.branchChip"));
        QVERIFY(!visibleIn(*editor, "plan.fillLast"));

        // A saved plan of the mode offers its cylinders; taking them stays in the hand entry.
        bench.vm().setManual(ProvMode::ocTech, {ManualGas{"EAN32", {}, 15.0, 1, 232},
                                                ManualGas{"EAN50", 21.0, 7.0, 1, 200, "deco"}});
        // The order counts: the rows above are worked out, the result is saved, and only then does
        // a new plan start. Without the save there would be nothing for the button to offer, as
        // the first editor showed.
        bench.vm().computePlan(ProvMode::ocTech, true, false);
        bench.vm().savePlan(ProvMode::ocTech, "Reef wall");
        bench.vm().newPlan(ProvMode::ocTech);
        auto fresh = bench.open(ProvMode::ocTech, ProvNode::gas);
        QVERIFY(visibleIn(*fresh, "plan.fillLast"));
        QTest::mouseClick(named<QPushButton>(*fresh, "plan.fillLast"), Qt::LeftButton);
        QVERIFY(hosts<ManualGasView>(*fresh));
        QCOMPARE(bench.answers(ProvMode::ocTech).branch, std::optional(GasBranch::manual));
        // The click must have stored the rows in the hand memory. The first saved row was EAN32,
        // so the same gas at the front shows that the cylinders came over in their order.
        const auto filled = rows(bench);
        QVERIFY(!filled.empty());
        QCOMPARE(filled.front().gas, std::string("EAN32"));

        // Cylinders typed by hand since are replaced only after the diver says so.
        bench.vm().setManual(ProvMode::ocTech, {ManualGas{"Air", {}, 12.0, 2, 200}});
        // Presses the fill button and answers the question it raises. This works only while the
        // question is opened without blocking: mouseClick has to return with the box still on
        // screen for the search below to find it among the editor's children.
        const auto answer = [&](bool replace) {
            QTest::mouseClick(named<QPushButton>(*fresh, "plan.fillLast"), Qt::LeftButton);
            QMessageBox* ask = nullptr;
            // An answered question is deleted later: the open one is the visible one.
            for (auto* box : fresh->findChildren<QMessageBox*>("plan.fillLastAsk")) {
                ask = box->isVisible() ? box : ask;
            }
            // On failure QVERIFY returns from the lambda alone. A missing question is recorded,
            // the null box is not touched, and the slot goes on to its own comparison.
            QVERIFY(ask);
            for (auto* button : ask->buttons()) {
                // The role test is compared with the wanted answer, so one condition serves both.
                // With replace true the accepting button matches; with replace false that button
                // gives true against false and is passed over, and the first button of another
                // role is pressed.
                if ((ask->buttonRole(button) == QMessageBox::AcceptRole) == replace) {
                    button->click();
                    break;
                }
            }
        };
        // Refusing comes first, while the typed Air row is still there to be lost. Accepting first
        // would put EAN32 in its place, and a refusal after that would prove nothing about typed
        // rows.
        answer(false);
        QCOMPARE(rows(bench).front().gas, std::string("Air"));
        answer(true);
        QCOMPARE(rows(bench).front().gas, std::string("EAN32"));
    }

    // Follows one large cylinder from a saved plan into the hand rows. A single row cannot hold
    // it, so the fill has to split it into several equal cylinders whose volume the field accepts.
    void theLastPlansSetComesBackAsItsCylindersWithNoRedField() {
        EditorBench bench;
        // The set proposed for 60 m and 25 min is one cylinder of the whole set in the plan.
        bench.vm().edit(ProvMode::ocTech, ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 60;
            a.time = 25;
            return a;
        });
        bench.vm().selectBranch(ProvMode::ocTech, GasBranch::calc);
        bench.vm().computePlan(ProvMode::ocTech, true, false);
        const auto saved = bench.vm().savePlan(ProvMode::ocTech, "Deep wall");
        // find_if gives end() when the plan has no bottom cylinder, so the check against end() has
        // to come before the volume is read.
        const auto bottom = std::find_if(
            saved.cylinders.begin(), saved.cylinders.end(),
            [](const ostrakel::Cylinder& c) { return c.role == ostrakel::GasRole::bottom; });
        QVERIFY(bottom != saved.cylinders.end());
        // Guards the premise of the case. If the proposed set ever fitted under the limit of one
        // row, no split would be needed and the count of two or more below would no longer follow.
        QVERIFY(bottom->volumeL > ManualGas::maxVolumeL);
        bench.vm().newPlan(ProvMode::ocTech);

        auto editor = bench.open(ProvMode::ocTech, ProvNode::gas);
        QTest::mouseClick(named<QPushButton>(*editor, "plan.fillLast"), Qt::LeftButton);
        const auto filled = rows(bench);
        QVERIFY(!filled.empty());
        QVERIFY(filled.front().count >= 2);
        // Volume times count must give back the saved total: two cylinders of 24 L, for example,
        // would stand for a set of 48 L. The small tolerance allows for rounding in the division.
        QVERIFY(std::abs(*filled.front().volumeL * static_cast<double>(filled.front().count) -
                         bottom->volumeL) < 1e-6);
        auto* volume = named<QLineEdit>(*editor, "plan.manual.vol.0");
        // The expected text goes through the same number formatting as the language in use, so the
        // comparison does not depend on a decimal sign. The retry leaves the event loop time to
        // fill the field after the click.
        QTRY_COMPARE(volume->text(), trevanor::q(ostrakel::I18n::number(*filled.front().volumeL)));
        // The object name belongs to the inner line edit, while the red state is kept by the field
        // around it, which is its direct parent. A widget put between the two would make the cast
        // null, hence the check before bad().
        auto* field = qobject_cast<OptNumberField*>(volume->parentWidget());
        QVERIFY(field);
        QVERIFY(!field->bad());
    }

    // Holds two judgements together: the red state of the field and the mapper's list of
    // unreadable answers. At 33.3 L in metric both must object; at 30 L neither may. The imperial
    // rows show that the accepted range is not quite the same there at its lower end: 0.5 L still
    // passes.
    void aVolumeShownRedStopsThePlanAndOnlySuchAVolume() {
        const struct {
            ostrakel::UnitSystem units;
            double litres;
            bool red;
        } cases[] = {
            {ostrakel::UnitSystem::metric, 33.3, true},
            {ostrakel::UnitSystem::metric, 30, false},
            {ostrakel::UnitSystem::metric, 0.4, true},
            {ostrakel::UnitSystem::imperial, 30, false},
            {ostrakel::UnitSystem::imperial, 31, true},
            {ostrakel::UnitSystem::imperial, 0.5, false},
        };
        for (const auto& c : cases) {
            // Kept in a local because the checks below use a raw pointer into it. It tells the
            // failing row of the table, such as 33.3 L metric, which the check itself would not
            // show.
            const QByteArray name =
                QByteArray::number(c.litres) +
                (c.units == ostrakel::UnitSystem::metric ? " L metric" : " L imperial");
            EditorBench bench("en", c.units);
            bench.vm().setManual(ProvMode::ocTech, {ManualGas{"Tx 18/45", {}, c.litres, 1, {}}});
            auto editor = bench.open(ProvMode::ocTech, ProvNode::gas);
            auto* volume = named<QLineEdit>(*editor, "plan.manual.vol.0");
            auto* field = qobject_cast<OptNumberField*>(volume->parentWidget());
            QVERIFY2(field, name.constData());
            QVERIFY2(field->bad() == c.red, name.constData());
            const auto unreadable =
                ostrakel::DuzeduridMapper::unreadableAnswers(bench.vm().tree(ProvMode::ocTech));
            // Checks both directions, an empty list for an accepted volume and a filled one for a
            // red volume. The second also makes front() valid in the branch below.
            QVERIFY2(unreadable.empty() == !c.red, name.constData());
            if (c.red) {
                // The message names the figure the field shows.
                QCOMPARE(QString::fromStdString(unreadable.front()),
                         "UnreadableCylinder(" + volume->text() + ")");
            }
        }
    }

    // For each case a good bottom row stands at index 0 and a copy with one altered value at index
    // 1. The altered field must be red, its twin in row 0 must not, the mapper must name the
    // figure shown, and the computed plan must come back without figures.
    void everyCylinderFieldShownRedStopsThePlan() {
        // A carried fill, mix or switch depth showed red and the plan was worked out anyway.
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            ProvMode mode;
            const char* field; ///< the row's field, without its row number
            const char* code;  ///< the refusal's name; its figure is the field's text
            // Applied to a copy of the good bottom row, so a case alters only what it is about and
            // nothing else in the row can cause the refusal.
            std::function<void(ManualGas&)> set;
        };
        // The copied row starts as a bottom cylinder with no switch depth, so the role is set
        // together with the depth. The inner lambda holds the depth by value, as it is called
        // after this function has returned.
        const auto deco = [](double metres) {
            return [metres](ManualGas& r) {
                r.role = std::string(ManualGas::roleDeco);
                r.switchDepth = metres;
            };
        };
        // Stored values are in bar, metres and litres whatever the units shown. The imperial cases
        // therefore reuse the metric figures: 350 bar appears as 5076 psi and 230 m as 755 ft, and
        // the refusal has to carry the converted figure.
        const std::vector<Case> cases{
            {"fill 350 bar", ostrakel::UnitSystem::metric, ProvMode::ocTech, "bar",
             "UnreadableFill", [](ManualGas& r) { r.startBar = 350; }},
            {"fill 5076 psi", ostrakel::UnitSystem::imperial, ProvMode::vizu, "bar",
             "UnreadableFill", [](ManualGas& r) { r.startBar = 350; }},
            {"oxygen 4 %", ostrakel::UnitSystem::metric, ProvMode::ccrTech, "o2", "UnreadableO2",
             [](ManualGas& r) { r.gas = "Tx 4/60"; }},
            {"helium 97 %", ostrakel::UnitSystem::metric, ProvMode::ocTech, "he", "UnreadableHe",
             [](ManualGas& r) { r.gas = "Hx 3/97"; }},
            {"switch 230 m", ostrakel::UnitSystem::metric, ProvMode::ocTech, "depth",
             "UnreadableSwitch", deco(230)},
            {"switch 755 ft", ostrakel::UnitSystem::imperial, ProvMode::ocTech, "depth",
             "UnreadableSwitch", deco(230)},
            {"volume 40 L", ostrakel::UnitSystem::metric, ProvMode::vizu, "vol",
             "UnreadableCylinder", [](ManualGas& r) { r.volumeL = 40; }},
        };
        for (const auto& c : cases) {
            EditorBench bench("en", c.units);
            ManualGas bottom{"Tx 18/45", {}, 12.0, 1, {}};
            bottom.role = std::string(ManualGas::roleBottom);
            ManualGas red = bottom;
            c.set(red);
            bench.vm().setManual(c.mode, {bottom, red});
            auto editor = bench.open(c.mode, ProvNode::gas);
            // Names are built from the field and the row: bar gives plan.manual.bar.1 for the
            // altered row and plan.manual.bar.0 for the good one.
            auto* edit = named<QLineEdit>(*editor, QStringLiteral("plan.manual.%1.1").arg(c.field));
            auto* field = qobject_cast<OptNumberField*>(edit->parentWidget());
            QVERIFY2(field, c.name);
            QVERIFY2(field->bad(), c.name);
            // The same figure of the first row is no refusal: only the red one stops the plan.
            auto* kept = named<QLineEdit>(*editor, QStringLiteral("plan.manual.%1.0").arg(c.field));
            QVERIFY2(!qobject_cast<OptNumberField*>(kept->parentWidget())->bad(), c.name);
            const auto unreadable =
                ostrakel::DuzeduridMapper::unreadableAnswers(bench.vm().tree(c.mode));
            const QString expected = QString::fromLatin1(c.code) + "(" + edit->text() + ")";
            // The expected code is looked for anywhere in the list, so the case does not rest on
            // its position or on the list holding nothing else.
            QVERIFY2(std::ranges::any_of(unreadable,
                                         [&](const std::string& code) {
                                             return QString::fromStdString(code) == expected;
                                         }),
                     qPrintable(QString(c.name) + ": " + expected));
            // Worked out, the plan has no figures to show.
            bench.vm().computePlan(c.mode, false, false);
            // The summary must exist and say that nothing was planned. An absent summary would
            // mean no run took place, so its presence is tested first, which also makes the later
            // reads of it valid.
            const auto summary = bench.vm().tree(c.mode).summary;
            QVERIFY2(summary && ostrakel::notPlanned(*summary), c.name);
            QVERIFY2(summary->gas.empty(), c.name);
            QCOMPARE(PlanSummaryText::tiles(*summary, c.mode)[0].value, std::string("\u2014"));
        }
    }

    // Goes from the hand entry to the proposals and back, and changes another answer in between.
    // The hand rows live in the model's memory for their branch, so hiding their view must not
    // lose them.
    void switchingBranchesKeepsEachBranchsRows() {
        EditorBench bench;
        bench.vm().setManual(ProvMode::ocTech, {ManualGas{"Air", {}, 12.0, 2, 200}});
        auto editor = bench.open(ProvMode::ocTech, ProvNode::gas);
        QTest::mouseClick(named<QPushButton>(*editor, "plan.branch.calc"), Qt::LeftButton);
        QCOMPARE(bench.answers(ProvMode::ocTech).branch, std::optional(GasBranch::calc));
        QVERIFY(hosts<CalcCardsView>(*editor));
        QVERIFY(!hosts<ManualGasView>(*editor));
        // The pressed button names the branch in force; no chip repeats it.
        QVERIFY(named<QPushButton>(*editor, "plan.branch.calc")->isChecked());
        QVERIFY(!named<QPushButton>(*editor, "plan.branch.manual")->isChecked());
        QVERIFY(!visibleIn(*editor, "plan.branchChip"));
        // Pressed again, it stays the branch in force and checked.
        QTest::mouseClick(named<QPushButton>(*editor, "plan.branch.calc"), Qt::LeftButton);
        QCOMPARE(bench.answers(ProvMode::ocTech).branch, std::optional(GasBranch::calc));
        QVERIFY(named<QPushButton>(*editor, "plan.branch.calc")->isChecked());
        // The same editor stays while the branch stays.
        auto* cards = editor->findChild<CalcCardsView*>();
        // Changing the depth publishes a new tree with the branch unchanged. The view was looked
        // up before the edit, and the same pointer afterwards shows that it was kept and not built
        // again.
        bench.vm().edit(ProvMode::ocTech, ProvNode::gas, [](ostrakel::TreeAnswers a) {
            a.depth = 33;
            return a;
        });
        QCOMPARE(editor->findChild<CalcCardsView*>(), cards);

        QTest::mouseClick(named<QPushButton>(*editor, "plan.branch.manual"), Qt::LeftButton);
        QVERIFY(hosts<ManualGasView>(*editor));
        const auto back = rows(bench);
        // One row with a count of 2 is what was stored before the first switch, so the rows were
        // remembered and not replaced by a fresh default.
        QCOMPARE(back.size(), std::size_t{1});
        QCOMPARE(back.front().count, std::int64_t{2});
    }

    // The same button pointers are used before and after each switch, so the buttons must outlive
    // the change of branch. The focus is waited for before each key press, since the press should
    // act on a button that really holds it.
    void theFocusStaysInTheRowWhenTheBranchChanges() {
        // "Pick automatically" pressed from the keyboard hid itself and sent the focus to the
        // side rail; so did the way back.
        EditorBench bench("ru");
        auto editor = bench.open(ProvMode::vizu, ProvNode::gas);
        auto* pick = named<QPushButton>(*editor, "plan.branch.calc");
        QVERIFY(pick && pick->isVisible());
        pick->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(pick->hasFocus());
        QTest::keyClick(pick, Qt::Key_Space);
        QCOMPARE(bench.answers(ProvMode::vizu).branch, std::optional(GasBranch::calc));
        // The retry lets focus changes queued by the switch run first. What counts is where the
        // focus comes to rest.
        QTRY_COMPARE(QApplication::focusWidget(), pick);
        auto* byHand = named<QPushButton>(*editor, "plan.branch.manual");
        byHand->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(byHand->hasFocus());
        QTest::keyClick(byHand, Qt::Key_Space);
        QCOMPARE(bench.answers(ProvMode::vizu).branch, std::optional(GasBranch::manual));
        QTRY_COMPARE(QApplication::focusWidget(), byHand);
    }

    // "Pick automatically" gave its place to a "Calculate" chip and the way back to the hand
    // entry moved in beside it: what lay under the pointer was another control. Each branch
    // button stays where it was pressed, in each mode and language.
    void theBranchButtonsStayUnderThePointer() {
        // Two languages and two modes give four fresh benches. In each, the proposals are chosen
        // first, so that the press on the hand entry is a real way back and not a press on the
        // branch already in force.
        for (const char* language : {"en", "ru"}) {
            for (const ProvMode mode : {ProvMode::vizu, ProvMode::ocTech}) {
                EditorBench bench(language);
                auto editor = bench.open(mode, ProvNode::gas);
                for (const auto& [name, branch] :
                     {std::pair{"plan.branch.calc", GasBranch::calc},
                      std::pair{"plan.branch.manual", GasBranch::manual}}) {
                    auto* button = uniqueShown<QPushButton>(*editor, QString::fromLatin1(name));
                    const QString what =
                        QStringLiteral("%1 %2 %3").arg(language).arg(int(mode)).arg(name);
                    // The second lambda tells from the model whether the press took effect. A
                    // button that stayed in place because nothing happened would therefore not
                    // pass as one that kept its place through a change.
                    QVERIFY2(staysStill(
                                 button, [&] { QTest::mouseClick(button, Qt::LeftButton); },
                                 [&] { return bench.answers(mode).branch == branch; }, what),
                             qPrintable(what));
                    QVERIFY2(button->isChecked(), qPrintable(what));
                }
            }
        }
    }

    // The last-plan branch is set through the model here, after a plan has been saved for it. The
    // fork's two buttons stand for the other two branches, so this one is named by a chip.
    void aTreeOnTheLastPlanShowsItsChipAndView() {
        for (const char* language : {"en", "ru"}) {
            EditorBench bench(language);
            bench.vm().computePlan(ProvMode::ocTech, true, true);
            bench.vm().savePlan(ProvMode::ocTech, "Quarry");
            bench.vm().selectBranch(ProvMode::ocTech, GasBranch::last);
            QCOMPARE(bench.answers(ProvMode::ocTech).branch, std::optional(GasBranch::last));
            auto editor = bench.open(ProvMode::ocTech, ProvNode::gas);
            QCOMPARE(labelText(*editor, "plan.branchChip"),
                     QString::fromUtf8(QString(language) == "ru" ? "Как в прошлый раз"
                                                                 : "Same as last time"));
            QVERIFY(hosts<LastPlanView>(*editor));
            QVERIFY(visibleIn(*editor, "plan.branch.manual"));
            // With the last plan already in force there is nothing to fill in, so only the way to
            // the hand entry remains.
            QVERIFY(!visibleIn(*editor, "plan.fillLast"));
        }
    }
};

// The class with Q_OBJECT is declared in a source and not in a header, so the generated moc code
// has to be included after it for Qt to find the slots.
TREVANOR_QT_MAIN(GasForkTest)
} // namespace trevanor::tests::gas_fork_test
#include "gas_fork_test.moc"
